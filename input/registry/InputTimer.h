#pragma once
// The input clock, on the persistent "Tactra" object. At the end of every frame it takes
// the frame number and time and applies the queued posts; in its per-frame update, after
// every other component's, it raises OnUpdateWithFrame and then OnUpdate.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "input/registry/IInputInit.h"

namespace game {

class InputTimer final : public engine::BehaviourT<InputTimer>, public IInputInit {
public:
    static engine::Ref<InputTimer> Instance;

    // The engine's frame number and time at the end of the last completed frame.
    int FrameCount = 0;
    float CurrentTime = 0;

    static inline engine::Event<> OnUpdate;
    static inline engine::Event<int> OnUpdateWithFrame;

    int ExecutionOrder() const override { return engine::kExecutionOrderLast; }
    void Init() override;
    void Awake() override;
    void Update() override;

private:
    engine::Routine Tick();
};

}  // namespace game
