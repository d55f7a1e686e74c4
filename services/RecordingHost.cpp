/*
 * Records each call through Note, then answers from maps keyed by method name that the test fills
 * beforehand. Note runs first in the three call methods, so a scripted failure wins over a
 * scripted answer. A second script for the same method replaces the first, and ClearCalls leaves
 * the scripts in place.
 */
#include "services/RecordingHost.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace services {

void RecordingHost::AnswerInt(const std::string& method, int value) {
    ints_[method] = value;
}

void RecordingHost::AnswerString(const std::string& method, std::optional<std::string> value) {
    strings_[method] = std::move(value);
}

void RecordingHost::Fail(const std::string& method, std::string message) {
    failures_[method] = std::move(message);
}

std::vector<std::string> RecordingHost::Methods() const {
    std::vector<std::string> out;
    for (auto& c : calls_) out.push_back(c.method);
    return out;
}

int RecordingHost::CountOf(const std::string& method) const {
    return int(
        std::count_if(calls_.begin(), calls_.end(), [&](const Record& c) { return c.method == method; }));
}

void RecordingHost::Note(Kind kind, const std::string& method, const PlatformArgs& args) {
    // Recorded before the throw, so a failed call still counts in Methods and CountOf.
    calls_.push_back({kind, method, args});
    if (auto it = failures_.find(method); it != failures_.end()) throw engine::Exception(it->second);
}

void RecordingHost::Call(const std::string& method, const PlatformArgs& args) {
    Note(Kind::Void, method, args);
}

int RecordingHost::CallInt(const std::string& method, const PlatformArgs& args) {
    Note(Kind::Int, method, args);
    auto it = ints_.find(method);
    // Integer and string answers are kept apart: a method scripted with AnswerString alone still
    // throws here.
    if (it == ints_.end()) throw engine::Exception("no method " + method + " returning an integer");
    return it->second;
}

std::optional<std::string> RecordingHost::CallString(const std::string& method, const PlatformArgs& args) {
    Note(Kind::String, method, args);
    auto it = strings_.find(method);
    if (it == strings_.end()) throw engine::Exception("no method " + method + " returning a string");
    // A scripted null string is an entry in the map, so it is returned as absent and does not
    // throw.
    return it->second;
}

}  // namespace services
