#pragma once
#include <cstdint>

namespace engine {

// The clock of the current runtime. Inside a physics step, time() and deltaTime() are
// those of the step (fixed time and the fixed delta).
class Time {
public:
    static int64_t frameCount();
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static bool inFixedTimeStep();
};

}  // namespace engine
