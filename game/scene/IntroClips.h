#pragma once
// The animation clips of the intro: what the title screens and the camera rig play between
// the hit on the start piece and the first game, with the events that call the title
// screen's operations. The times are the intro's timeline (seconds from the hit on the
// start piece); IntroClips.cpp lists them.
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {
class AnimationClip;
}

namespace game::intro {

// Where the title screen's children stand (local to the title screen).
inline constexpr engine::Vector3 kStartPiecePosition{2.3f, 6.4f, 0};
inline constexpr engine::Vector3 kTitleMelonPosition{6, -5.5f, 0};
// The middle of the title art's ribbon, where the game's name stands, from the art's middle.
inline constexpr engine::Vector3 kRibbonOnArt{0, 7.05f, 0};
// The title watermelon's collider, and where the falling start piece meets it.
inline constexpr float kTitleMelonRadius = 3.35f;
inline constexpr engine::Vector3 kHitPoint{3.6f, -3.2f, 0};
// The area below the title screen that makes the knocked watermelon fall.
inline constexpr engine::Vector3 kFallTriggerPosition{10, -16.5f, 0};
inline constexpr float kFallTriggerWidth = 14, kFallTriggerHeight = 3;

// Normal mode: the start piece falls onto the watermelon, bounces off, and the knocked
// watermelon rolls off the title screen into the fall trigger.
std::shared_ptr<engine::AnimationClip> NormalIntro();
// Normal mode, from the fall trigger on: the watermelon falls down to the play field as
// the camera follows, lands on the head with a crack and a scream, and the game starts.
std::shared_ptr<engine::AnimationClip> NormalFall();
// Hard mode: the ghost swoops onto the pumpkin, the pumpkin is smashed and screams, the
// screen flashes white and the play field is set up under the flash.
std::shared_ptr<engine::AnimationClip> HardIntro();
// The camera rig: from the title screen down to the play field (normal mode).
std::shared_ptr<engine::AnimationClip> CameraIntro(engine::Vector3 title, engine::Vector3 field);
// The title pumpkin's idle bob (before the jack-o'-lantern look replaces it).
std::shared_ptr<engine::AnimationClip> PumpkinIdle(float scale);
// The title's start hint: a gentle swell and back, looping, to draw the eye to it.
std::shared_ptr<engine::AnimationClip> HintPulse();
// The loading screen's spinner: one turn a second, looping.
std::shared_ptr<engine::AnimationClip> SpinnerTurn();
// The achievement toast: pops in, stays, shrinks away, and hides itself ("Inactive").
std::shared_ptr<engine::AnimationClip> ToastShow();

}  // namespace game::intro
