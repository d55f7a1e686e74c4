#include "platform/ShowAdBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeInitialize.h"
#include "engine/core/Scene.h"

namespace game {

std::set<int> ShowAdBase::LoadedScene;

namespace {
const bool g_tracking = [] {
    engine::RuntimeInitialize::Register(engine::InitializeStage::BeforeSceneLoad,
                                        "game.ShowAdBase.TrackScenes", &ShowAdBase::TrackScenes);
    return true;
}();
}  // namespace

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
    engine::Scene* scene = gameObject()->scene();
    if (scene && LoadedScene.contains(scene->buildIndex())) CallAd();
}

}  // namespace game
