#pragma once
#include <cstdint>

namespace assets {

// The kind of a key; its value is also the first byte of the key's encoding.
enum class ZeltObjectType : int32_t {
    AsciiString = 0,
    UnicodeString = 1,
    UInt16 = 2,
    UInt32 = 3,
    Int32 = 4,
    Hash128 = 5,
    Type = 6,
    JsonObject = 7,
};

}  // namespace assets
