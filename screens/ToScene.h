#pragma once
// Switches scenes behind a loading screen. The loading screen shows for at least 2.5 s of
// real time while the scene loads with its activation held back; a second request stops
// the first one (and drops its pending load), so only the last scene asked for loads. It
// lives on a persistent object, so it outlasts the scene it replaces.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncOperation;
}

namespace game {

class ToScene : public engine::BehaviourT<ToScene> {
public:
    static constexpr float kMinimumSeconds = 2.5f;

    // The loading screen; may be absent (the scene then loads at once).
    engine::Ref<engine::GameObject> loading;

    void Awake() override;
    void LoadScene(const std::string& scene);
    // A load is under way.
    bool IsLoading() const { return bool(crt); }

    const engine::MethodTable* Methods() const override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(loading); }

private:
    engine::Routine Load(std::string scene);
    void DropPending();

    engine::RoutineHandle crt;
    std::shared_ptr<engine::AsyncOperation> pending_;
};

}  // namespace game
