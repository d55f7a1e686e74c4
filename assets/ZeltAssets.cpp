#include "assets/ZeltAssets.h"

#include "assets/database/ZeltTypes.h"
#include "assets/initialization/ZeltInitializationOperation.h"
#include "assets/operations/Awaiter.h"
#include "assets/operations/TaskScheduler.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Exceptions.h"
#include "engine/core/RuntimeInitialize.h"
#include "engine/resources/TextAsset.h"

namespace assets {

namespace {
struct PackageState {
    bool installed = false;
    bool autoStarted = false;
    std::unique_ptr<ZeltImpl> impl;
};
PackageState& S() { return engine::EngineServices::Current().Get<PackageState>(); }
}  // namespace

void ZeltAssets::Install() {
    PackageState& s = S();
    if (s.installed) return;
    s.installed = true;
    // The shipped database names the engine's text assets; the type table can only map
    // types the registry knows.
    engine::TypeRegistry::Register<engine::TextAsset>("engine.TextAsset", "Engine");
    // The type table is read before the first scene, so every location built later finds it.
    engine::RuntimeInitialize::Register(engine::InitializeStage::BeforeSceneLoad, "assets.ZeltTypes.Init",
                                        [] { ZeltTypes::Init(); });
    engine::RuntimeInitialize::Register(engine::InitializeStage::AfterSceneLoad, "assets.ZeltAssets.Start",
                                        [] { ZeltAssets::StartAfterFirstScene(); });
}

bool ZeltAssets::IsInstalled() { return S().installed; }

ZeltImpl& ZeltAssets::Instance() {
    PackageState& s = S();
    if (!s.installed)
        throw engine::InvalidOperationException(
            "The asset package is not installed: call assets::ZeltAssets::Install() at start-up, before "
            "the first scene");
    if (!s.impl) s.impl = std::make_unique<ZeltImpl>();
    return *s.impl;
}

void ZeltAssets::StartAfterFirstScene() {
    PackageState& s = S();
    if (!s.autoStarted) {
        s.autoStarted = true;
        // Initialization has not started, so this request starts it through its chain.
        LoadContentCatalogAsync("InitZelt", std::nullopt);
    }
    if (ZeltInitializationOperation::Init() && !Awaiter::Instance)
        ZeltInitializationOperation::CreateRootObject();
}

void ZeltAssets::Shutdown() {
    Awaiter::Queue().Clear();
    TaskScheduler::Default().Clear();
    PackageState& s = S();
    s.impl.reset();
    ZeltInitializationOperation::Reset();
    s.autoStarted = false;
}

}  // namespace assets
