/*
 * Drives the input clock: a coroutine closes each frame by taking its number and applying the
 * posts, and Update announces that stored number in the next frame.
 */
#include "input/registry/InputTimer.h"

#include "engine/core/Time.h"
#include "input/registry/InputCtrl.h"

namespace game {

engine::Ref<InputTimer> InputTimer::Instance;

void InputTimer::Init() {
    Instance = this;
}

void InputTimer::Awake() {
    StartCoroutine(Tick());
}

void InputTimer::Update() {
    // After frame 10 has ended, the update in frame 11 still passes 10.
    OnUpdateWithFrame.Invoke(FrameCount);
    OnUpdate.Invoke();
}

engine::Routine InputTimer::Tick() {
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        FrameCount = int(engine::Time::frameCount());
        CurrentTime = engine::Time::time();
        InputCtrl::ApplyPending(FrameCount);
    }
}

}  // namespace game
