#pragma once
// Where and how an object made from a template is placed.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace assets {

class ZeltInstantiationParameters {
public:
    ZeltInstantiationParameters() = default;
    // Under `parent` (may be null), keeping the world placement when `instantiateInWorldSpace`.
    ZeltInstantiationParameters(engine::GameObject* parent, bool instantiateInWorldSpace)
        : m_Parent(parent), m_InstantiateInWorldPosition(instantiateInWorldSpace) {}
    // At a world position and rotation, under `parent` (may be null).
    ZeltInstantiationParameters(engine::Vector3 position, engine::Quaternion rotation, engine::GameObject* parent)
        : m_Position(position), m_Rotation(rotation), m_Parent(parent), m_SetPositionRotation(true) {}

    engine::Vector3 Position() const { return m_Position; }
    engine::Quaternion Rotation() const { return m_Rotation; }
    engine::GameObject* Parent() const { return m_Parent.get(); }
    bool InstantiateInWorldPosition() const { return m_InstantiateInWorldPosition; }
    bool SetPositionRotation() const { return m_SetPositionRotation; }

    // The engine's copy of `source`, placed as these parameters say.
    engine::GameObject* Instantiate(const engine::GameObject& source) const;

private:
    engine::Vector3 m_Position{0, 0, 0};
    engine::Quaternion m_Rotation{0, 0, 0, 1};
    engine::Ref<engine::GameObject> m_Parent;
    bool m_InstantiateInWorldPosition = false;
    bool m_SetPositionRotation = false;
};

}  // namespace assets
