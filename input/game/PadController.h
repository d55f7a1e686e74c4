#pragma once
// Turns the actions of the game's map into GameManager operations: moving and turning run
// in physics steps while their inputs are held, the discrete commands from the performed
// callbacks of the once-per-frame action evaluation.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "gameplay/GameManager.h"
#include "input/game/GameControls.h"

namespace game {

class PadController final : public engine::BehaviourT<PadController> {
public:
    using CallbackContext = GameControls::CallbackContext;

    PadController() = default;
    // A copy makes its own controls and subscriptions.
    PadController(const PadController& other)
        : ComponentT(other), blockMoveDist(other.blockMoveDist), gameoverCanvases(other.gameoverCanvases) {}

    engine::Ref<GameManager> gameManager;
    std::unique_ptr<GameControls> _controls;
    // Distance the held piece moves per physics step while the move axis is not 0.
    float blockMoveDist = 0;
    engine::Vector3 moveDelta;
    // While one of these is shown, "Drop" retries.
    std::vector<engine::Ref<engine::GameObject>> gameoverCanvases;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Drop(const CallbackContext& context);
    void Drag(const CallbackContext& context);
    void Flip(const CallbackContext& context);
    void ToggleEscMenu(const CallbackContext& context);
    void CloseEscMenu(const CallbackContext& context);

    // Moves the held piece sideways just enough that its whole outline, as it is turned
    // and flipped now, lies inside the main camera's view (centred when it is wider).
    // A piece without an outline, or no camera, is left where it is.
    static void KeepInField(engine::GameObject& held);

private:
    // The handlers' subscriptions, held exactly while enabled.
    std::array<engine::InputActionCallbackToken, 5> tokens_{};
    bool subscribed_ = false;
};

}  // namespace game
