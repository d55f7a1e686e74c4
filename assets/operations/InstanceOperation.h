#pragma once
// Makes a scene object from a loaded template through the instance provider. It does not
// step its dependency: the manager starts the dependency first, so the pump has finished
// it by the time this operation runs.
#include <cstdint>
#include <memory>

#include "assets/IZeltInstanceProvider.h"
#include "assets/ZeltInstantiationParameters.h"
#include "assets/operations/ZeltAsyncOperationBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace assets {

class InstanceOperation : public ZeltAsyncOperationBase<engine::Ref<engine::GameObject>> {
public:
    void Init(ZeltManager* rm, std::shared_ptr<IZeltInstanceProvider> instanceProvider,
              ZeltInstantiationParameters instantiationParams,
              AsyncOperationHandle<engine::Ref<engine::GameObject>> dependency);
    // The scene of the instance (null before it is made, or once that scene is gone).
    engine::Scene* InstanceScene() const;
    void GetDependencies(std::vector<AsyncOperationHandle<>>& deps) override {}

protected:
    void Execute() override;
    void InvokeWaitForCompletion() override;
    void Destroy() override;
    float Progress() const override;

private:
    AsyncOperationHandle<engine::Ref<engine::GameObject>> m_dependency;
    ZeltInstantiationParameters m_instantiationParams;
    std::shared_ptr<IZeltInstanceProvider> m_instanceProvider;
    engine::Ref<engine::GameObject> m_instance;
    engine::Scene* m_scene = nullptr;  // only read after checking the engine still has it
    uint64_t m_sceneHandle = 0;
};

}  // namespace assets
