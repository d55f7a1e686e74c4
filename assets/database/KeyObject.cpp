/*
 * Answers what runtime type a key has, how it prints and how it hashes, each by switching on the
 * kind. The kind is the index of the alternative held by the variant, so the typed read of the
 * matching case cannot be null and is dereferenced unchecked. An enumerator added or moved without
 * the same change to the variant would break that.
 */
#include "assets/database/KeyObject.h"

namespace assets {

const engine::TypeInfo* KeyObject::ValueType() const {
    switch (GetKind()) {
        case Kind::None: return nullptr;
        case Kind::Text: return &engine::TypeOf<std::string>();
        case Kind::UInt16: return &engine::TypeOf<uint16_t>();
        case Kind::UInt32: return &engine::TypeOf<uint32_t>();
        case Kind::Int32: return &engine::TypeOf<int32_t>();
        case Kind::Hash128: return &engine::TypeOf<assets::Hash128>();
        case Kind::Type: return &engine::TypeOf<engine::TypeInfo>();
        case Kind::Record: return AsRecord()->type;
        case Kind::Unsupported: return AsUnsupported()->type;
    }
    // Reached only by a kind outside the enumeration.
    return nullptr;
}

std::string KeyObject::ToString() const {
    switch (GetKind()) {
        case Kind::None: return "";
        case Kind::Text: return *Text();
        case Kind::UInt16: return std::to_string(*UInt16());
        case Kind::UInt32: return std::to_string(*UInt32());
        case Kind::Int32: return std::to_string(*Int32());
        case Kind::Hash128: return HashValue()->ToString();
        case Kind::Type: return Type() ? Type()->FullName() : "";
        case Kind::Record: return AsRecord()->value.dump();
        case Kind::Unsupported: return AsUnsupported()->text;
    }
    return "";
}

size_t KeyObject::Hash() const {
    size_t kind = size_t(GetKind());
    size_t h = 0;
    switch (GetKind()) {
        case Kind::None: return 0;
        case Kind::Text: h = std::hash<std::string>{}(*Text()); break;
        case Kind::UInt16: h = std::hash<uint16_t>{}(*UInt16()); break;
        case Kind::UInt32: h = std::hash<uint32_t>{}(*UInt32()); break;
        case Kind::Int32: h = std::hash<int32_t>{}(*Int32()); break;
        case Kind::Hash128: h = std::hash<assets::Hash128>{}(*HashValue()); break;
        case Kind::Type: h = std::hash<const void*>{}(Type()); break;
        case Kind::Record:
            // The shift makes the two parts play different roles, so equal hashes of type and text
            // do not cancel to zero under the XOR.
            h = std::hash<const void*>{}(AsRecord()->type) ^ (std::hash<std::string>{}(AsRecord()->value.dump()) << 1);
            break;
        case Kind::Unsupported:
            h = std::hash<const void*>{}(AsUnsupported()->type) ^ (std::hash<std::string>{}(AsUnsupported()->text) << 1);
            break;
    }
    // Mixes the kind in because equal numbers of different widths may share a standard hash: the
    // UInt16 5 (kind 2) and the Int32 5 (kind 4) are unequal keys and get different masks here.
    return h ^ (kind * 0x9E3779B97F4A7C15ull);
}

}  // namespace assets
