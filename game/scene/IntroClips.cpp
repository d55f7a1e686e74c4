#include "game/scene/IntroClips.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/AnimationClip.h"
#include "game/scene/Tuning.h"

// The intro's timeline, in seconds from the hit on the start piece.
//
// Normal mode, title screen "intro" (and the camera rig's "intro" from 0):
//   0.00  the start piece falls (the drop sound played with the hit)
//   0.45  it meets the watermelon: the contact plays the hit sound and pops the hit effect
//   0.80  event PlayEffectSound("whoopSound"): the knocked watermelon rolls off the edge
//  ~0.97  the watermelon touches "Main_FallTrigger": it hides, the title screen gets "fall"
// Normal mode, title screen "fall" (times below from the fall trigger, ~0.97 s):
//   0.00  event GameSceneActivate: the play field shows below; the stand-in melon falls
//   0.85  event PlayEffectSound("smashSound"): it lands on the head and cracks
//   0.90  event PlayScreamSound
//   0.95  event CameraPos
//   1.05  events StartFirstGame, then GameSet_firstStart (the last): Init at the end of
//         that frame, about 2.0 s after the hit; the first piece 0.5 s later
// Camera rig "intro": holds on the title until 0.80, reaches the play field at 1.85.
//
// Hard mode, title screen "intro" (no camera move, no drop sound):
//   0.00  event PlayWhoopSound: the ghost swoops down
//   0.45  event PlaySmashSound: it smashes into the pumpkin, which squashes
//   0.55  event PlayEffectSound("blockOut")
//   0.80  event PlayScreamSound
//   0.95  a white burst grows from the pumpkin (the screen is white at 1.40)
//   1.55  event GameSceneActivate; 1.60 event CameraPos
//   1.70  the title screen's children stand back in place under the flash
//   1.75  events StartFirstGame, then GameSet_firstStart: Init about 1.75 s after the hit

namespace game::intro {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Vector3;

namespace {

float Smooth(float u) {
    return u * u * (3 - 2 * u);
}

// Keys of a position path sampled from `at(u)` for u in [0, 1], `steps` segments long.
void PathKeys(AnimationClip& clip, const std::string& path, float t0, float t1, int steps,
              const std::function<Vector3(float)>& at) {
    for (int i = 0; i <= steps; ++i) {
        float u = float(i) / float(steps);
        clip.AddPositionKey(path, t0 + (t1 - t0) * u, at(u));
    }
}

Vector3 Lerp(Vector3 a, Vector3 b, float u) {
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u};
}

void Rotation(AnimationClip& clip, const std::string& path,
              std::initializer_list<std::pair<float, float>> keys) {
    for (auto [t, degrees] : keys) clip.AddKey(path, AnimatedProperty::RotationZ, t, degrees);
}

}  // namespace

std::shared_ptr<AnimationClip> NormalIntro() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "intro";
    // Falling as under gravity: y = y0 - g t^2 / 2, meeting the watermelon's shoulder.
    const Vector3 start = kStartPiecePosition;
    const float hit = 0.45f;
    // A little into the watermelon, and held there a moment, so the contact is made at any
    // frame rate.
    const Vector3 meet{3.0f, -2.6f, 0};
    const float g = 2 * (start.y - meet.y) / (hit * hit);
    PathKeys(*clip, "StartPiece", 0, hit, 6, [&](float u) {
        float t = u * hit;
        return Vector3{start.x + (meet.x - start.x) * u, start.y - g * t * t / 2, 0};
    });
    clip->AddPositionKey("StartPiece", hit + 0.05f, meet);
    // Bounced up and to the left, then out of the picture.
    clip->AddPositionKey("StartPiece", 0.64f, {0.9f, -0.9f, 0});
    clip->AddPositionKey("StartPiece", 0.78f, {-0.8f, -1.3f, 0});
    clip->AddPositionKey("StartPiece", 0.95f, {-2.6f, -5.5f, 0});
    clip->AddPositionKey("StartPiece", 1.2f, {-4.5f, -16, 0});
    Rotation(*clip, "StartPiece", {{0, 0}, {hit + 0.05f, 0}, {0.78f, 110}, {1.2f, 320}});

    // The watermelon rocks from the blow, then rolls off to the right and drops.
    const Vector3 melon = kTitleMelonPosition;
    clip->AddPositionKey("TitleWatermelon", 0, melon);
    clip->AddPositionKey("TitleWatermelon", hit, melon);
    clip->AddPositionKey("TitleWatermelon", 0.58f, {melon.x + 0.5f, melon.y - 0.1f, 0});
    clip->AddPositionKey("TitleWatermelon", 0.8f, {melon.x + 2.0f, melon.y - 1.4f, 0});
    PathKeys(*clip, "TitleWatermelon", 0.8f, 1.3f, 5, [&](float u) {
        return Vector3{melon.x + 2.0f + 2.5f * u, melon.y - 1.4f - 14 * u * u, 0};
    });
    Rotation(*clip, "TitleWatermelon", {{0, 0}, {hit, 0}, {0.58f, -10}, {0.8f, -45}, {1.3f, -160}});
    clip->AddEvent(0.8f, "PlayEffectSound", "whoopSound");
    return clip;
}

std::shared_ptr<AnimationClip> NormalFall() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "fall";
    // The play field's head, from the title screen.
    const Vector3 from{kFallTriggerPosition.x - 4, kFallTriggerPosition.y, 0};
    const Vector3 head{tuning::kHeadPosition.x - tuning::kTitleScreenPosition.x,
                       tuning::kHeadPosition.y - tuning::kTitleScreenPosition.y, 0};
    const float land = 0.85f;
    clip->AddEvent(0, "GameSceneActivate");
    clip->AddKey("FallingMelon", AnimatedProperty::Active, 0, 1);
    PathKeys(*clip, "FallingMelon", 0, land, 8, [&](float u) { return Lerp(from, head, u * u); });
    Rotation(*clip, "FallingMelon", {{0, -160}, {land, -540}});
    clip->AddKey("FallingMelon", AnimatedProperty::Active, land, 0);
    // The crack: a puff where it landed.
    clip->AddKey("LandingPuff", AnimatedProperty::Active, 0, 0);
    clip->AddKey("LandingPuff", AnimatedProperty::Active, land, 1);
    clip->AddScaleKey("LandingPuff", land, {1.2f, 1.2f, 1});
    clip->AddScaleKey("LandingPuff", land + 0.2f, {3.6f, 3.6f, 1});
    clip->AddKey("LandingPuff", AnimatedProperty::ColorA, land, 0.9f);
    clip->AddKey("LandingPuff", AnimatedProperty::ColorA, land + 0.2f, 0);
    clip->AddKey("LandingPuff", AnimatedProperty::Active, land + 0.2f, 0);
    clip->AddEvent(land, "PlayEffectSound", "smashSound");
    clip->AddEvent(0.9f, "PlayScreamSound");
    clip->AddEvent(0.95f, "CameraPos");
    clip->AddEvent(1.05f, "StartFirstGame");
    clip->AddEvent(1.05f, "GameSet_firstStart");
    return clip;
}

std::shared_ptr<AnimationClip> HardIntro() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "intro";
    const Vector3 start = kStartPiecePosition;
    const Vector3 melon = kTitleMelonPosition;
    const float hit = 0.45f;
    clip->AddEvent(0, "PlayWhoopSound");
    // A swoop: over to the right, then down onto the pumpkin's shoulder.
    PathKeys(*clip, "StartPiece", 0, hit, 6, [&](float u) {
        return Vector3{start.x + 1.2f * std::sin(u * 3.14159f * 0.5f) + 0.3f * u, start.y - 9.2f * u * u, 0};
    });
    clip->AddPositionKey("StartPiece", 0.7f, {1.6f, 0.6f, 0});
    clip->AddPositionKey("StartPiece", 0.95f, {-0.8f, 2.2f, 0});
    Rotation(*clip, "StartPiece", {{0, 0}, {0.25f, -20}, {hit, 15}, {0.7f, -30}, {0.95f, 0}});
    clip->AddKey("StartPiece", AnimatedProperty::ColorA, 0, 1);
    clip->AddKey("StartPiece", AnimatedProperty::ColorA, 0.7f, 1);
    clip->AddKey("StartPiece", AnimatedProperty::ColorA, 0.95f, 0);
    clip->AddEvent(hit, "PlaySmashSound");
    // The pumpkin squashes and shivers.
    clip->AddScaleKey("TitleWatermelon", 0, {1, 1, 1});
    clip->AddScaleKey("TitleWatermelon", hit, {1, 1, 1});
    clip->AddScaleKey("TitleWatermelon", 0.55f, {1.18f, 0.78f, 1});
    clip->AddScaleKey("TitleWatermelon", 0.7f, {0.94f, 1.06f, 1});
    clip->AddScaleKey("TitleWatermelon", 0.85f, {1.03f, 0.97f, 1});
    clip->AddScaleKey("TitleWatermelon", 1.0f, {1, 1, 1});
    clip->AddPositionKey("TitleWatermelon", 0, melon);
    for (int i = 0; i <= 6; ++i) {
        float t = 0.8f + 0.06f * float(i);
        float dx = (i % 2 == 0 ? 0.12f : -0.12f) * float(6 - i) / 6.0f;
        clip->AddPositionKey("TitleWatermelon", t, {melon.x + dx, melon.y, 0});
    }
    clip->AddEvent(0.55f, "PlayEffectSound", "blockOut");
    clip->AddEvent(0.8f, "PlayScreamSound");
    // A white burst from the pumpkin fills the screen; the cut to the play field happens
    // under it.
    clip->AddKey("Flash", AnimatedProperty::Active, 0, 0);
    clip->AddKey("Flash", AnimatedProperty::Active, 0.95f, 1);
    clip->AddScaleKey("Flash", 0.95f, {0.5f, 0.5f, 1});
    clip->AddScaleKey("Flash", 1.15f, {12, 12, 1});
    clip->AddScaleKey("Flash", 1.4f, {80, 80, 1});
    clip->AddEvent(1.55f, "GameSceneActivate");
    clip->AddEvent(1.6f, "CameraPos");
    // Nobody else puts the hard-mode title back: the clip does, out of sight.
    clip->AddPositionKey("StartPiece", 1.7f, start);
    Rotation(*clip, "StartPiece", {{1.7f, 0}});
    clip->AddKey("StartPiece", AnimatedProperty::ColorA, 1.7f, 1);
    clip->AddPositionKey("TitleWatermelon", 1.7f, melon);
    clip->AddKey("Flash", AnimatedProperty::Active, 1.75f, 0);
    clip->AddEvent(1.75f, "StartFirstGame");
    clip->AddEvent(1.75f, "GameSet_firstStart");
    return clip;
}

std::shared_ptr<AnimationClip> CameraIntro(Vector3 title, Vector3 field) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "intro";
    clip->AddPositionKey("Main Camera", 0, title);
    PathKeys(*clip, "Main Camera", 0.8f, 1.85f, 10, [&](float u) { return Lerp(title, field, Smooth(u)); });
    return clip;
}

std::shared_ptr<AnimationClip> PumpkinIdle(float scale) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "PumpkinIdle";
    clip->loop = true;
    clip->length = 1.6f;
    clip->AddKey("", AnimatedProperty::RendererEnabled, 0, 1);
    clip->AddKey("JackOLantern", AnimatedProperty::Active, 0, 0);
    clip->AddScaleKey("", 0, {scale, scale, 1});
    clip->AddScaleKey("", 0.8f, {scale * 1.02f, scale * 0.98f, 1});
    clip->AddScaleKey("", 1.6f, {scale, scale, 1});
    return clip;
}

std::shared_ptr<AnimationClip> HintPulse() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "HintPulse";
    clip->loop = true;
    clip->length = 1.4f;
    clip->AddScaleKey("", 0, {1, 1, 1});
    clip->AddScaleKey("", 0.7f, {1.07f, 1.07f, 1});
    clip->AddScaleKey("", 1.4f, {1, 1, 1});
    return clip;
}

std::shared_ptr<AnimationClip> SpinnerTurn() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "SpinnerTurn";
    clip->loop = true;
    clip->length = 1;
    Rotation(*clip, "Spinner", {{0, 0}, {0.25f, -90}, {0.5f, -180}, {0.75f, -270}, {1, -360}});
    return clip;
}

std::shared_ptr<AnimationClip> ToastShow() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "ToastShow";
    clip->AddScaleKey("Card", 0, {0.2f, 0.2f, 1});
    clip->AddScaleKey("Card", 0.15f, {1.08f, 1.08f, 1});
    clip->AddScaleKey("Card", 0.25f, {1, 1, 1});
    clip->AddScaleKey("Card", 2.75f, {1, 1, 1});
    clip->AddScaleKey("Card", 3.0f, {0, 0, 1});
    clip->AddEvent(3.0f, "Inactive");
    return clip;
}

}  // namespace game::intro
