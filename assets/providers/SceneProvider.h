#pragma once
// Loads and unloads scenes through the engine's scene manager.
#include <cstdint>
#include <memory>
#include <string>

// engine/core/Scene.h needs GameObject complete.
#include "engine/core/GameObject.h"

#include "assets/IZeltSceneProvider.h"
#include "assets/operations/ZeltAsyncOperationBase.h"

namespace engine {
class Scene;
}

namespace assets {

class SceneProvider : public IZeltSceneProvider {
public:
    // The identifier database entries and locations name this provider by.
    static const std::string& Id();
    // The asset type of every location this provider serves.
    static const engine::TypeInfo& SceneInstanceType();

    AsyncOperationHandle<ZeltSceneInstance> ProvideScene(ZeltManager& manager, std::shared_ptr<IZeltLocation> location,
                                                        engine::LoadSceneMode loadMode, bool activateOnLoad,
                                                        int32_t priority) override;
    AsyncOperationHandle<ZeltSceneInstance> ReleaseScene(ZeltManager& manager,
                                                        AsyncOperationHandle<ZeltSceneInstance> sceneLoadHandle) override;
    AsyncOperationHandle<ZeltSceneInstance> ReleaseScene(ZeltManager& manager,
                                                        AsyncOperationHandle<ZeltSceneInstance> sceneLoadHandle,
                                                        UnloadSceneOptions unloadOptions) override;

    // Loads the scene named by the location's internal id.
    class SceneOp : public ZeltAsyncOperationBase<ZeltSceneInstance> {
    public:
        explicit SceneOp(ZeltManager& manager) : m_ResourceManager(&manager) {}
        void Init(std::shared_ptr<IZeltLocation> location, engine::LoadSceneMode loadMode, bool activateOnLoad,
                  int32_t priority, AsyncOperationHandle<> dependency);

    protected:
        void Execute() override;
        // Starts the load once, then completes when the engine holds the load at 0.9 with
        // activation not allowed (the scene is loaded but not active), or when the load
        // has finished (the result then names the new scene).
        void InvokeWaitForCompletion() override;
        // The engine's progress × 0.1 once started (not normalised), else 0.
        float Progress() const override;

    private:
        friend class SceneProvider;
        bool m_ActivateOnLoad = true;
        ZeltSceneInstance m_Inst;
        std::shared_ptr<IZeltLocation> m_Location;
        engine::LoadSceneMode m_LoadMode = engine::LoadSceneMode::Single;
        // Kept for callers; the engine's scene loads have no priority.
        int32_t m_Priority = 0;
        ZeltManager* m_ResourceManager;
        // The scene the engine created for this load, known once the load has finished.
        std::shared_ptr<engine::Scene*> m_LoadedScene = std::make_shared<engine::Scene*>(nullptr);
    };

    // Unloads the scene of a finished load.
    class UnloadSceneOp : public ZeltAsyncOperationBase<ZeltSceneInstance> {
    public:
        // An invalid handle is accepted: the unload then succeeds at once.
        void Init(AsyncOperationHandle<ZeltSceneInstance> sceneLoadHandle, UnloadSceneOptions options);

    protected:
        void Execute() override;
        void InvokeWaitForCompletion() override;
        // The load handle's progress; 1 once that handle is no longer valid.
        float Progress() const override;

    private:
        ZeltSceneInstance m_Instance;
        AsyncOperationHandle<ZeltSceneInstance> m_sceneLoadHandle;
        // Passed on in spirit only: the engine's unload takes no options.
        UnloadSceneOptions m_UnloadOptions = UnloadSceneOptions::None;
    };
};

}  // namespace assets
