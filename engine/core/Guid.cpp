/*
 * Makes, parses, prints and hashes 16-byte ids. Bytes are stored in the order the text shows them,
 * so Parse and ToString mirror each other without byte swapping. Parse refuses braces, so text
 * that may carry them must pass through StripBraces first.
 */
#include "engine/core/Guid.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Hash.h"

#include <random>

namespace engine {

Guid Guid::NewGuid() {
    // GUIDs must differ between runs even when the game's random source is seeded.
    struct Generator {
        std::mt19937_64 gen = Seeded();
        static std::mt19937_64 Seeded() {
            std::random_device device;
            // Two 32-bit draws fill the 64-bit seed; the cast comes first because shifting a
            // 32-bit value by 32 is undefined.
            return std::mt19937_64(((uint64_t)device() << 32) ^ device());
        }
    };
    std::mt19937_64& gen = EngineServices::Current().Get<Generator>().gen;
    std::array<uint8_t, 16> b{};
    uint64_t hi = gen(), lo = gen();
    for (int i = 0; i < 8; ++i) {
        b[i] = uint8_t(hi >> (8 * i));
        b[8 + i] = uint8_t(lo >> (8 * i));
    }
    b[6] = uint8_t((b[6] & 0x0F) | 0x40);  // version 4
    // Keeps the low six bits and sets the top two to 10, so 0xFF becomes 0xBF and the fourth group
    // starts with 8, 9, a or b.
    b[8] = uint8_t((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(b);
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Guid::StripBraces(std::string_view text) {
    // The size test keeps front() and back() off empty text; "{}" yields empty text, which Parse
    // refuses.
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') return text.substr(1, text.size() - 2);
    return text;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    std::string digits;
    if (text.size() == 36) {
        for (size_t i = 0; i < text.size(); ++i) {
            bool dashPos = i == 8 || i == 13 || i == 18 || i == 23;
            // Refuses a missing dash as well as a misplaced one, so exactly 32 characters remain
            // for the pairwise reads below.
            if (dashPos != (text[i] == '-')) return std::nullopt;
            if (!dashPos) digits.push_back(text[i]);
        }
    } else if (text.size() == 32) {
        digits = std::string(text);
    } else {
        return std::nullopt;
    }
    std::array<uint8_t, 16> b{};
    for (int i = 0; i < 16; ++i) {
        int h = HexValue(digits[2 * i]), l = HexValue(digits[2 * i + 1]);
        if (h < 0 || l < 0) return std::nullopt;
        b[i] = uint8_t(h * 16 + l);
    }
    return Guid(b);
}

std::string Guid::ToString(char format) const {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes precede bytes 4, 6, 8 and 10, giving 8-4-4-4-12 digits; a format other than 'D'
        // gets none.
        if (format == 'D' && (i == 4 || i == 6 || i == 8 || i == 10)) out.push_back('-');
        out.push_back(hex[bytes_[i] >> 4]);
        out.push_back(hex[bytes_[i] & 15]);
    }
    return out;
}

bool Guid::IsEmpty() const {
    for (auto v : bytes_)
        if (v) return false;
    return true;
}

}  // namespace engine

size_t std::hash<engine::Guid>::operator()(const engine::Guid& g) const noexcept {
    const auto& bytes = g.Bytes();
    return size_t(engine::Fnv1a64(bytes.data(), bytes.size()));
}
