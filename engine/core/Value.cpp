/*
 * Converts a loosely typed value to the type a called operation wants, returning nothing when it
 * does not fit. Text goes through the same conversions, and ParseLoose uses them to pick the
 * narrowest type for a string. A value holding nothing becomes an empty string but no bool or
 * number.
 */
#include "engine/core/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace engine {

std::optional<bool> Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    if (auto* i = std::get_if<int>(&v_)) return *i != 0;
    // Text must be one of these four spellings: the int 1 is true, but the text "1" does not
    // convert.
    if (auto* s = std::get_if<std::string>(&v_)) {
        if (*s == "true" || *s == "True") return true;
        if (*s == "false" || *s == "False") return false;
    }
    return std::nullopt;
}

std::optional<int> Value::AsInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    if (auto* f = std::get_if<float>(&v_)) {
        // Only whole numbers an int holds: converting any other is undefined.
        if (std::floor(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f) return int(*f);
        return std::nullopt;
    }
    if (auto* s = std::get_if<std::string>(&v_)) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old error would
        // spoil the test below.
        errno = 0;
        long v = std::strtol(s->c_str(), &end, 10);
        // Stopping short of the terminator rejects "12px". Empty text stops on the terminator too,
        // so it needs its own test.
        if (!s->empty() && end && *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX) return int(v);
    }
    return std::nullopt;
}

std::optional<float> Value::AsFloat() const {
    if (auto* f = std::get_if<float>(&v_)) return *f;
    if (auto* i = std::get_if<int>(&v_)) return float(*i);
    if (auto* s = std::get_if<std::string>(&v_)) {
        char* end = nullptr;
        float v = std::strtof(s->c_str(), &end);
        if (!s->empty() && end && *end == '\0') return v;
    }
    return std::nullopt;
}

std::string Value::AsString() const {
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, v_);
}

Value Value::ParseLoose(const std::string& text) {
    Value asText(text);
    if (auto i = asText.AsInt()) return Value(*i);
    // The int attempt comes first, as "3" would also parse as a float. "3.5" and the too large
    // "3000000000" become floats; "inf" and "nan" parse as well but stay text.
    if (auto f = asText.AsFloat(); f && std::isfinite(*f)) return Value(*f);
    return asText;
}

}  // namespace engine
