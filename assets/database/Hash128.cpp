/*
 * Converts a 128-bit hash to and from hexadecimal text, most significant digit first, so
 * ToString's result parses back to an equal value.
 */
#include "assets/database/Hash128.h"

namespace assets {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    uint64_t words[2] = {0, 0};
    for (size_t i = 0; i < 32; ++i) {
        int v = HexValue(text[i]);
        if (v < 0) return std::nullopt;
        // Digits 0 to 15 shift into the high word, 16 to 31 into the low one.
        words[i / 16] = (words[i / 16] << 4) | uint64_t(v);
    }
    return Hash128(words[0], words[1]);
}

std::string Hash128::ToString() const {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        // Nibble 0 is the lowest, so it lands last: at index 15 for high_, 31 for low_.
        out[size_t(15 - i)] = hex[(high_ >> (4 * i)) & 15];
        out[size_t(31 - i)] = hex[(low_ >> (4 * i)) & 15];
    }
    return out;
}

}  // namespace assets
