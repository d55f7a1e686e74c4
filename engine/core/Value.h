#pragma once
// A loosely typed argument for calls by name (host messages, animation events, delayed
// calls, scripted driver commands).
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Value {
public:
    using Storage = std::variant<std::monostate, bool, int, float, std::string>;

    Value() = default;
    Value(bool v) : v_(v) {}                       // NOLINT
    Value(int v) : v_(v) {}                        // NOLINT
    Value(float v) : v_(v) {}                      // NOLINT
    Value(double v) : v_(float(v)) {}              // NOLINT
    Value(std::string v) : v_(std::move(v)) {}     // NOLINT
    Value(const char* v) : v_(std::string(v)) {}   // NOLINT

    bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& storage() const { return v_; }

    // Conversions for a parameter of the called operation; absent when it does not fit.
    std::optional<bool> AsBool() const;
    std::optional<int> AsInt() const;
    std::optional<float> AsFloat() const;
    std::string AsString() const;

    // Parses text as an int or float when it is one, else keeps the text.
    static Value ParseLoose(const std::string& text);

private:
    Storage v_;
};

}  // namespace engine
