/*
 * Turns key objects into bytes and back: one code byte from ZeltObjectType, then a payload whose
 * layout depends on that code. Numbers and four-byte lengths are little-endian, while names and
 * hashes carry a one-byte length. Encode picks the layout by kind and throws when a name does not
 * fit; Decode reads through Reader, whose bounds checks throw, and turns a std::exception into a
 * logged error and an absent key. The two switches mirror each other, so a layout change must be
 * made in both.
 */
#include "assets/database/KeyCodec.h"

#include <fmt/format.h>

#include "assets/database/Utf16.h"
#include "assets/database/ZeltObjectType.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace assets {

namespace {

// Writes the lowest byte first whatever the machine's byte order: 300 (0x12C) becomes 2C 01 00 00,
// which Reader::UInt32 puts together again.
void PutInt32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutUtf16(std::vector<uint8_t>& out, std::string_view utf8) {
    std::u16string units = Utf16::FromUtf8(utf8);
    // The length counts bytes, not code units: "é" is one unit, written as 02 00 00 00 E9 00.
    PutInt32(out, uint32_t(units.size() * 2));
    for (char16_t u : units) {
        out.push_back(uint8_t(u));
        out.push_back(uint8_t(u >> 8));
    }
}

// Both limits come from the reading side: the length is a single byte, and Reader::Ascii would
// turn a non-ASCII byte into '?', so the name would not come back the same.
void PutShortName(std::vector<uint8_t>& out, std::string_view name, const char* what) {
    if (name.size() > 255)
        throw engine::ArgumentException(fmt::format("{} name is longer than 255 bytes: {}", what, name));
    if (!Utf16::IsAscii(name)) throw engine::ArgumentException(fmt::format("{} name is not ASCII: {}", what, name));
    out.push_back(uint8_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// A cursor that refuses to move past the end of the bytes it was given.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::span<const uint8_t> Take(size_t n, const char* what) {
        // Comparing with what is left, instead of computing pos_ + n, cannot overflow, as pos_
        // never exceeds the size.
        if (n > bytes_.size() - pos_)
            throw engine::ArgumentOutOfRangeException(
                fmt::format("Key payload is truncated: {} needs {} bytes, {} left", what, n, bytes_.size() - pos_));
        auto part = bytes_.subspan(pos_, n);
        pos_ += n;
        return part;
    }
    uint8_t Byte(const char* what) { return Take(1, what)[0]; }
    uint32_t UInt32(const char* what) {
        auto b = Take(4, what);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    size_t Length(const char* what) {
        // The field is read as signed, so 0xFFFFFFFF is -1 and refused here rather than treated as
        // a huge size.
        auto n = int32_t(UInt32(what));
        if (n < 0) throw engine::ArgumentOutOfRangeException(fmt::format("Key payload has a negative {} length", what));
        return size_t(n);
    }
    std::string Ascii(size_t n, const char* what) {
        // Take comes before reserve so that a length beyond the payload throws before memory is
        // set aside for it.
        auto b = Take(n, what);
        std::string s;
        s.reserve(n);
        // Bytes outside ASCII have no character; they read as '?' as an ASCII decoder gives them.
        for (uint8_t c : b) s.push_back(c < 0x80 ? char(c) : '?');
        return s;
    }
    std::string ShortName(const char* what) { return Ascii(Byte(what), what); }
    std::string Utf16Text(const char* what) {
        size_t n = Length(what);
        // Each unit takes two bytes, so an odd length would leave half a unit over.
        if (n % 2 != 0)
            throw engine::FormatException(fmt::format("Key payload has an odd UTF-16 length for {}", what));
        auto b = Take(n, what);
        std::u16string units(n / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(b[2 * i] | b[2 * i + 1] << 8);
        return Utf16::ToUtf8(units);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

const engine::TypeInfo& ResolveType(const std::string& module, const std::string& typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName, module);
    // An empty module would match any module in the registry; a key always names one.
    if (!type || module.empty())
        throw engine::KeyNotFoundException(fmt::format("Unknown type {} in module {}", typeName, module));
    return *type;
}

// Reads the code byte and then the fields in the order Encode wrote them; bytes left after the
// last field are not looked at.
KeyObject DecodeOrThrow(std::span<const uint8_t> bytes) {
    if (bytes.empty()) throw engine::ArgumentException("Key bytes are empty");
    Reader r(bytes);
    uint8_t code = r.Byte("code");
    switch (ZeltObjectType(code)) {
        case ZeltObjectType::AsciiString: return KeyObject(r.Ascii(r.Length("text"), "text"));
        case ZeltObjectType::UnicodeString: return KeyObject(r.Utf16Text("text"));
        case ZeltObjectType::UInt16: {
            auto b = r.Take(2, "UInt16");
            return KeyObject(uint16_t(b[0] | b[1] << 8));
        }
        case ZeltObjectType::UInt32: return KeyObject(r.UInt32("UInt32"));
        case ZeltObjectType::Int32: return KeyObject(int32_t(r.UInt32("Int32")));
        case ZeltObjectType::Hash128: {
            std::string text = r.ShortName("hash");
            // Parse also takes uppercase digits, but encoding the key again writes lowercase, so
            // the bytes can differ from those read.
            auto hash = Hash128::Parse(text);
            if (!hash) throw engine::FormatException(fmt::format("Key holds an unparsable 128-bit hash: {}", text));
            return KeyObject(*hash);
        }
        case ZeltObjectType::Type: {
            // Module and type are read in separate statements because C++ leaves the evaluation
            // order of function arguments open, and the module comes first in the bytes.
            std::string module = r.ShortName("module");
            std::string typeName = r.ShortName("type");
            return KeyObject::OfType(ResolveType(module, typeName));
        }
        case ZeltObjectType::JsonObject: {
            std::string module = r.ShortName("module");
            std::string typeName = r.ShortName("type");
            std::string text = r.Utf16Text("JSON");
            const engine::TypeInfo& type = ResolveType(module, typeName);
            // With exceptions turned off, parse reports bad text through a discarded value, so the
            // error can name the type.
            auto value = nlohmann::json::parse(text, nullptr, false);
            if (value.is_discarded())
                throw engine::FormatException(fmt::format("Key holds invalid JSON for {}", typeName));
            return KeyObject::OfRecord(type, std::move(value));
        }
    }
    // Reached for codes that none of the cases handle, since the switch has no default.
    throw engine::FormatException(fmt::format("Unknown key type code {}", code));
}

}  // namespace

std::vector<uint8_t> KeyCodec::Encode(const KeyObject& key) {
    std::vector<uint8_t> out;
    switch (key.GetKind()) {
        case KeyObject::Kind::Text: {
            const std::string& text = *key.Text();
            // ASCII text takes one byte per character; other text goes out as UTF-16, because
            // Reader::Ascii could not give it back.
            if (Utf16::IsAscii(text)) {
                out.push_back(uint8_t(ZeltObjectType::AsciiString));
                PutInt32(out, uint32_t(text.size()));
                out.insert(out.end(), text.begin(), text.end());
            } else {
                out.push_back(uint8_t(ZeltObjectType::UnicodeString));
                PutUtf16(out, text);
            }
            break;
        }
        case KeyObject::Kind::UInt16: {
            uint16_t v = *key.UInt16();
            out = {uint8_t(ZeltObjectType::UInt16), uint8_t(v), uint8_t(v >> 8)};
            break;
        }
        case KeyObject::Kind::UInt32:
            out.push_back(uint8_t(ZeltObjectType::UInt32));
            PutInt32(out, *key.UInt32());
            break;
        case KeyObject::Kind::Int32:
            out.push_back(uint8_t(ZeltObjectType::Int32));
            PutInt32(out, uint32_t(*key.Int32()));
            break;
        case KeyObject::Kind::Hash128: {
            std::string text = key.HashValue()->ToString();
            out.push_back(uint8_t(ZeltObjectType::Hash128));
            out.push_back(uint8_t(text.size()));
            out.insert(out.end(), text.begin(), text.end());
            break;
        }
        case KeyObject::Kind::Type:
            out = EncodeType(key.Type()->Module(), key.Type()->FullName());
            break;
        case KeyObject::Kind::Record:
            out = EncodeRecord(key.AsRecord()->type->Module(), key.AsRecord()->type->FullName(), key.AsRecord()->value);
            break;
        // These kinds have no byte form: the result is empty, which Decode in turn logs as an
        // error and returns as an absent key.
        case KeyObject::Kind::None:
        case KeyObject::Kind::Unsupported: break;
    }
    return out;
}

std::vector<uint8_t> KeyCodec::EncodeType(std::string_view module, std::string_view typeName) {
    std::vector<uint8_t> out{uint8_t(ZeltObjectType::Type)};
    PutShortName(out, module, "Module");
    PutShortName(out, typeName, "Type");
    return out;
}

std::vector<uint8_t> KeyCodec::EncodeRecord(std::string_view module, std::string_view typeName,
                                            const nlohmann::json& value) {
    std::vector<uint8_t> out{uint8_t(ZeltObjectType::JsonObject)};
    PutShortName(out, module, "Module");
    PutShortName(out, typeName, "Type");
    // dump throws nlohmann's type_error if a string in the value is not valid UTF-8.
    PutUtf16(out, value.dump());
    return out;
}

KeyObject KeyCodec::Decode(std::span<const uint8_t> bytes) {
    try {
        return DecodeOrThrow(bytes);
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
        return {};
    }
}

}  // namespace assets
