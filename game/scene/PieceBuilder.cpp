/*
 * Builds the templates that falling pieces and lids are made from, one piece per level and one lid
 * for each mode. Sprite, body, collider and behaviour are set up here from the tuning values. The
 * lid gets only its shape and two bare sensor boxes; the play field's builder adds its behaviours
 * later and relies on the left sensor being the first child.
 */
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Tuning.h"
#include "gameplay/Animal.h"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

// Lids are 384 pixels wide: one width unit is 1.92 units.
constexpr float kLidHalfWidth = 1.92f;
constexpr float kLidScale = 1.6f;
constexpr int kPieceSortingOrder = 5;

GameObject* PieceTemplate(bool hard, int level) {
    const std::string mode = hard ? "hard" : "normal";
    // The mode and the level pick both the name and the art: level 3 in hard mode gives
    // "Animal_hard_3" and "pieces/hard_3".
    GameObject* piece = GameObject::CreateTemplate("Animal_" + mode + "_" + std::to_string(level));
    piece->SetTag("Animal");
    const float scale = tuning::PieceScale(level);
    piece->transform().SetLocalScale({scale, scale, 1});

    auto* renderer = piece->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = scene::Art("pieces/" + mode + "_" + std::to_string(level));
    renderer->sortingOrder = kPieceSortingOrder;

    auto* body = piece->AddComponent<engine::Rigidbody2D>();
    body->SetMass(tuning::PieceMass(level));
    body->SetAngularDrag(tuning::kPieceAngularDrag);

    auto* collider = piece->AddComponent<engine::PolygonCollider2D>();
    // The outline is set after the renderer has its sprite, because the sprite is passed along
    // with the mode and level.
    scene::SetPieceOutline(collider, hard, level, renderer->sprite);
    collider->SetFriction(tuning::kPieceFriction);
    collider->SetBounciness(tuning::kPieceBounciness);

    auto* animal = piece->AddComponent<Animal>();
    animal->level = level;
    animal->isHardMode = hard;
    return piece;
}

// The cracked-off top of the head, with a sensor under each end of its flat underside.
GameObject* LidTemplate(bool hard) {
    GameObject* lid = GameObject::CreateTemplate(hard ? "PumpkinLid" : "WatermelonLid");
    lid->transform().SetLocalScale({kLidScale, kLidScale, 1});
    auto* renderer = lid->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = scene::Art(hard ? "head/lid_hard" : "head/lid_normal");
    renderer->sortingOrder = kPieceSortingOrder;
    auto* body = lid->AddComponent<engine::Rigidbody2D>();
    body->SetMass(4);
    body->SetAngularDrag(tuning::kPieceAngularDrag);
    auto* collider = lid->AddComponent<engine::PolygonCollider2D>();
    scene::SetOutline(collider,
               scene::OutlineOrBounds(hard ? scene::Shapes().lidHard : scene::Shapes().lidNormal,
                                      renderer->sprite, kLidHalfWidth),
               kLidHalfWidth);
    collider->SetFriction(tuning::kPieceFriction);

    for (int side = 0; side < 2; ++side) {
        GameObject* sensor = GameObject::Create(side == 0 ? "LidSensorL" : "LidSensorR", lid);
        // The position is local to the scaled lid: x is 0.8 * 1.92 = 1.536, which the lid's scale
        // of 1.6 turns into about 2.46 units from its centre. The bowl's targets stand at 2.46
        // too, so a change to either number or to the lid's scale needs the other adjusted.
        sensor->transform().SetLocalPosition(
            {(side == 0 ? -0.8f : 0.8f) * kLidHalfWidth, -0.27f * kLidHalfWidth, 0});
        auto* box = sensor->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.35f, 0.3f});
        // As a trigger the box reports overlaps without pushing pieces or holding the lid up.
        box->SetIsTrigger(true);
    }
    return lid;
}

}  // namespace

void BuildPieceTemplates(SceneContext& ctx) {
    for (ModeContent* mode : {&ctx.normal, &ctx.hard}) {
        // Clearing first keeps the index equal to the level if the templates are built again into
        // the same context.
        mode->pieceTemplates.clear();
        for (int level = 0; level < tuning::kLevelCount; ++level)
            mode->pieceTemplates.push_back(PieceTemplate(mode->hard, level));
        mode->lidTemplate = LidTemplate(mode->hard);
    }
}

}  // namespace game
