#include "game/GameStartup.h"

#include "assets/ZeltAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderResources.h"
#include "engine/render/SvgArtCache.h"
#include "game/scene/LoadingBuilder.h"
#include "game/scene/MainScene.h"
#include "input/registry/InputStartup.h"
#include "localization/Localization.h"
#include "platform/SdkBridge.h"
#include "platform/ShowAdBase.h"
#include "screens/LocalizationManager.h"
#include "screens/ToScene.h"

namespace game {

void InstallSubsystems(const StartupOptions& options) {
    // 1. Engine: the resource store learns to load art (SVG), animator controllers and
    //    clips, with the art made before (by the build, or at an earlier start) read from
    //    its caches; sound goes to the device or to the recording back end.
    engine::RenderResources::Install();
    if (!options.shippedArt.empty()) engine::SvgArtCache::SetShippedDirectory(options.shippedArt);
    if (!options.artCache.empty()) engine::SvgArtCache::SetDirectory(options.artCache);
    if (options.audio == AudioOutput::Device)
        engine::AudioSystem::UseDevice();
    else
        engine::AudioSystem::UseNull();

    // 2. Localization, over the asset package: its data types are named before the
    //    package reads its type table.
    localization::Localization::Install();
    //    The launch's language: --lang, else the stored choice, else the system's
    //    preferred languages; selected before the first frame, which may be the loading
    //    screen's, and again as each main scene is built.
    LocalizationManager::SetLaunchLanguages(options.locale, options.systemLanguages);
    LocalizationManager::SelectLaunchLanguage();

    // 3. Before the first scene, in this order: the input framework empties its registry
    //    and creates "Tactra" with its clock (it runs first of all before-scene hooks);
    //    the advertisement components start following scene loads; the asset package
    //    reads its type table.
    InputStartup::Install();
    ShowAdBase::Install();
    // 4. After the first scene: the asset package initializes itself ("InitZelt") and
    //    creates "ZeltRoot" with its pump (installed together with step 3's type table).
    assets::ZeltAssets::Install();

    // 5. The publisher SDK's platform for the phone host and its reward route.
    SdkBridge::Install();
}

void StartFirstScene(engine::Runtime& runtime, FirstScene first) {
    RegisterMainScene(runtime.scenes());
    RegisterBootScene(runtime.scenes());
    const bool splash = first == FirstScene::BehindLoadingScreen;
    runtime.Start(splash ? kBootSceneName : kMainSceneName);
    // The scene switcher with its loading screen lives across scene switches.
    ToScene* loader = BuildSceneLoader();
    if (splash) loader->LoadScene(std::string(kMainSceneName));
}

}  // namespace game
