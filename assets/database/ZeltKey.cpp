/*
 * Converts a key object to its stored text and back: bytes from KeyCodec, then Base64, with To
 * undoing the two steps in reverse.
 */
#include "assets/database/ZeltKey.h"

#include "assets/database/Base64.h"
#include "assets/database/KeyCodec.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace assets {

ZeltKey ZeltKey::From(const KeyObject& obj) { return ZeltKey(Base64::Encode(KeyCodec::Encode(obj))); }

KeyObject ZeltKey::To() const {
    auto bytes = Base64::Decode(keyString);
    if (!bytes) {
        // Logged, then answered with a default KeyObject that callers must expect.
        engine::Log::Exception(engine::FormatException("Key text is not valid Base64: " + keyString));
        return {};
    }
    return KeyCodec::Decode(*bytes);
}

}  // namespace assets
