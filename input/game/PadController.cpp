/*
 * Lets the player's actions steer the held piece, the bowl and the pause screen. Awake creates the
 * controls, OnEnable switches them on and subscribes five handlers, and OnDisable and OnDestroy
 * undo this in turn. FixedUpdate polls the held inputs, while the handlers react to single
 * performed actions; both act through gameManager and do nothing while it is empty. Moves, turns
 * and flips of the piece end in KeepInField.
 */
#include "input/game/PadController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}
}  // namespace

void PadController::Awake() {
    _controls = std::make_unique<GameControls>();
}

void PadController::OnEnable() {
    // A second subscription would run each handler twice and overwrite the tokens needed to remove
    // the first.
    if (!_controls || subscribed_) return;
    _controls->Enable();
    auto player = _controls->Player();
    // Each callback looks the component up when it is called, so one that outlives the component
    // does nothing.
    engine::Ref<PadController> self(this);
    auto bind = [self](void (PadController::*handler)(const CallbackContext&)) {
        return [self, handler](const CallbackContext& context) {
            if (PadController* p = self.get()) (p->*handler)(context);
        };
    };
    tokens_[0] = player.Drop()->performed.Add(bind(&PadController::Drop));
    tokens_[1] = player.Drag()->performed.Add(bind(&PadController::Drag));
    tokens_[2] = player.Flip()->performed.Add(bind(&PadController::Flip));
    tokens_[3] = player.ToggleEsc()->performed.Add(bind(&PadController::ToggleEscMenu));
    tokens_[4] = player.CloseEsc()->performed.Add(bind(&PadController::CloseEscMenu));
    subscribed_ = true;
}

void PadController::Start() {
    gameManager = GameManager::instance;
}

void PadController::OnDisable() {
    if (!_controls || !subscribed_) return;
    auto player = _controls->Player();
    // Each token goes back to the action it came from, so the indexes must match those in
    // OnEnable.
    player.Drop()->performed.Remove(tokens_[0]);
    player.Drag()->performed.Remove(tokens_[1]);
    player.Flip()->performed.Remove(tokens_[2]);
    player.ToggleEsc()->performed.Remove(tokens_[3]);
    player.CloseEsc()->performed.Remove(tokens_[4]);
    subscribed_ = false;
    _controls->Disable();
}

void PadController::OnDestroy() {
    if (_controls) _controls->Dispose();
    _controls.reset();
}

void PadController::FixedUpdate() {
    GameManager* gm = gameManager.get();
    if (!gm || !_controls || gm->state == GameManager::State::Stop) return;
    auto player = _controls->Player();

    if (engine::GameObject* held = gm->grabBlock.get(); held && gm->canControlGrabBlock) {
        float v = player.BlockMoveLR()->ReadValue<float>();
        if (v != 0) {
            // Only the sign counts: a light push moves as far as a full one.
            moveDelta.x = v > 0 ? blockMoveDist : -blockMoveDist;
            held->transform().SetPosition(held->transform().position() + moveDelta);
        }
    }
    if (gm->grabBlock && gm->canControlGrabBlock) {
        if (player.BlockL()->IsPressed()) gm->BlockRot(true);
        if (player.BlockR()->IsPressed()) gm->BlockRot(false);
        // A move or a turn at the edge would carry part of the piece out of sight.
        KeepInField(*gm->grabBlock);
    }
    // The bowl needs no held piece, so it can turn between pieces too. An axis above 0 turns it
    // like BowlR, below 0 like BowlL.
    if (player.BowlL()->IsPressed()) gm->BowlRot(true);
    if (player.BowlR()->IsPressed()) gm->BowlRot(false);
    float r = player.BowlRotLR()->ReadValue<float>();
    if (r > 0)
        gm->BowlRot(false);
    else if (r < 0)
        gm->BowlRot(true);
}

void PadController::Drop(const CallbackContext&) {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    // While stopped, Drop releases no piece: it retries once if a listed canvas is shown, and is
    // otherwise ignored.
    if (gm->state == GameManager::State::Stop) {
        for (auto& canvas : gameoverCanvases)
            if (Shown(canvas)) {
                gm->Retry();
                return;
            }
        return;
    }
    if (gm->grabBlock && gm->canControlGrabBlock) gm->BlockDrop();
}

void PadController::Drag(const CallbackContext& context) {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    engine::GameObject* held = gm->grabBlock.get();
    if (!held || !gm->canControlGrabBlock || !context.performed()) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vector2 p = context.ReadValue<engine::Vector2>();
    // The depth is the camera's distance along z to the plane z = 0, for example 10 for a camera
    // at z = -10. Only x follows the pointer; the height is fixed.
    engine::Vector3 world = cam->ScreenToWorldPoint({p.x, 0, 0 - cam->transform()->position().z});
    held->transform().SetPosition({world.x, 10, 0});
    KeepInField(*held);
}

void PadController::Flip(const CallbackContext&) {
    GameManager* gm = gameManager.get();
    if (!gm || gm->state == GameManager::State::Stop) return;
    if (gm->grabBlock && gm->canControlGrabBlock) {
        gm->BlockFlip();
        KeepInField(*gm->grabBlock);
    }
}

void PadController::ToggleEscMenu(const CallbackContext&) {
    GameManager* gm = gameManager.get();
    if (!gm || !Shown(gm->gameplayScreen) || Shown(gm->gameoverCanvas)) return;
    if (Shown(gm->pauseCanvas))
        gm->InactivePauseScreen();
    else
        gm->ActivePauseScreen();
}

// Unlike ToggleEscMenu this only closes the pause screen; with none shown it does nothing.
void PadController::CloseEscMenu(const CallbackContext&) {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    if (Shown(gm->gameplayScreen) && !Shown(gm->gameoverCanvas) && Shown(gm->pauseCanvas))
        gm->InactivePauseScreen();
}

void PadController::KeepInField(engine::GameObject& held) {
    const auto* outline = held.GetComponent<engine::PolygonCollider2D>();
    const engine::Camera* cam = engine::Camera::main();
    if (!outline || !cam) return;
    // The range starts inverted, so the first point sets both ends; with no points, left stays
    // above right, which the check below detects.
    float left = std::numeric_limits<float>::infinity(), right = -left;
    const engine::Transform& t = held.transform();
    for (int i = 0; i < outline->pathCount(); ++i)
        for (engine::Vector2 p : outline->GetPath(i)) {
            const float x = t.TransformPoint({p.x + outline->offset().x, p.y + outline->offset().y, 0}).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    if (left > right) return;  // no points
    const float fieldLeft = cam->ViewportToWorldPoint({0, 0.5f, 0}).x;
    const float fieldRight = cam->ViewportToWorldPoint({1, 0.5f, 0}).x;
    float shift = 0;
    // Too wide: the middles are aligned. In a field from -5 to 5, an outline from -4 to 8 shifts
    // by 0 - 2 = -2 and overhangs by 1 on each side. One that fits, from -6 to -2, shifts by 1 to
    // start at -5.
    if (right - left > fieldRight - fieldLeft)
        shift = (fieldLeft + fieldRight) / 2 - (left + right) / 2;
    else if (left < fieldLeft)
        shift = fieldLeft - left;
    else if (right > fieldRight)
        shift = fieldRight - right;
    if (shift != 0) held.transform().SetPosition(t.position() + engine::Vector3(shift, 0, 0));
}

// gameManager needs no remapping, since the copy constructor leaves it empty and Start fills it.
void PadController::RemapReferences(const engine::CloneMap& map) {
    for (auto& c : gameoverCanvases) map.Remap(c);
}

}  // namespace game
