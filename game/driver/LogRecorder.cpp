/*
 * Adds a sink to the engine's log for as long as the recorder lives and buffers its entries until
 * taken.
 */
#include "game/driver/LogRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

namespace game::driver {

LogRecorder::LogRecorder() {
    token_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
        if (entries_.size() < kMaxKept)
            entries_.push_back(e);
        else
            ++dropped_;
    });
}

LogRecorder::~LogRecorder() {
    // The sink captured this, so it must go before the entries it writes to.
    engine::Log::RemoveSink(token_);
}

std::vector<engine::LogEntry> LogRecorder::Take() {
    std::vector<engine::LogEntry> out;
    out.swap(entries_);
    return out;
}

std::string LogRecorder::ToJsonLine(const engine::LogEntry& entry) {
    return engine::DumpJson(nlohmann::json{{"level", engine::ToString(entry.level)}, {"text", entry.text}});
}

}  // namespace game::driver
