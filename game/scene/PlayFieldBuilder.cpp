/*
 * Builds both play fields and the things they share. BuildMode runs once per mode and makes the
 * background, the turning head with its bowl, the face, the lid targets and the stains, choosing
 * art by the mode's hard flag. BuildPlayField then adds the lid behaviours, the piece container,
 * the dead zone, two effect pools and the confetti. Lid templates are read from the context, so
 * they have to be there before this runs. What is built goes back into the context for the
 * builders that follow.
 */
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Tuning.h"
#include "gameplay/GoldWatermelonSpriteChanger.h"
#include "gameplay/LidSensor.h"
#include "gameplay/WatermelonBowl.h"
#include "gameplay/WatermelonLid.h"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The bowl sprite is 512 pixels wide at 100 per unit: one width unit is 2.56 units.
constexpr float kBowlHalfWidth = 2.56f;
// Where the faces sit on the bowl, in width units.
constexpr float kFaceHeight = -0.117f;
// The bowl's inner floor, in width units, and the ends of its flat part.
constexpr float kBowlFloor = 0.0625f;

// Higher values are drawn in front, so the face lies over the bowl and the bowl over the head,
// while the shadow stays behind both. Surround places its fills 100 and 50 below the background,
// at -200 and -150, so the background must remain the lowest value here.
enum SortingOrder { kBackground = -100, kShadow = -1, kHead = 0, kBowl = 1, kFace = 2, kEffects = 20 };

std::shared_ptr<engine::AnimationClip> BlockOutClip() {
    // The face winces and the head flushes when a piece is lost.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "blockOut";
    // Scale keys set the whole scale and don't multiply the one the face already has. They must
    // start and end at the bowl scale the face was built with, or the face would change size after
    // the first wince.
    const float s = tuning::kBowlScale;
    clip->AddScaleKey("Face", 0, {s, s, 1});
    clip->AddScaleKey("Face", 0.12f, {s * 1.25f, s * 0.85f, 1});
    clip->AddScaleKey("Face", 0.5f, {s, s, 1});
    clip->AddColorKey("Watermelon", 0, engine::Color::white());
    clip->AddColorKey("Watermelon", 0.12f, {1, 0.55f, 0.55f, 1});
    clip->AddColorKey("Watermelon", 0.5f, engine::Color::white());
    return clip;
}

void AddLidTargets(GameObject* parent) {
    // Under the two ends of a lid resting on the bowl's floor.
    const float floor = kBowlFloor * kBowlHalfWidth * tuning::kBowlScale;
    // With the constants above, the floor is 0.0625 * 2.56 = 0.16 units times the bowl scale over
    // the bowl's centre, and the targets sit 0.25 above it. The parent stands at the bowl's
    // height, so these positions are relative to the bowl and turn with it.
    for (int side = 0; side < 2; ++side) {
        GameObject* target = scene::SpriteObject(side == 0 ? "TargetL" : "TargetR", parent, "ui/lid_target",
                                                 {side == 0 ? -2.46f : 2.46f, floor + 0.25f, 0}, 0.8f, kFace);
        target->SetTag(side == 0 ? "LidSensorL" : "LidSensorR");
        auto* box = target->AddComponent<engine::BoxCollider2D>();
        box->SetSize({1.1f, 0.8f});
        // As a trigger the box reports overlaps without pushing anything, so pieces and the lid
        // pass through it.
        box->SetIsTrigger(true);
    }
}

// The lid's hold test, and a sensor on each of its two end children (left first).
void AddLidBehaviours(GameObject* lid) {
    // A mode without a lid template is skipped.
    if (!lid) return;
    lid->AddComponent<WatermelonLid>();
    // The order of the children alone decides the side: the first sees 0 and becomes Left, the
    // second sees 1 and becomes Right. Further children get no sensor, so the two ends must stay
    // the template's first two children.
    int side = 0;
    for (auto& child : lid->children()) {
        if (side > 1) break;
        child->AddComponent<LidSensor>()->side = side++ == 0 ? LR::Left : LR::Right;
    }
}

// Fills one mode's part of the context. The numbered comments below give the index of each child
// under the turning node, which follows from the order of creation; a child added in between would
// shift all those after it.
void BuildMode(SceneContext& ctx, ModeContent& mode) {
    const std::string suffix = mode.hard ? "_hard" : "_normal";
    mode.gameplayScreen = GameObject::Create("GameplayScreen" + suffix);
    GameObject* background = scene::SpriteObject(
        "Background", mode.gameplayScreen, mode.hard ? "bg/bg_hard" : "bg/bg_normal", {0, 0, 0}, 2.2f, kBackground);
    // The art's own top and bottom colours.
    const engine::Color ground = engine::Color::FromHex(mode.hard ? 0x1C1330 : 0x6CBF4A);
    scene::Surround(background, engine::Color::FromHex(mode.hard ? 0x1F1638 : 0x8FD3FF), &ground);

    // The turning node stands at the head's centre, so turning tilts the head and its bowl.
    GameObject* bowl = GameObject::Create("WatermelonBowl" + suffix, mode.gameplayScreen);
    bowl->transform().SetLocalPosition(tuning::kHeadPosition);
    mode.bowl = bowl;

    auto* faces = bowl->AddComponent<WatermelonBowl>();
    faces->defaultFace = scene::Art("bowl/face_default");
    faces->trueEndFace = scene::Art("bowl/face_true_end");
    // Pushed in level order, so the index in the list is the level: face_0 comes first.
    for (int level = 0; level < tuning::kLevelCount; ++level)
        faces->faces.push_back(scene::Art("bowl/face_" + std::to_string(level)));
    // The animator belongs on the turning node because the clip's paths, "Face" and "Watermelon",
    // are names of its direct children.
    bowl->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(
        scene::TriggeredController("Bowl", {{"blockOut", BlockOutClip()}}));

    const float bs = tuning::kBowlScale;
    const float bowlY = tuning::kBowlHeight;
    // 0: the head.
    GameObject* head = scene::SpriteObject("Watermelon", bowl, mode.hard ? "head/pumpkin" : "head/watermelon",
                                           {0, 0, 0}, tuning::kHeadScale, kHead);
    // The gold art is given to the normal mode's head only.
    if (!mode.hard)
        head->AddComponent<GoldWatermelonSpriteChanger>()->changeSprite = scene::Art("head/watermelon_gold");
    // 1: the face, drawn on the bowl.
    GameObject* face =
        scene::SpriteObject("Face", bowl, "", {0, bowlY + kFaceHeight * kBowlHalfWidth * bs, 0}, bs, kFace);
    // The object was made with an empty art name, which loads nothing and logs nothing; the sprite
    // already loaded for the default face is used here. The face sits 0.117 * 2.56, about 0.3
    // units, times the bowl scale below the bowl's centre.
    face->GetComponent<engine::SpriteRenderer>()->sprite = faces->defaultFace;
    // 2: the bowl's body; pieces rest on it and it turns with the node.
    GameObject* body = scene::SpriteObject("Bowl", bowl, mode.hard ? "bowl/bowl_hard" : "bowl/bowl_normal",
                                           {0, bowlY, 0}, bs, kBowl);
    body->SetTag("Bowl");
    auto* rb = body->AddComponent<engine::Rigidbody2D>();
    // A kinematic body is not moved by gravity or by the pieces landing on it, yet it still
    // carries and pushes them.
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* collider = body->AddComponent<engine::PolygonCollider2D>();
    // Outlines are stored in width units, so a point at x = 1 lands 2.56 local units from the
    // centre, on the sprite's edge. The same unit has to be given to both calls, since the first
    // measures the fallback in it and the second multiplies it out again.
    scene::SetOutline(collider,
                      scene::CupOrBounds(scene::Shapes().bowl, body->GetComponent<engine::SpriteRenderer>()->sprite,
                                         kBowlHalfWidth),
                      kBowlHalfWidth);
    collider->SetFriction(tuning::kBowlFriction);
    mode.bowlBody = body;
    // 3: the lid's sensor targets, shown during the true-ending mission.
    mode.lidSensorParent = GameObject::Create("LidSensorParent" + suffix, bowl);
    mode.lidSensorParent->transform().SetLocalPosition({0, bowlY, 0});
    AddLidTargets(mode.lidSensorParent);
    mode.lidSensorParent->SetActive(false);
    // 4: a soft shadow under the head.
    GameObject* shadow = scene::SpriteObject("Shadow", bowl, "fx/juice_stain", {0, -4.3f, 0}, 1.3f, kShadow);
    // The juice art serves as a shadow by being tinted black at 22 percent opacity.
    shadow->GetComponent<engine::SpriteRenderer>()->color = {0, 0, 0, 0.22f};
    // 5: the juice of the crack, shown once the intro has cracked the head.
    GameObject* juice =
        scene::SpriteObject("MelonJuiceStain", bowl, "fx/juice_stain", {0, 2.0f, 0}, 0.7f, kShadow);
    juice->SetActive(false);
    // The context has a single slot for the stain, and the normal mode's fills it.
    if (!mode.hard) ctx.melonJuiceStain = juice->GetComponent<engine::SpriteRenderer>();
}

// Effects: one clip enables the renderer, plays and disables it again, freeing the entry.
std::shared_ptr<engine::AnimationClip> EffectClip(const std::string& name, float length, float from,
                                                  float to) {
    // The empty path addresses the object that holds the animator. The fade is slow at first and
    // then quick: for a length of 0.45, opacity goes from 0.95 to 0.85 by 0.18 seconds and to 0 by
    // the end.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->disableRendererAtEnd = true;
    clip->AddScaleKey("", 0, {from, from, 1});
    clip->AddScaleKey("", length, {to, to, 1});
    clip->AddKey("", engine::AnimatedProperty::ColorA, 0, 0.95f);
    clip->AddKey("", engine::AnimatedProperty::ColorA, length * 0.4f, 0.85f);
    clip->AddKey("", engine::AnimatedProperty::ColorA, length, 0);
    clip->length = length;
    return clip;
}

// Makes all entries up front, under one parent, and they share one controller and one clip.
// Changing that clip therefore changes the effect for the whole pool.
GameObject* EffectPool(const std::string& name, const std::string& art, int count,
                       const std::shared_ptr<engine::AnimationClip>& clip) {
    GameObject* pool = GameObject::Create(name);
    auto controller = scene::TriggeredController(name, {{"play", clip}});
    for (int i = 0; i < count; ++i) {
        GameObject* entry =
            scene::SpriteObject(name + "_" + std::to_string(i), pool, art, {0, 0, 0}, 1, kEffects);
        // An entry waits with its renderer and its animator both disabled, so it is neither drawn
        // nor animated until something enables it.
        entry->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
        auto* animator = entry->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        animator->SetEnabled(false);
    }
    return pool;
}

// One burst of 140 pieces at time 0. The two callers mirror each other: positions about x = 0, and
// directions 65 and 115 about 90.
engine::ParticleSystem* Confetti(const std::string& name, GameObject* parent, Vector3 position,
                                 float direction) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->bursts = {{0.0f, 140}};
    particles->startSpeed = {12.0f, 20.0f};
    particles->direction = direction;
    particles->spread = 40;
    particles->startLifetime = {2.0f, 3.0f};
    particles->startWidth = {0.25f, 0.4f};
    // With the art missing, Art returns the placeholder; it is kept out of the particles, which
    // then keep their own default texture.
    if (auto art = scene::Art("fx/confetti"); art && !art->isPlaceholder())
        particles->texture = art->texture();
    return particles;
}

}  // namespace

void BuildPlayField(SceneContext& ctx) {
    BuildMode(ctx, ctx.normal);
    BuildMode(ctx, ctx.hard);
    // Both modes go through the same step, and it changes the templates themselves, so copies made
    // from them afterwards carry the behaviours too.
    AddLidBehaviours(ctx.normal.lidTemplate);
    AddLidBehaviours(ctx.hard.lidTemplate);

    ctx.blocks = GameObject::Create("Blocks");

    ctx.deadZone = GameObject::Create("DeadZone");
    ctx.deadZone->SetTag("DeadZone");
    ctx.deadZone->transform().SetLocalPosition(tuning::kDeadZonePosition);
    ctx.deadZone->AddComponent<engine::BoxCollider2D>()->SetSize({tuning::kDeadZoneWidth, 2});

    ctx.fogEffectPool =
        EffectPool("FogEffectPool", "fx/fog", tuning::kFogEffectCount, EffectClip("play", 0.45f, 0.6f, 2.2f));
    ctx.lifeGainEffectPool = EffectPool("LifeGainEffectPool", "fx/heart_gain", tuning::kLifeGainEffectCount,
                                        EffectClip("play", 0.8f, 0.8f, 2.4f));

    GameObject* clear = GameObject::Create("ClearParticleEffects");
    ctx.clearParticleEffects = {Confetti("ConfettiLeft", clear, {-6.5f, -6, 0}, 65),
                                Confetti("ConfettiRight", clear, {6.5f, -6, 0}, 115)};
}

}  // namespace game
