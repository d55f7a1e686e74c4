/*
 * Evaluates the registered input actions against the installed source. Register collects weak
 * references; Update locks the enabled ones that have callbacks into a snapshot and evaluates
 * each. The state is fetched from the current EngineServices, and without a source Update does
 * nothing.
 */
#include "engine/inputactions/InputActionSystem.h"

#include "engine/core/EngineServices.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    InputActionSource* source = nullptr;
    std::vector<std::weak_ptr<InputAction>> actions;     // creation order
    std::vector<std::shared_ptr<InputAction>> snapshot;  // reused, keeps actions alive while they run
    bool updating = false;
};
State& S() {
    return EngineServices::Current().Get<State>();
}
}  // namespace

void InputActionSystem::SetSource(InputActionSource* source) {
    S().source = source;
}
InputActionSource* InputActionSystem::Source() {
    return S().source;
}

void InputActionSystem::Register(const std::shared_ptr<InputAction>& action) {
    S().actions.push_back(action);
}

void InputActionSystem::Unregister(const InputAction* action) {
    auto& list = S().actions;
    // Expired references are swept out along with the requested action.
    std::erase_if(list, [action](const std::weak_ptr<InputAction>& w) {
        auto p = w.lock();
        return !p || p.get() == action;
    });
}

size_t InputActionSystem::ActionCount() {
    return S().actions.size();
}

void InputActionSystem::Update() {
    State& s = S();
    // A callback that calls Update returns here; otherwise it would clear the snapshot the outer
    // loop is walking.
    if (s.updating || !s.source) return;
    // Runs on an exception too, so updating cannot stay set. Clearing the snapshot may release the
    // last reference to an action whose map went away meanwhile.
    struct Guard {
        State& s;
        ~Guard() {
            s.snapshot.clear();
            s.updating = false;
        }
    } guard{s};
    s.updating = true;
    // Actions created or removed by a callback take part from the next update.
    s.snapshot.clear();
    for (auto& w : s.actions)
        if (auto a = w.lock(); a && a->enabled() && a->HasCallbacks()) s.snapshot.push_back(std::move(a));
    for (auto& a : s.snapshot) a->Evaluate();
}

}  // namespace engine
