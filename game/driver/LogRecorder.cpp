#include "game/driver/LogRecorder.h"

#include <nlohmann/json.hpp>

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
    engine::Log::RemoveSink(token_);
}

std::vector<engine::LogEntry> LogRecorder::Take() {
    std::vector<engine::LogEntry> out;
    out.swap(entries_);
    return out;
}

std::string LogRecorder::ToJsonLine(const engine::LogEntry& entry) {
    nlohmann::json j = {{"level", engine::ToString(entry.level)}, {"text", entry.text}};
    // Game texts are UTF-8; a stray invalid byte is replaced instead of ending the run.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace game::driver
