#pragma once
// A 128-bit hash value. Its canonical text is 32 lowercase hexadecimal digits, the
// high 64 bits first; that text is what keys of this kind carry.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace assets {

class Hash128 {
public:
    constexpr Hash128() = default;
    constexpr Hash128(uint64_t high, uint64_t low) : high_(high), low_(low) {}

    // Exactly 32 hexadecimal digits, either case; absent for anything else.
    static std::optional<Hash128> Parse(std::string_view text);

    std::string ToString() const;
    uint64_t High() const { return high_; }
    uint64_t Low() const { return low_; }

    friend bool operator==(const Hash128&, const Hash128&) = default;
    friend auto operator<=>(const Hash128&, const Hash128&) = default;

private:
    uint64_t high_ = 0;
    uint64_t low_ = 0;
};

}  // namespace assets

template <>
struct std::hash<assets::Hash128> {
    size_t operator()(const assets::Hash128& h) const noexcept {
        return size_t(h.High() ^ (h.Low() * 0x9E3779B97F4A7C15ull));
    }
};
