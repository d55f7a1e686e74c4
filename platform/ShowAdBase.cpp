/*
 * Decides at each enable whether a component's ad is shown, by looking up its scene's build index
 * in a shared static set. Install registers TrackScenes to run before the first scene load;
 * TrackScenes subscribes the two handlers that add and remove indices, and OnEnable only reads the
 * set.
 */
#include "platform/ShowAdBase.h"

#include "engine/core/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeInitialize.h"
#include "engine/core/Scene.h"

namespace game {

std::set<int> ShowAdBase::LoadedScene;

namespace {
struct Tracking {
    bool installed = false;
    bool reported = false;
};
}  // namespace

void ShowAdBase::Install() {
    bool& installed = engine::EngineServices::Current().Get<Tracking>().installed;
    if (installed) return;
    installed = true;
    engine::RuntimeInitialize::Register(engine::InitializeStage::BeforeSceneLoad,
                                        "game.ShowAdBase.TrackScenes", &ShowAdBase::TrackScenes);
}

void ShowAdBase::TrackScenes() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return;
    // A new runtime loads its scenes afresh; indices from an earlier one mean nothing.
    LoadedScene.clear();
    rt->scenes().sceneLoaded +=
        [](engine::Scene& scene, engine::LoadSceneMode) { LoadedScene.insert(scene.buildIndex()); };
    rt->scenes().sceneUnloaded += [](engine::Scene& scene) { LoadedScene.erase(scene.buildIndex()); };
}

void ShowAdBase::OnEnable() {
    Tracking& tracking = engine::EngineServices::Current().Get<Tracking>();
    if (!tracking.installed && !tracking.reported) {
        // Set so that many components enabled without Install produce one error, not one each.
        tracking.reported = true;
        engine::Log::Error(
            "Advertisement components are not installed: no scene is tracked, so none shows its ad (call "
            "game::ShowAdBase::Install() at start-up, before the first scene)");
    }
    engine::Scene* scene = gameObject()->scene();
    // With build index 2, an enable before the sceneLoaded notification finds no 2 in the set and
    // shows nothing; a later one reaches CallAd.
    if (scene && LoadedScene.contains(scene->buildIndex())) CallAd();
}

}  // namespace game
