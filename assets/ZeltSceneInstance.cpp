/*
 * Finds the scene by searching the running engine's own list, and lets activation go ahead through
 * the stored load operation.
 */
#include "assets/ZeltSceneInstance.h"

#include "engine/core/Runtime.h"

namespace assets {

ZeltSceneInstance::ZeltSceneInstance(engine::Scene* scene, std::shared_ptr<engine::AsyncOperation> operation)
    : m_Scene(scene), m_SceneHandle(scene ? scene->handle() : 0), m_Operation(std::move(operation)) {}

engine::Scene* ZeltSceneInstance::Scene() const {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!m_Scene || !rt) return nullptr;
    // m_Scene is compared, not dereferenced, since it may dangle; the handle rejects another scene
    // reusing the same address.
    for (engine::Scene* s : rt->scenes().AllScenes())
        if (s == m_Scene && s->handle() == m_SceneHandle) return s;
    return nullptr;
}

void ZeltSceneInstance::Activate() const {
    if (m_Operation) m_Operation->allowSceneActivation = true;
}

std::shared_ptr<engine::AsyncOperation> ZeltSceneInstance::ActivateAsync() const {
    Activate();
    return m_Operation;
}

}  // namespace assets
