#pragma once
// A host for tests: records every call in order and answers from a script. A method
// without a scripted answer succeeds when it returns nothing and fails (as a missing
// method does) when a result is asked of it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/HostActivity.h"

namespace services {

class RecordingHost final : public HostActivity {
public:
    enum class Kind { Void, Int, String };
    struct Record {
        Kind kind;
        std::string method;
        PlatformArgs args;
    };

    void AnswerInt(const std::string& method, int value);
    // Absent answers a null string.
    void AnswerString(const std::string& method, std::optional<std::string> value);
    // Every later call of `method` throws engine::Exception with `message`.
    void Fail(const std::string& method, std::string message);

    const std::vector<Record>& Calls() const { return calls_; }
    // Names of the called methods, in order.
    std::vector<std::string> Methods() const;
    int CountOf(const std::string& method) const;
    void ClearCalls() { calls_.clear(); }

    void Call(const std::string& method, const PlatformArgs& args) override;
    int CallInt(const std::string& method, const PlatformArgs& args) override;
    std::optional<std::string> CallString(const std::string& method, const PlatformArgs& args) override;

private:
    void Note(Kind kind, const std::string& method, const PlatformArgs& args);

    std::vector<Record> calls_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::optional<std::string>> strings_;
    std::map<std::string, std::string> failures_;
};

}  // namespace services
