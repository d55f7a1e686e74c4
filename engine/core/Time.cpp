/*
 * Forwards clock queries to the current runtime and answers with a fixed default when there is
 * none, so callers need no check of their own.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

// Expands to a declaration and a return, so it must be a function's whole body; expr may use rt,
// since it is evaluated only when rt is not null.
#define RT_OR(expr, fallback)                 \
    Runtime* rt = Runtime::Current();         \
    return rt ? (expr) : (fallback)

int64_t Time::frameCount() { RT_OR(rt->frameCount(), 0); }
float Time::time() { RT_OR(float(rt->time()), 0.0f); }
float Time::deltaTime() { RT_OR(rt->deltaTime(), 0.0f); }
float Time::unscaledTime() { RT_OR(float(rt->unscaledTime()), 0.0f); }
float Time::unscaledDeltaTime() { RT_OR(rt->unscaledDeltaTime(), 0.0f); }
float Time::realtimeSinceStartup() { RT_OR(float(rt->realtimeSinceStartup()), 0.0f); }
float Time::fixedDeltaTime() { RT_OR(rt->options().fixedDeltaTime, 0.02f); }
float Time::fixedTime() { RT_OR(float(rt->fixedTime()), 0.0f); }
float Time::timeScale() { RT_OR(rt->timeScale(), 1.0f); }
bool Time::inFixedTimeStep() { RT_OR(rt->inFixedTimeStep(), false); }
void Time::SetTimeScale(float scale) {
    if (Runtime* rt = Runtime::Current()) rt->SetTimeScale(scale);
}

#undef RT_OR

}  // namespace engine
