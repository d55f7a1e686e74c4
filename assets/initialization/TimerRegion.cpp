/*
 * Measures each region against one shared start time that the newest region overwrites, so an
 * outer region reports the time since the latest one opened.
 */
#include "assets/initialization/TimerRegion.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace assets {

std::optional<std::chrono::steady_clock::time_point> TimerRegion::sw;
int32_t TimerRegion::refCount = 0;

TimerRegion::TimerRegion(std::string actionName) : actionName(std::move(actionName)) {
    sw = std::chrono::steady_clock::now();
    ++refCount;
}

TimerRegion::~TimerRegion() {
    double seconds = sw ? std::chrono::duration<double>(std::chrono::steady_clock::now() - *sw).count() : 0.0;
    engine::Log::Info(fmt::format("{0} consume : {1:.3f} s", actionName, seconds));
    // The count before the decrement is compared: 1 means no other region is open.
    if (refCount-- == 1) sw.reset();
}

}  // namespace assets
