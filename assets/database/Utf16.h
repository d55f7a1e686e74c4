#pragma once
// Conversion between the UTF-8 text used everywhere and the UTF-16 units that keys,
// type ids and similarity scores are defined over.
#include <string>
#include <string_view>

namespace assets {

struct Utf16 {
    // Malformed UTF-8 sequences become U+FFFD.
    static std::u16string FromUtf8(std::string_view text);
    // Unpaired surrogates become U+FFFD.
    static std::string ToUtf8(std::u16string_view text);
    // True when every unit is below 128, i.e. the text survives an ASCII round trip.
    static bool IsAscii(std::string_view utf8);
};

}  // namespace assets
