/*
 * Collects the controls that can be displayed on request, notes the keys consumers look up, and
 * once per frame shows or hides each control to match. Lookups arrive through InputCtrl::OnRequest
 * and the display pass through the clock's OnUpdateWithFrame. Loading a scene collects again, so
 * new controls join without registering themselves.
 */
#include "input/registry/InvokeManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "input/registry/InputBase.h"
#include "input/registry/InputCtrl.h"
#include "input/registry/InputTimer.h"
#include "input/registry/TactraSettings.h"

namespace game {

void InvokeManager::KeySet::Add(std::string_view key) {
    // Looking up by string_view first means a string is built only for a key never seen before.
    auto it = stamps_.find(key);
    if (it == stamps_.end()) it = stamps_.emplace(std::string(key), 0).first;
    it->second = generation_;
}

bool InvokeManager::KeySet::Contains(std::string_view key) const {
    auto it = stamps_.find(key);
    // A key counts only when stamped with the current generation. Added in generation 1, it is
    // found until Clear moves to 2, though its entry stays in the map.
    return it != stamps_.end() && it->second == generation_;
}

bool InvokeManager::KeySet::Empty() const {
    // Stale entries remain, so the map's own size says nothing; this scans every key ever added.
    return std::none_of(stamps_.begin(), stamps_.end(),
                        [this](const auto& kv) { return kv.second == generation_; });
}

void InvokeManager::Awake() {
    requestToken_ = InputCtrl::OnRequest += [this](std::string_view key) { OnRequest(key); };
    updateToken_ = InputTimer::OnUpdateWithFrame += [this](int frame) { OnUpdateWithFrame(frame); };
    if (engine::Runtime* rt = engine::Runtime::Current())
        sceneToken_ = rt->scenes().sceneLoaded +=
            [this](engine::Scene&, engine::LoadSceneMode) { Collect(); };
    // Picks up the scenes that are already loaded, for which sceneLoaded will not fire again.
    Collect();
}

void InvokeManager::OnDestroy() {
    // The events outlive this run; nothing may call back into a destroyed manager.
    InputCtrl::OnRequest.Unsubscribe(requestToken_);
    InputTimer::OnUpdateWithFrame.Unsubscribe(updateToken_);
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->scenes().sceneLoaded.Unsubscribe(sceneToken_);
}

void InvokeManager::Collect() {
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        for (engine::Scene* scene : rt->scenes().AllScenes())
            for (auto& root : scene->roots()) {
                if (!root->IsAlive()) continue;
                for (InputBase* control : root->GetComponentsInChildren<InputBase>(true)) {
                    auto* d = dynamic_cast<IDisplayable*>(control);
                    if (!d) continue;
                    // Collect runs again on every scene load, so controls found earlier must not
                    // be added twice.
                    bool known =
                        std::any_of(impls.begin(), impls.end(),
                                    [d](const engine::Ref<IDisplayable>& r) { return r.get() == d; });
                    if (!known) impls.emplace_back(d);
                }
            }
    }
    std::erase_if(impls, [](const engine::Ref<IDisplayable>& r) { return !r || r->Invalid(); });
}

void InvokeManager::OnRequest(std::string_view key) {
    if (TactraSettings::Instance()->displayWhenRequest) requestedKeys.Add(key);
}

void InvokeManager::OnUpdateWithFrame(int) {
    if (TactraSettings::Instance()->displayWhenRequest) {
        for (auto& ref : impls) {
            IDisplayable* c = ref.get();
            if (!c || !c->DisplayWhenRequest()) continue;
            bool want = requestedKeys.Contains(c->InputKey());
            // SetDisplay is called only on a change, not every frame.
            if (c->Display() != want) c->SetDisplay(want);
        }
    }
    // Cleared even when the setting is off, so old requests do not carry over. Action library
    // reads run later, from OnUpdate, and count towards the next pass.
    requestedKeys.Clear();
}

}  // namespace game
