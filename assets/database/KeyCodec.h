#pragma once
// The byte encoding of keys. The first byte is the ZeltObjectType code; integers are
// little-endian:
//   0 AsciiString    int32 n, then n ASCII bytes
//   1 UnicodeString  int32 n (bytes, twice the UTF-16 units), then n bytes of UTF-16LE
//   2 UInt16         2 bytes        3 UInt32   4 bytes        4 Int32   4 bytes
//   5 Hash128        1 byte n, then n ASCII characters: the hash's 32 hex digits
//   6 Type           1 byte a, then a ASCII characters: the module name;
//                    1 byte b, then b ASCII characters: the type's full name
//   7 JsonObject     module and type name as for code 6, then int32 n, then n bytes of
//                    UTF-16LE JSON text of the record
// Code 6 names a type the same way records name theirs, so a type key resolves through
// the type registry like a record's type does.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/database/KeyObject.h"

namespace assets {

struct KeyCodec {
    // Empty for keys of no encodable kind (absent, unsupported). Throws
    // engine::ArgumentException for a module or type name that is not ASCII or is longer
    // than 255 bytes: its length would not fit its length byte.
    static std::vector<uint8_t> Encode(const KeyObject& key);
    static std::vector<uint8_t> EncodeType(std::string_view module, std::string_view typeName);
    static std::vector<uint8_t> EncodeRecord(std::string_view module, std::string_view typeName,
                                             const nlohmann::json& value);

    // Absent on any failure, after writing the error to the log as an exception entry.
    // Reads nothing beyond the announced lengths; bytes after the payload are ignored.
    static KeyObject Decode(std::span<const uint8_t> bytes);
};

}  // namespace assets
