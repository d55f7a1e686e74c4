/*
 * Detects the start of a game in two stages: this frame's pointer presses are tested against the
 * physics world, then the desktop keys and gamepad are checked. The first match ends the search.
 */
#include "screens/StartPiecePicking.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "input/desktop/DesktopInput.h"

namespace game {

bool PointerHitsStartPiece(const engine::GameObject* startPiece, float screenX, float screenY) {
    engine::Camera* cam = engine::Camera::main();
    if (!startPiece || !cam) return false;
    engine::Vector3 world = cam->ScreenToWorldPoint({screenX, screenY, 0});
    // The hit is matched by name rather than by pointer, so a collider on another object with the
    // same name counts too.
    engine::Collider2D* hit = engine::PhysicsWorld::Current().OverlapPoint({world.x, world.y});
    return hit && hit->gameObject() && hit->gameObject()->name() == startPiece->name();
}

bool StartPieceHitThisFrame(const engine::GameObject* startPiece) {
    if (engine::EventSystem* events = engine::EventSystem::current())
        for (const engine::PointerEvent& press : events->PressesThisFrame()) {
            // A touch passes whatever its button field says; a mouse press must be the left
            // button.
            const bool primary = press.isTouch() || press.button == engine::PointerEvent::Button::Left;
            // A press on a control of an overlay (a button, the loading screen) is the control's.
            if (!primary || !events->RaycastAll(press.position).empty()) continue;
            // A miss does not end the loop, so a second finger in the same frame can still hit.
            if (PointerHitsStartPiece(startPiece, press.position.x, press.position.y)) return true;
        }
    engine::Runtime* rt = engine::Runtime::Current();
    if (auto* desktop = rt ? rt->FindSystem<DesktopInput>() : nullptr) {
        const KeyboardControls& keys = desktop->keyboard();
        if (keys.WasPressedThisFrame("Space") || keys.WasPressedThisFrame("Return") ||
            keys.WasPressedThisFrame("Keypad Enter") || desktop->gamepad().WasPressedThisFrame("a"))
            return true;
    }
    return false;
}

}  // namespace game
