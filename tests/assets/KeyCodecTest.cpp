/*
 * Checks the text form of keys from the bottom up: Base64, FNV-1a, UTF-16 conversion, the bytes of
 * each supported kind of key, and the similarity score of Match. KeyCodec::Encode turns a
 * KeyObject into bytes, whose Base64 is the keyString of a ZeltKey; To goes the way back. Exact
 * bytes are pinned, so a change of layout fails here. Bad input decodes to an absent key with one
 * logged exception entry, while names that do not fit make the encoder throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/database/Base64.h"
#include "assets/database/Fnv1a.h"
#include "assets/database/KeyCodec.h"
#include "assets/database/Utf16.h"
#include "assets/database/ZeltExtensions.h"
#include "assets/database/ZeltKey.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace {

using assets::Base64;
using assets::Hash128;
using assets::KeyCodec;
using assets::KeyObject;
using assets::ZeltKey;
using Bytes = std::vector<uint8_t>;

struct RecordKey {
    std::string name;
    int level = 0;
    friend bool operator==(const RecordKey&, const RecordKey&) = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RecordKey, name, level)

const engine::TypeInfo& RecordKeyType() {
    // Registered once, on the first call. Tests that encode or decode a RecordKey call this first,
    // since decoding finds the type by its module and type name.
    static const engine::TypeInfo& t = engine::TypeRegistry::Register<RecordKey>("Tests.RecordKey", "AssetsTests");
    return t;
}

Bytes FromText(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(KeyCodecTest, Base64MatchesRfc4648Vectors) {
    // Lengths 0 to 6 cover each padding: 1 and 4 bytes end in "==", 2 and 5 in "=", and 0, 3 and 6
    // in none.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(FromText(plain)), encoded) << plain;
        auto back = Base64::Decode(encoded);
        ASSERT_TRUE(back) << encoded;
        EXPECT_EQ(*back, FromText(plain)) << encoded;
    }
    // FB FF splits into the six-bit groups 62, 63 and 60, so both '+' and '/' appear.
    EXPECT_EQ(Base64::Encode(Bytes{0xFB, 0xFF}), "+/8=");
}

TEST(KeyCodecTest, Base64RefusesNonCanonicalText) {
    // "Zh==" differs from "Zg==" only in low bits that belong to no byte; accepting it would give
    // "f" two texts. The others have missing or misplaced padding, a foreign character, a leading
    // space, or text after the padding.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zh==", "Zm=v", " Zg==", "Zg==Zg=="})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(KeyCodecTest, Fnv1aOverUtf16Units) {
    // Empty text leaves the FNV offset basis unchanged.
    EXPECT_EQ(assets::Fnv1a::Hash32(u""), 2166136261u);
    // Known 32-bit FNV-1a values of ASCII texts (each unit below 256 hashes like its byte).
    EXPECT_EQ(assets::Fnv1a::Hash32(u"a"), 0xE40C292Cu);
    EXPECT_EQ(assets::Fnv1a::Hash32(u"foobar"), 0xBF9CF968u);
    // A unit above 255 is XORed in whole, not byte by byte.
    uint32_t whole = (2166136261u ^ 0x4E2Du) * 16777619u;
    EXPECT_EQ(assets::Fnv1a::Hash32(u"\u4E2D"), whole);
}

TEST(KeyCodecTest, ByteExamples) {
    // The first byte tells the kind. Numbers follow low byte first, and text follows a four-byte
    // length: "abc" is code 0, length 3, then its letters.
    EXPECT_EQ(KeyCodec::Encode(KeyObject("abc")), (Bytes{0x00, 0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63}));
    EXPECT_EQ(KeyCodec::Encode(KeyObject(int32_t(7))), (Bytes{0x04, 0x07, 0x00, 0x00, 0x00}));
    EXPECT_EQ(KeyCodec::Encode(KeyObject(uint16_t(0x0102))), (Bytes{0x02, 0x02, 0x01}));
    EXPECT_EQ(KeyCodec::Encode(KeyObject(uint32_t(0x01020304))), (Bytes{0x03, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(KeyCodec::Encode(KeyObject(int32_t(-2))), (Bytes{0x04, 0xFE, 0xFF, 0xFF, 0xFF}));
    // U+00E9 is not ASCII, so the text takes code 1 and UTF-16. The length counts bytes, not
    // units: one unit gives 2.
    EXPECT_EQ(KeyCodec::Encode(KeyObject("\xC3\xA9")), (Bytes{0x01, 0x02, 0x00, 0x00, 0x00, 0xE9, 0x00}));
    EXPECT_EQ(ZeltKey::From(KeyObject("abc")).keyString, Base64::Encode(Bytes{0, 3, 0, 0, 0, 'a', 'b', 'c'}));

    Bytes hash = KeyCodec::Encode(KeyObject(Hash128(0x0123456789abcdefull, 0xfedcba9876543210ull)));
    // Code, a one-byte length, then the hash as 32 hexadecimal characters rather than 16 raw
    // bytes.
    ASSERT_EQ(hash.size(), 2u + 32u);
    EXPECT_EQ(hash[0], 5);
    EXPECT_EQ(hash[1], 32);
    EXPECT_EQ(std::string(hash.begin() + 2, hash.end()), "0123456789abcdeffedcba9876543210");

    RecordKeyType();
    Bytes rec = KeyCodec::Encode(KeyObject::FromRecord(RecordKey{"x", 1}));
    // Code 7, then the module and the type name, each behind a one-byte length: 11 for
    // "AssetsTests", 15 for "Tests.RecordKey".
    Bytes head{7, 11};
    head.insert(head.end(), {'A', 's', 's', 'e', 't', 's', 'T', 'e', 's', 't', 's', 15});
    for (char c : std::string("Tests.RecordKey")) head.push_back(uint8_t(c));
    ASSERT_GT(rec.size(), head.size() + 4);
    EXPECT_EQ(Bytes(rec.begin(), rec.begin() + long(head.size())), head);
    std::string json = R"({"level":1,"name":"x"})";
    // The JSON is stored as UTF-16 with its fields sorted by name, so these 22 characters take 44
    // bytes. Only the lowest of the four length bytes is compared, which is enough below 256.
    EXPECT_EQ(rec[head.size()], json.size() * 2);
    EXPECT_EQ(rec.size(), head.size() + 4 + json.size() * 2);
}

TEST(KeyCodecTest, EveryKindRoundTripsThroughTheKeyText) {
    RecordKeyType();
    const KeyObject keys[] = {
        KeyObject(""),
        KeyObject("MainLocaleTable"),
        KeyObject("Zh-\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8D\x89"),  // CJK and a surrogate pair
        KeyObject(uint16_t(0)),
        KeyObject(uint16_t(65535)),
        KeyObject(uint32_t(4294967295u)),
        KeyObject(int32_t(INT32_MIN)),
        KeyObject(int32_t(5)),
        KeyObject(Hash128(1, 2)),
        KeyObject::OfType(RecordKeyType()),
        KeyObject::FromRecord(RecordKey{"\xC3\xA9t\xC3\xA9", 9}),
        KeyObject("\x7F"),      // the last ASCII character
        KeyObject("\xC2\x80"),  // U+0080, the first above it
    };
    engine::LogCapture log;
    for (const KeyObject& k : keys) {
        ZeltKey key = ZeltKey::From(k);
        EXPECT_FALSE(key.keyString.empty()) << k.ToString();
        EXPECT_EQ(key.To(), k) << k.ToString();
    }
    // Decoding reports failures in the log instead of throwing, so an empty log shows that none
    // happened.
    EXPECT_TRUE(log.Entries().empty());
    // Index 10 is the record; a key inserted before it shifts this.
    EXPECT_EQ(ZeltKey::From(keys[10]).To().RecordAs<RecordKey>(), (RecordKey{"\xC3\xA9t\xC3\xA9", 9}));
}

TEST(KeyCodecTest, TextTakesTheUnicodeCodeOnlyAboveAscii) {
    EXPECT_EQ(KeyCodec::Encode(KeyObject("\x7F"))[0], 0);
    EXPECT_EQ(KeyCodec::Encode(KeyObject("\xC2\x80"))[0], 1);
    Bytes bytes = KeyCodec::Encode(KeyObject("a\xE4\xB8\xAD"));
    // One character above ASCII switches the whole text: "a" also takes two bytes, 61 00, and the
    // length is 4.
    EXPECT_EQ(bytes, (Bytes{0x01, 0x04, 0x00, 0x00, 0x00, 0x61, 0x00, 0x2D, 0x4E}));
    EXPECT_EQ(*KeyCodec::Decode(bytes).Text(), "a\xE4\xB8\xAD");
}

TEST(KeyCodecTest, KeysCompareByKindAndValue) {
    // Four kinds that all read as 5. The kind is part of the key, so each equals only itself, as
    // an object and as key text.
    const KeyObject five[] = {KeyObject(int32_t(5)), KeyObject(uint16_t(5)), KeyObject(uint32_t(5)), KeyObject("5")};
    for (size_t i = 0; i < std::size(five); ++i) {
        for (size_t j = 0; j < std::size(five); ++j) {
            EXPECT_EQ(five[i] == five[j], i == j) << i << " " << j;
            EXPECT_EQ(ZeltKey::From(five[i]) == ZeltKey::From(five[j]), i == j) << i << " " << j;
        }
    }
    EXPECT_EQ(KeyObject("5").Hash(), KeyObject(std::string("5")).Hash());
    EXPECT_EQ(ZeltKey().Hash(), 0u);
}

TEST(KeyCodecTest, UnsupportedKindsGiveAnEmptyKeyThatDecodesToAbsent) {
    const KeyObject unsupported[] = {KeyObject(int64_t(5)), KeyObject(uint8_t(5)), KeyObject(int16_t(5)),
                                     KeyObject(true), KeyObject(2.5), KeyObject()};
    for (const KeyObject& k : unsupported) {
        ZeltKey key = ZeltKey::From(k);
        EXPECT_EQ(key.keyString, "");
        // Opened after From, so the one entry counted comes from decoding the empty text.
        engine::LogCapture log;
        EXPECT_TRUE(key.To().IsAbsent());
        EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 1u);
    }
    EXPECT_FALSE(KeyObject(int64_t(5)) == KeyObject(int32_t(5)));
}

TEST(KeyCodecTest, BadBytesDecodeToAbsentWithAnExceptionEntry) {
    RecordKeyType();
    Bytes record = KeyCodec::EncodeRecord("AssetsTests", "Tests.RecordKey", {{"name", "x"}, {"level", 1}});
    // Lengths are read low byte first: FF FF FF FF is -1, and FE FF FF 7F is 2147483646, which is
    // even and so passes as whole units but runs far past the seven bytes given.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown code", {8, 0, 0, 0, 0}},
        {"text cut in its length", {0, 3, 0}},
        {"text shorter than announced", {0, 4, 0, 0, 0, 'a', 'b', 'c'}},
        {"negative text length", {0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge unicode length", {1, 0xFE, 0xFF, 0xFF, 0x7F, 'a', 0}},
        {"odd unicode length", {1, 3, 0, 0, 0, 'a', 0, 'b'}},
        {"uint16 cut", {2, 1}},
        {"uint32 cut", {3, 1, 2, 3}},
        {"int32 cut", {4}},
        {"hash shorter than announced", {5, 32, '0', '1'}},
        {"hash not hexadecimal", {5, 3, 'x', 'y', 'z'}},
        {"type of unknown module", KeyCodec::EncodeType("NoSuchModule", "Tests.RecordKey")},
        {"unknown type", KeyCodec::EncodeType("AssetsTests", "Tests.NoSuchType")},
        {"type with empty module", KeyCodec::EncodeType("", "Tests.RecordKey")},
        {"record of unknown type", KeyCodec::EncodeRecord("AssetsTests", "Tests.Nope", 1)},
        {"record cut in its JSON", Bytes(record.begin(), record.end() - 1)},
        {"record cut in its names", Bytes(record.begin(), record.begin() + 5)},
        {"record with bad JSON", [] {
             // The value is written as "ab" with its quotes. Overwriting the closing quote's two
             // bytes with '{' leaves an unterminated string of unchanged length, so the lengths
             // still fit and only the JSON parser can refuse it.
             Bytes b = KeyCodec::EncodeRecord("AssetsTests", "Tests.RecordKey", "ab");
             b.back() = 0;
             b[b.size() - 2] = '{';
             return b;
         }()},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_TRUE(KeyCodec::Decode(c.bytes).IsAbsent()) << c.what;
        EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 1u) << c.what;
    }
    engine::LogCapture log;
    EXPECT_TRUE(ZeltKey("not base64!").To().IsAbsent());
    EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 1u);
}

TEST(KeyCodecTest, BytesAfterThePayloadAreIgnored) {
    // Length 1 ends the text after 'a' and leaves "bc" unread; the numbers take their fixed width
    // and ignore the rest.
    EXPECT_EQ(KeyCodec::Decode(Bytes{0, 1, 0, 0, 0, 'a', 'b', 'c'}), KeyObject("a"));
    EXPECT_EQ(KeyCodec::Decode(Bytes{2, 5, 0, 9, 9}), KeyObject(uint16_t(5)));
    EXPECT_EQ(KeyCodec::Decode(Bytes{4, 5, 0, 0, 0, 0xFF}), KeyObject(int32_t(5)));
}

TEST(KeyCodecTest, NonAsciiBytesInAsciiTextReadAsQuestionMarks) {
    // 0x7F is the last byte kept as it is; from 0x80 up a byte becomes '?' and the decoding still
    // succeeds.
    const std::pair<uint8_t, const char*> cases[] = {{0x7F, "a\x7F"}, {0x80, "a?"}, {0xE9, "a?"}, {0xFF, "a?"}};
    for (auto [byte, expected] : cases)
        EXPECT_EQ(KeyCodec::Decode(Bytes{0, 2, 0, 0, 0, 'a', byte}), KeyObject(expected)) << int(byte);
}

TEST(KeyCodecTest, NamesThatDoNotFitTheirLengthByteAreRefused) {
    // One byte holds at most 255, so a 256-character name has no valid length. The last case is
    // short but not ASCII, which is refused too.
    EXPECT_NO_THROW(KeyCodec::EncodeType(std::string(255, 'm'), "T"));
    EXPECT_THROW(KeyCodec::EncodeType(std::string(256, 'm'), "T"), engine::ArgumentException);
    EXPECT_THROW(KeyCodec::EncodeRecord("M", std::string(256, 't'), 1), engine::ArgumentException);
    EXPECT_THROW(KeyCodec::EncodeRecord("M\xC3\xA9", "T", 1), engine::ArgumentException);
}

TEST(KeyCodecTest, Utf16ConversionReplacesMalformedInput) {
    EXPECT_EQ(assets::Utf16::FromUtf8("\xF0\x9F\x8D\x89"), u"\U0001F349");
    // The literal is split because a hex escape takes in every hex digit after it, and 'b' is one.
    EXPECT_EQ(assets::Utf16::FromUtf8("a\xFF" "b"), u"a\uFFFD" "b");
    EXPECT_EQ(assets::Utf16::FromUtf8("\x7F\x80"), u"\x7F\uFFFD");  // a lone continuation byte
    // A cut sequence is replaced byte by byte: two bytes give two U+FFFD, not one.
    EXPECT_EQ(assets::Utf16::FromUtf8("\xE4\xB8"), u"\uFFFD\uFFFD");
    EXPECT_EQ(assets::Utf16::FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
    // A lone high surrogate has no UTF-8 form, so it becomes U+FFFD, written EF BF BD.
    EXPECT_EQ(assets::Utf16::ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(KeyCodecTest, MatchScoresSimilarity) {
    // Having nothing in common scores 1, not 0, and "abc" against itself scores 4. "bb" against
    // "b" gives 3, so the single "b" counts for both.
    EXPECT_EQ(assets::ZeltExtensions::Match("bb", "b"), 3);
    EXPECT_EQ(assets::ZeltExtensions::Match("", "anything"), 1);
    EXPECT_EQ(assets::ZeltExtensions::Match("abc", ""), 1);
    EXPECT_EQ(assets::ZeltExtensions::Match("abc", "abc"), 4);
    EXPECT_EQ(assets::ZeltExtensions::Match("abc", "xyz"), 1);
    // Units, not bytes: one CJK character is one unit.
    EXPECT_EQ(assets::ZeltExtensions::Match("\xE4\xB8\xAD", "\xE4\xB8\xAD"), 2);
}

}  // namespace
