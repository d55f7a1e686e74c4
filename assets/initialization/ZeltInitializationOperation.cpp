/*
 * Runs the package start-up as a single operation that advances one stage per
 * InvokeWaitForCompletion call. Creation builds the root object, records the operation in shared
 * state and starts it through the resource manager. The stages then load the database, register
 * providers, pick the scene and instance providers and add the locators. Other operations that are
 * waited on reach CompleteInit through the installed driver, so start-up is finished before them.
 */
#include "assets/initialization/ZeltInitializationOperation.h"

#include "assets/ZeltImpl.h"
#include "assets/ZeltManager.h"
#include "assets/database/ZeltDatabase.h"
#include "assets/database/ZeltExtensions.h"
#include "assets/initialization/AssetLoader.h"
#include "assets/initialization/Timer.h"
#include "assets/initialization/TimerRegion.h"
#include "assets/operations/Awaiter.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace assets {

namespace {
// Kept in the engine services; the flag outlives the operation's completion, and only Reset clears
// it.
struct InitializationState {
    bool Init = false;
    std::shared_ptr<ZeltInitializationOperation> initOp;
};
InitializationState& S() { return engine::EngineServices::Current().Get<InitializationState>(); }

void DriveInitialization(IZeltAsyncOperation& waiting) {
    ZeltInitializationOperation::CompleteInit(waiting);
}
}  // namespace

bool& ZeltInitializationOperation::Init() { return S().Init; }
std::shared_ptr<ZeltInitializationOperation>& ZeltInitializationOperation::initOp() { return S().initOp; }

// Both pointers are borrowed, so the ZeltImpl and its manager must outlive this operation.
ZeltInitializationOperation::ZeltInitializationOperation(ZeltImpl& zelt)
    : zelt(&zelt), rm(&zelt.ResourceManager()) {}

AsyncOperationHandle<ZeltInitializationOperation::ResultT>
ZeltInitializationOperation::CreateInitializationOperation(ZeltImpl& zelt,
                                                           std::optional<std::string> playerSettingsLocation,
                                                           std::optional<std::string> providerSuffix) {
    // Later calls get an already completed operation with a null result and an empty error text,
    // even while the first one is still running.
    if (Init()) return zelt.ResourceManager().CreateCompletedOperation<ResultT>(nullptr, "");
    Init() = true;
    engine::Log::Info("InitZelt");
    CreateRootObject();
    auto op = std::make_shared<ZeltInitializationOperation>(zelt);
    op->m_ProviderSuffix = std::move(providerSuffix);
    initOp() = op;
    // Installed before the start, so a wait triggered from then on can already drive the
    // initialization.
    detail::SetInitializationDriver(&DriveInitialization);
    return zelt.ResourceManager().StartOperation(op, AsyncOperationHandle<>());
}

engine::GameObject* ZeltInitializationOperation::CreateRootObject() {
    engine::GameObject* root = engine::GameObject::Create("ZeltRoot");
    root->AddComponent<Timer>();
    root->AddComponent<AssetLoader>();
    root->AddComponent<Awaiter>();
    // Keeps the pump and timer alive when scenes change.
    engine::DontDestroyOnLoad(root);
    return root;
}

void ZeltInitializationOperation::CompleteInit(IZeltAsyncOperation& op) {
    IZeltAsyncOperation* init = initOp().get();
    // Without the self check, waiting on the initialization would call back into completing
    // itself.
    if (init && init != &op && !init->IsDone()) Awaiter::Complete(init);
}

void ZeltInitializationOperation::Reset() {
    Init() = false;
    initOp().reset();
}

const char* ZeltInitializationOperation::RegionName(Stage stage) {
    switch (stage) {
        case Stage::Empty:
            return "Empty";
        case Stage::LoadDatabase:
            return "Load ZeltDatabase";
        case Stage::InitResourcesProvider:
            return "Init ResourcesProvider";
        case Stage::InitSceneProvider:
            return "Init SceneProvider";
        case Stage::InitInstanceProvider:
            return "Init InstanceProvider";
        case Stage::InitResourcesLocator:
            return "Init ResourcesLocator";
        case Stage::Complete:
            break;
    }
    return "";
}

void ZeltInitializationOperation::InvokeWaitForCompletion() {
    if (!HasExecuted()) InvokeExecute();
    // Steps 0 to 5 each do one stage; the seventh call finds step at 6 and completes with a null
    // locator and success.
    if (step >= int32_t(Stage::Complete)) {
        Complete(nullptr, true, std::exception_ptr());
        return;
    }
    const auto stage = Stage(step);
    // The step advances before the work, so a stage that fails is not run again.
    TimerRegion region(RegionName(stage));
    ++step;
    switch (stage) {
        case Stage::Empty:
            break;
        case Stage::LoadDatabase:
            // Done before the provider and locator stages, since both hand this manager to the
            // Init of the objects they create.
            rm->SetCatalogData(ZeltDatabase::Load());
            break;
        case Stage::InitResourcesProvider:
            for (const auto& provider : ZeltExtensions::GetInstanceOfSubClass<ZeltProvider>()) {
                // Each provider is initialized before the manager can offer it to anyone.
                provider->Init(*rm);
                rm->ResourceProviders().Add(provider);
            }
            break;
        case Stage::InitSceneProvider: {
            auto found = ZeltExtensions::GetInstanceOfSubClass<IZeltSceneProvider>();
            // The step has already advanced: a throw here, in stage 3, leaves step at 4, so a
            // further call would go on with the instance provider.
            if (found.empty()) throw engine::InvalidOperationException("There is no scene provider class");
            // The first class found wins, so registration order decides.
            zelt->SetSceneProvider(found.front());
            break;
        }
        case Stage::InitInstanceProvider: {
            auto found = ZeltExtensions::GetInstanceOfSubClass<IZeltInstanceProvider>();
            if (found.empty()) throw engine::InvalidOperationException("There is no instance provider class");
            zelt->SetInstanceProvider(found.front());
            break;
        }
        case Stage::InitResourcesLocator:
            for (const auto& locator : ZeltExtensions::GetInstanceOfSubClass<IZeltLocator>()) {
                locator->Init(*rm);
                // These locators come without a catalog, hence no hash and no location.
                zelt->AddResourceLocator(locator, std::nullopt, nullptr);
            }
            break;
        case Stage::Complete:
            break;
    }
}

}  // namespace assets
