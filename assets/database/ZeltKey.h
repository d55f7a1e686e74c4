#pragma once
// A database key as stored: the Base64 text of the key's byte encoding.
#include <cstddef>
#include <string>

#include "assets/database/KeyObject.h"

namespace assets {

class ZeltKey {
public:
    std::string keyString;

    ZeltKey() = default;
    explicit ZeltKey(std::string text) : keyString(std::move(text)) {}

    // Only the database builder encodes keys; the game only decodes them.
    static ZeltKey From(const KeyObject& obj);
    // Absent when the text is not Base64 or the bytes do not decode; the error is logged.
    KeyObject To() const;

    friend bool operator==(const ZeltKey& a, const ZeltKey& b) { return a.keyString == b.keyString; }
    // An absent (empty) key text hashes to 0.
    size_t Hash() const { return keyString.empty() ? 0 : std::hash<std::string>{}(keyString); }
};

}  // namespace assets

template <>
struct std::hash<assets::ZeltKey> {
    size_t operator()(const assets::ZeltKey& k) const noexcept { return k.Hash(); }
};
