#pragma once
// Keeps the engine's log lines between two `log` commands of the driver.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game::driver {

class LogRecorder {
public:
    // Lines beyond this many since the last Take are dropped (counted), so a long run
    // that never asks for its log keeps a bounded memory.
    static constexpr size_t kMaxKept = 100000;

    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // The lines captured since the last call, oldest first; empties the record.
    std::vector<engine::LogEntry> Take();
    size_t dropped() const { return dropped_; }

    // One line of JSON per entry: {"level": ..., "text": ...}.
    static std::string ToJsonLine(const engine::LogEntry& entry);

private:
    std::vector<engine::LogEntry> entries_;
    size_t dropped_ = 0;
    int token_ = 0;
};

}  // namespace game::driver
