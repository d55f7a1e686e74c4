/*
 * Sends each log line to stderr and to registered sinks, with the echo flag and the sink list kept
 * in the current engine services. The level helpers and Exception all end in Write, the one place
 * where entries are delivered. LogCapture is a scoped sink: it registers itself on construction,
 * collects entries, and undoes its changes on destruction.
 */
#include "engine/core/Log.h"

#include "engine/core/EngineServices.h"

#include <cstdio>
#include <utility>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {

struct LogState {
    bool echo = true;
    int nextToken = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() { return EngineServices::Current().Get<LogState>(); }

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Plain: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "log";
}

void Log::Info(std::string_view text) { Write(LogLevel::Plain, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

// Engine exceptions are written as type name, colon and message; others give only what().
void Log::Exception(const std::exception& e) {
    if (auto* ours = dynamic_cast<const engine::Exception*>(&e)) {
        Write(LogLevel::Exception, ours->TypeName() + ": " + ours->Message());
    } else {
        Write(LogLevel::Exception, e.what());
    }
}

void Log::Write(LogLevel level, std::string_view text) {
    // TryCurrent is used here rather than State() because logging must also work without services;
    // no sinks exist in that case.
    EngineServices* services = EngineServices::TryCurrent();
    if (!services) {
        // Before the engine is set up (or after it ends) a line still reaches the terminal.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
        return;
    }
    LogState& s = services->Get<LogState>();
    LogEntry entry{level, std::string(text)};
    if (s.echo) {
        std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.text.c_str());
    }
    // Copy: a sink may add or remove sinks while being called.
    auto sinks = s.sinks;
    // Because this walks the copy, a sink removed by an earlier one still gets this entry, and a
    // sink added now first sees the next entry.
    for (auto& [token, sink] : sinks) sink(entry);
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
bool Log::EchoToStderr() { return State().echo; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Tokens count up from 1 and are not reused within one LogState, so removing an old token
    // cannot hit a newer sink.
    int token = s.nextToken++;
    s.sinks.emplace_back(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [token](const auto& p) { return p.first == token; });
}

// The echo setting is read before it is changed. With silence false it is left as it was, not
// turned on.
LogCapture::LogCapture(bool silence) : previousEcho_(Log::EchoToStderr()) {
    // The sink holds a pointer to this capture, so the object must stay at its address until the
    // destructor removes the sink.
    token_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
    if (silence) Log::SetEchoToStderr(false);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(token_);
    // Nested captures must end in reverse order, or an outer one's saved setting is overwritten by
    // an inner one's.
    Log::SetEchoToStderr(previousEcho_);
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.text);
    return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    // Matches the whole text, not a part of it.
    for (const auto& e : entries_)
        if (e.text == text) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text == text) return true;
    return false;
}

}  // namespace engine
