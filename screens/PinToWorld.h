#pragma once
// Keeps a piece of the interface over a point of the world as the main camera shows it, and
// sized with the world, so that it covers the same art at every screen shape: the title's
// name on the ribbon of the title art, the start hint beside the start piece. The node is
// placed from the bottom-left corner of its root canvas; its children are hidden while the
// target is not shown (the other mode's title screen).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace game {

class PinToWorld final : public engine::BehaviourT<PinToWorld> {
public:
    // On the reference screen (1080 x 1920 canvas units) the camera shows 28 world units high.
    static constexpr float kReferenceUnitsPerWorldUnit = 1920.0f / 28.0f;

    engine::Ref<engine::GameObject> target;
    // From the target's position, in world units.
    engine::Vector3 offset;
    // Canvas units of the node's own layout that stand for one world unit.
    float canvasUnitsPerWorldUnit = kReferenceUnitsPerWorldUnit;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(target); }

private:
    int shown_ = -1;  // children shown (1), hidden (0), not set yet (-1)
};

}  // namespace game
