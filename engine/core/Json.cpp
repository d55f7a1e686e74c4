#include "engine/core/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace engine {

namespace {

// How many bytes from `s[i]` on form one character (`valid`), or else the longest start of
// one that they form, at least one byte: that part is replaced by one U+FFFD, as Unicode
// recommends (a stray continuation byte, an overlong form, a surrogate, above U+10FFFF, a
// sequence cut short).
struct Sequence {
    size_t length;
    bool valid;
};

Sequence SequenceAt(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return {1, true};
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return {1, false};
    }
    for (size_t k = 1; k < n; ++k) {
        if (i + k >= s.size()) return {k, false};
        const unsigned char c = byte(i + k);
        if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return {k, false};
    }
    return {n, true};
}

// A value as a message quotes it: short enough for one line.
std::string Shown(const nlohmann::json& value) {
    std::string text = DumpJson(value);
    if (text.size() > 40) text = ValidUtf8(std::string_view(text).substr(0, 40)) + "...";
    return text;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Sequence seq = SequenceAt(text, i);
        if (seq.valid)
            out.append(text.substr(i, seq.length));
        else
            out.append("\xEF\xBF\xBD");
        i += seq.length;
    }
    return out;
}

int JsonInt(const nlohmann::json& value, int min, int max, std::string_view what) {
    const auto refuse = [&] {
        throw FormatException(
            fmt::format("{} is {}, not a whole number from {} to {}", what, Shown(value), min, max));
    };
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (max < 0 || v > uint64_t(max) || (min > 0 && v < uint64_t(min))) refuse();
        return int(v);
    }
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v < min || v > max) refuse();
        return int(v);
    }
    if (value.is_number_float()) {
        // Compared as doubles first: only a value an int holds may be converted.
        const double v = value.get<double>();
        if (!(v >= double(min) && v <= double(max)) || std::floor(v) != v) refuse();
        return int(v);
    }
    refuse();
    return 0;
}

float JsonFloat(const nlohmann::json& value, std::string_view what) {
    if (!value.is_number()) throw FormatException(fmt::format("{} is {}, not a number", what, Shown(value)));
    const double v = value.get<double>();
    if (!(std::fabs(v) <= double(std::numeric_limits<float>::max())))
        throw FormatException(fmt::format("{} is {}, beyond what a float holds", what, Shown(value)));
    return float(v);
}

}  // namespace engine
