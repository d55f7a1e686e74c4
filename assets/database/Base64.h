#pragma once
// Standard Base64 (RFC 4648 alphabet, with "=" padding), the text form of encoded keys.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

struct Base64 {
    static std::string Encode(std::span<const uint8_t> bytes);
    // Accepts only canonical padded text (length a multiple of 4, no blanks, padding
    // only at the end); absent for anything else.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace assets
