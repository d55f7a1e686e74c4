#pragma once
// The engine's one log. Every layer writes here; tests capture it with LogCapture.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Plain, Warning, Error, Exception };

const char* ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Logs an exception the way the engine reports an uncaught one: its type-less message.
    static void Exception(const std::exception& e);
    static void Write(LogLevel level, std::string_view text);

    // Standard error printing can be silenced (tests, benchmarks); sinks still receive.
    static void SetEchoToStderr(bool echo);
    static bool EchoToStderr();

    // Sinks receive every entry in subscription order. Returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
};

// Collects every log entry written while it lives; silences stderr echo meanwhile.
class LogCapture {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int token_;
    bool previousEcho_;
};

}  // namespace engine
