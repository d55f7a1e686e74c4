#pragma once
// The package's one initialization: loads the asset database, registers the providers and
// locators and chooses the scene and instance providers, one stage per step (seven steps).
// Creating it also creates the persistent root object that carries the operation pump.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "assets/IZeltLocator.h"
#include "assets/operations/AsyncOperationHandle.h"
#include "assets/operations/ZeltAsyncOperationBase.h"

namespace engine {
class GameObject;
}

namespace assets {

class ZeltImpl;
class ZeltManager;

class ZeltInitializationOperation : public ZeltAsyncOperationBase<std::shared_ptr<IZeltLocator>> {
public:
    using ResultT = std::shared_ptr<IZeltLocator>;

    // The stages in the order the steps run them; `step` holds the next one. Complete, and
    // any step past it, finishes the operation.
    enum class Stage : int32_t {
        Empty = 0,
        LoadDatabase = 1,
        InitResourcesProvider = 2,
        InitSceneProvider = 3,
        InitInstanceProvider = 4,
        InitResourcesLocator = 5,
        Complete = 6,
    };
    // The timing region a stage runs in.
    static const char* RegionName(Stage stage);

    // Set once the operation has been created: a second one is never made. Both live in
    // the engine services, so a second run in one program (the page's driver run, then its
    // game) initializes its own package.
    static bool& Init();
    static std::shared_ptr<ZeltInitializationOperation>& initOp();

    explicit ZeltInitializationOperation(ZeltImpl& zelt);

    // Creates and starts the initialization; once one exists, a ready operation with no result.
    static AsyncOperationHandle<ResultT> CreateInitializationOperation(
        ZeltImpl& zelt, std::optional<std::string> playerSettingsLocation,
        std::optional<std::string> providerSuffix);
    // Drives a pending initialization to completion unless `op` is the initialization itself;
    // every operation's WaitForCompletion calls it first.
    static void CompleteInit(IZeltAsyncOperation& op);
    // The persistent "ZeltRoot" with its Timer, AssetLoader and Awaiter.
    static engine::GameObject* CreateRootObject();
    // Forgets the initialization (package shutdown).
    static void Reset();

    int32_t CurrentStep() const { return step; }

protected:
    void Execute() override {}
    // One stage per step, each inside a timing region; the seventh step (Complete) completes.
    void InvokeWaitForCompletion() override;

private:
    AsyncOperationHandle<> m_loadCatalogOp;
    std::optional<std::string> m_ProviderSuffix;
    ZeltImpl* zelt;
    ZeltManager* rm;
    int32_t step = 0;
};

}  // namespace assets
