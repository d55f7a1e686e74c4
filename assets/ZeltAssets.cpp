#include "assets/ZeltAssets.h"

#include "assets/database/ZeltTypes.h"
#include "assets/initialization/ZeltInitializationOperation.h"
#include "assets/operations/Awaiter.h"
#include "assets/operations/TaskScheduler.h"
#include "engine/core/RuntimeInitialize.h"
#include "engine/resources/TextAsset.h"

namespace assets {

namespace {
std::unique_ptr<ZeltImpl>& Held() {
    static std::unique_ptr<ZeltImpl> impl;
    return impl;
}
bool g_autoStarted = false;

const bool g_hooks = [] {
    // The shipped database names the engine's text assets; the type table can only map
    // types the registry knows.
    engine::TypeRegistry::Register<engine::TextAsset>("engine.TextAsset", "Engine");
    // The type table is read before the first scene, so every location built later finds it.
    engine::RuntimeInitialize::Register(engine::InitializeStage::BeforeSceneLoad, "assets.ZeltTypes.Init",
                                        [] { ZeltTypes::Init(); });
    engine::RuntimeInitialize::Register(engine::InitializeStage::AfterSceneLoad, "assets.ZeltAssets.Start",
                                        [] { ZeltAssets::StartAfterFirstScene(); });
    return true;
}();
}  // namespace

ZeltImpl& ZeltAssets::Instance() {
    auto& impl = Held();
    if (!impl) impl = std::make_unique<ZeltImpl>();
    return *impl;
}

void ZeltAssets::StartAfterFirstScene() {
    if (!g_autoStarted) {
        g_autoStarted = true;
        // Initialization has not started, so this request starts it through its chain.
        LoadContentCatalogAsync("InitZelt", std::nullopt);
    }
    if (ZeltInitializationOperation::Init && !Awaiter::Instance)
        ZeltInitializationOperation::CreateRootObject();
}

void ZeltAssets::Shutdown() {
    Awaiter::Queue().Clear();
    TaskScheduler::Default().Clear();
    Held().reset();
    ZeltInitializationOperation::Reset();
    g_autoStarted = false;
}

}  // namespace assets
