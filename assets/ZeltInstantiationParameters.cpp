/*
 * Clones a template through the engine, then corrects the clone's pose when the parameters ask for
 * one; otherwise the placement the engine gave it under the parent stands.
 */
#include "assets/ZeltInstantiationParameters.h"

namespace assets {

engine::GameObject* ZeltInstantiationParameters::Instantiate(const engine::GameObject& source) const {
    engine::GameObject* parent = m_Parent.get();
    engine::GameObject* copy = engine::Instantiate(source, parent);
    if (m_SetPositionRotation) {
        copy->transform().SetPosition(m_Position);
        copy->transform().SetRotation(m_Rotation);
    } else if (parent && m_InstantiateInWorldPosition) {
        // Applied after parenting, so the copy ends at the template's own pose.
        copy->transform().SetPosition(source.transform().position());
        copy->transform().SetRotation(source.transform().rotation());
    }
    return copy;
}

}  // namespace assets
