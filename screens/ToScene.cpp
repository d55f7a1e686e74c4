/*
 * Runs each scene change as one coroutine, with crt marking it as under way and pending_ holding
 * the load that can still be cancelled. A new request clears both before starting.
 */
#include "screens/ToScene.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Runtime.h"

namespace game {

void ToScene::Awake() {
    if (loading) loading->SetActive(false);
}

void ToScene::DropPending() {
    if (pending_)
        if (engine::Runtime* rt = engine::Runtime::Current()) rt->scenes().CancelLoad(pending_);
    pending_.reset();
}

void ToScene::LoadScene(const std::string& scene) {
    // The old coroutine stops first, so it cannot resume and activate the load being dropped.
    if (crt) StopCoroutine(crt);
    crt = {};
    DropPending();
    if (!loading) {
        engine::Runtime::Current()->scenes().LoadScene(scene);
        return;
    }
    crt = StartCoroutine(Load(scene));
}

engine::Routine ToScene::Load(std::string scene) {
    engine::SceneManager& scenes = engine::Runtime::Current()->scenes();
    loading->SetActive(true);
    // Gives the loading screen a frame to appear before loading starts.
    co_await engine::NextFrame{};
    auto op = scenes.LoadSceneAsync(scene);
    if (!op) {
        // Not a scene of the game (the scene manager has said so): the current one stays.
        if (loading) loading->SetActive(false);
        crt = {};
        co_return;
    }
    op->allowSceneActivation = false;
    pending_ = op;
    // Real time, so a time scale of 0 cannot stall it. A 1 s load still waits 2.5 s; a longer one
    // continues in the loop below.
    co_await engine::WaitForSecondsRealtime{kMinimumSeconds};
    op->allowSceneActivation = true;
    while (!op->isDone()) co_await engine::NextFrame{};
    pending_.reset();
    if (loading) loading->SetActive(false);
    crt = {};
}

const engine::MethodTable* ToScene::Methods() const {
    static const engine::MethodTable table = engine::MethodTable().Add("LoadScene", &ToScene::LoadScene);
    return &table;
}

}  // namespace game
