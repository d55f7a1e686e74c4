/*
 * Runs scene loads and unloads as operations started by the manager, each with a ZeltSceneInstance
 * as its result. A load asks the engine for an asynchronous scene load in Execute and is completed
 * from InvokeWaitForCompletion, which looks at the engine's progress. An unload copies the result
 * of an earlier load in Init and completes from the engine's callback, or at once when there is no
 * loaded scene. Both operations need their fields filled in before StartOperation.
 */
#include "assets/providers/SceneProvider.h"

#include <fmt/format.h>

#include "assets/ZeltManager.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"

namespace assets {

// Built once on first use and kept static, since callers get a reference to it.
const std::string& SceneProvider::Id() {
    static const std::string id = DynamicTypeOf(typeid(SceneProvider)).FullName();
    return id;
}

const engine::TypeInfo& SceneProvider::SceneInstanceType() { return ResultTypeOf<ZeltSceneInstance>(); }

AsyncOperationHandle<ZeltSceneInstance> SceneProvider::ProvideScene(ZeltManager& manager,
                                                                   std::shared_ptr<IZeltLocation> location,
                                                                   engine::LoadSceneMode loadMode, bool activateOnLoad,
                                                                   int32_t priority) {
    // Sets the same four fields as SceneOp::Init, before the start, because Execute reads them.
    // The empty handle means that the load depends on no other operation.
    auto op = std::make_shared<SceneOp>(manager);
    op->m_Location = std::move(location);
    op->m_ActivateOnLoad = activateOnLoad;
    op->m_LoadMode = loadMode;
    op->m_Priority = priority;
    return manager.StartOperation(op, AsyncOperationHandle<>());
}

AsyncOperationHandle<ZeltSceneInstance> SceneProvider::ReleaseScene(ZeltManager& manager,
                                                                   AsyncOperationHandle<ZeltSceneInstance> sceneLoadHandle) {
    return ReleaseScene(manager, std::move(sceneLoadHandle), UnloadSceneOptions::None);
}

AsyncOperationHandle<ZeltSceneInstance> SceneProvider::ReleaseScene(ZeltManager& manager,
                                                                   AsyncOperationHandle<ZeltSceneInstance> sceneLoadHandle,
                                                                   UnloadSceneOptions unloadOptions) {
    auto op = std::make_shared<UnloadSceneOp>();
    // Init gets a copy, because the same handle is passed on below as the dependency.
    op->Init(sceneLoadHandle, unloadOptions);
    return manager.StartOperation(op, AsyncOperationHandle<>(sceneLoadHandle));
}

// ---------------------------------------------------------------- SceneOp

void SceneProvider::SceneOp::Init(std::shared_ptr<IZeltLocation> location, engine::LoadSceneMode loadMode,
                                  bool activateOnLoad, int32_t priority, AsyncOperationHandle<>) {
    m_Location = std::move(location);
    m_LoadMode = loadMode;
    m_ActivateOnLoad = activateOnLoad;
    m_Priority = priority;
}

void SceneProvider::SceneOp::Execute() {
    engine::Runtime* rt = engine::Runtime::Current();
    std::string path = m_Location ? m_ResourceManager->TransformInternalId(*m_Location) : std::string();
    std::shared_ptr<engine::AsyncOperation> load = rt ? rt->scenes().LoadSceneAsync(path, m_LoadMode) : nullptr;
    if (!load) {
        // A scene the engine cannot load would otherwise keep its caller waiting forever.
        Complete(ZeltSceneInstance(), false,
                 fmt::format("can not load {0}", m_Location ? m_Location->ToString() : std::string()));
        return;
    }
    load->allowSceneActivation = m_ActivateOnLoad;
    // The engine adds a scene to its loaded list when the load finishes, so the new
    // scene is the last one at that moment.
    load->OnCompleted([slot = m_LoadedScene](engine::AsyncOperation&) {
        // Only the shared slot is captured, so this write stays valid even if the operation is
        // gone by then.
        if (engine::Runtime* r = engine::Runtime::Current()) {
            auto& scenes = r->scenes();
            *slot = scenes.sceneCount() > 0 ? scenes.GetSceneAt(scenes.sceneCount() - 1) : nullptr;
        }
    });
    // The scene is not known yet, so the instance carries only the load, which the wait and
    // Progress read.
    m_Inst = ZeltSceneInstance(nullptr, load);
}

// Does not block: if the load is neither finished nor held at 0.9, it returns with the operation
// still open, and a later call checks again.
void SceneProvider::SceneOp::InvokeWaitForCompletion() {
    if (!HasExecuted()) InvokeExecute();
    // Execute may just have failed and completed the operation, which must not be completed twice.
    if (IsDone()) return;
    const auto& load = m_Inst.Operation();
    if (!load) return;
    if (load->isDone()) {
        m_Inst = ZeltSceneInstance(*m_LoadedScene, load);
        Complete(m_Inst, true, std::exception_ptr());
    } else if (!load->allowSceneActivation && engine::Mathf::Approximately(0.9f, load->progress())) {
        // A held load has not finished, so the result goes out with a null scene and the load
        // operation.
        Complete(m_Inst, true, std::exception_ptr());
    }
}

float SceneProvider::SceneOp::Progress() const {
    return m_Inst.Operation() ? m_Inst.Operation()->progress() * 0.1f : 0.0f;
}

// ---------------------------------------------------------------- UnloadSceneOp

void SceneProvider::UnloadSceneOp::Init(AsyncOperationHandle<ZeltSceneInstance> sceneLoadHandle,
                                        UnloadSceneOptions options) {
    m_sceneLoadHandle = std::move(sceneLoadHandle);
    // Copied now, so that the unload and its result do not depend on the load handle staying
    // valid.
    if (m_sceneLoadHandle.IsValid()) m_Instance = m_sceneLoadHandle.Result();
    m_UnloadOptions = options;
}

void SceneProvider::UnloadSceneOp::Execute() {
    engine::Runtime* rt = engine::Runtime::Current();
    engine::Scene* scene = m_Instance.Scene();
    if (m_sceneLoadHandle.IsValid() && scene && scene->isLoaded() && rt) {
        std::shared_ptr<engine::AsyncOperation> unload = rt->scenes().UnloadSceneAsync(scene);
        if (unload) {
            // The engine may call back after this operation is gone; the weak pointer is locked
            // first, and the call then does nothing.
            std::weak_ptr<IZeltAsyncOperation> self = weak_from_this();
            unload->OnCompleted([self, this](engine::AsyncOperation&) {
                if (self.lock()) Complete(m_Instance, true, std::exception_ptr());
            });
        } else {
            Complete(m_Instance, true, std::exception_ptr());
        }
        return;
    }
    // Reached with an invalid handle, no scene, a scene that is not loaded, or no runtime. The
    // operation succeeds, and a load handle that is still valid is released afterwards.
    Complete(m_Instance, true, std::exception_ptr());
    if (m_sceneLoadHandle.IsValid()) m_sceneLoadHandle.Release();
}

void SceneProvider::UnloadSceneOp::InvokeWaitForCompletion() {
    if (!HasExecuted()) InvokeExecute();
}

float SceneProvider::UnloadSceneOp::Progress() const {
    return m_sceneLoadHandle.IsValid() ? m_sceneLoadHandle.PercentComplete() : 1.0f;
}

}  // namespace assets
