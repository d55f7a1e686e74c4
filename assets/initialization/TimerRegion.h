#pragma once
// A timing scope: opening it restarts the shared stopwatch, closing it logs how long the
// named action took ("<name> consume : <seconds, 3 decimals> s").
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace assets {

class TimerRegion {
public:
    explicit TimerRegion(std::string actionName);
    ~TimerRegion();
    TimerRegion(const TimerRegion&) = delete;
    TimerRegion& operator=(const TimerRegion&) = delete;

    // Shared by every open region; dropped when the last one closes.
    static std::optional<std::chrono::steady_clock::time_point> sw;
    static int32_t refCount;

private:
    std::string actionName;
};

}  // namespace assets
