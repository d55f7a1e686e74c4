// The replay file: what is written reads back, and every kind of bad file is refused with
// what is wrong (the documented layout is written out by hand here, field by field).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/EngineServices.h"
#include "game/driver/DriverOptions.h"
#include "game/driver/ReplayRun.h"
#include "game/replay/ReplayFile.h"

namespace {

namespace fs = std::filesystem;
using namespace game::replay;

// The fields of a file as the README lays them out, each one settable to a bad value.
struct Raw {
    std::string magic = "MBRP";
    uint8_t version = 2;
    uint32_t seed = 9;
    // A layout of 0xFF stands for none and reads back as an empty optional. Bit 0 of the flags
    // means that the run starts in the game, and bit 2 (value 4) that the screen changes only as
    // recorded.
    uint8_t mode = 0, layout = 0xFF, flags = 1;
    uint32_t width = 540, height = 960;
    float delta = 1.0f / 60.0f;
    std::string language = "ja", build = "1.0.0", fingerprint = "abc";
    uint32_t endFrame = 100;
    std::string prefs = "{}";
    // Bytes() stores this plus one, so 4 is written as the byte 5 and -1 would be 0.
    int topLevel = 4;
    // Negative values go through uint32_t, so -1 is written as four 0xFF bytes.
    int32_t topMs = -1;
    uint8_t headFixed = 0;
    // Kept apart from `events` so that the two can disagree. A case that swaps in a single event
    // must also set this to 1.
    uint32_t count = 2;
    std::string events = Events();
    std::string tail;  // bytes after the events
    bool damaged = false;  // the checksum does not match

    // Two valid events in frame order: a Post of "Drop" with a true Bool at frame 10, and a
    // Pointer at (270, 480) at frame 20. Both kinds exist in format version 1 too, which the
    // version 1 test relies on.
    static std::string Events() {
        std::string out;
        EventWriter w(out);
        w.Begin(10, EventKind::Post);
        w.Str("Drop");
        w.U8(0);
        w.U8(uint8_t(ValueType::Bool));
        w.U8(1);
        w.Begin(20, EventKind::Pointer);
        w.U8(0);
        w.I32(0);
        w.F32(270);
        w.F32(480);
        return out;
    }
    // Lowest byte first, whatever the machine's own order: 540 is 0x21C and becomes 1C 02 00 00.
    static void U32(std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
    }
    static void Text(std::string& out, const std::string& s) {
        // Lengths are stored seven bits to a byte, so one byte is enough up to 127. A longer
        // string here would produce a broken file.
        out.push_back(char(s.size()));  // all short
        out += s;
    }
    // The order of these writes is the file layout; moving one shifts the fields after it.
    std::string Bytes() const {
        std::string out = magic;
        out.push_back(char(version));
        U32(out, seed);
        out.push_back(char(mode));
        out.push_back(char(layout));
        out.push_back(char(flags));
        U32(out, width);
        U32(out, height);
        // The float's bit pattern is written unchanged, so even a NaN reaches the decoder as it
        // is.
        U32(out, std::bit_cast<uint32_t>(delta));
        Text(out, language);
        Text(out, build);
        Text(out, fingerprint);
        U32(out, endFrame);
        Text(out, prefs);
        out.push_back(char(topLevel + 1));
        U32(out, uint32_t(topMs));
        out.push_back(char(headFixed));
        U32(out, count);
        out += events + tail;
        // The checksum covers the bytes written so far, the tail included, and is computed after
        // the edits. A file with a bad field thus still has a matching checksum and is refused for
        // the field itself. Flipping the lowest bit is enough to make it mismatch.
        U32(out, ReplayChecksum(out) ^ (damaged ? 1u : 0u));
        return out;
    }
};

// The writer encodes frame and kind, while the payload is appended unchecked, so a case can use an
// unknown kind or a malformed payload. Frames are absolute, which lets events built separately be
// joined with +.
std::string OneEvent(uint32_t frame, uint8_t kind, const std::string& payload) {
    std::string out;
    EventWriter w(out);
    w.Begin(frame, EventKind(kind));
    return out + payload;
}

TEST(ReplayFileTest, TheHandWrittenLayoutReadsAsWritten) {
    Replay r = DecodeReplay(Raw().Bytes());
    EXPECT_EQ(r.header.seed, 9u);
    EXPECT_EQ(r.header.language, "ja");
    EXPECT_EQ(r.header.width, 540);
    EXPECT_FALSE(r.header.layout.has_value());
    EXPECT_TRUE(r.header.startsInGame);
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.header.storedPreferences, "{}");
    EXPECT_EQ(r.header.topLevel, 4);
    EXPECT_EQ(r.events[0].a, "Drop");
    EXPECT_EQ(r.events[1].x, 270.0f);
    // And the encoder writes exactly that layout.
    EXPECT_EQ(EncodeReplay(r), Raw().Bytes());
}

// A file of the first format version (no screen or gamepad events) reads as it always did.
TEST(ReplayFileTest, AVersionOneFileStillReads) {
    Raw old;
    old.version = 1;
    Replay r = DecodeReplay(old.Bytes());
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].a, "Drop");
    EXPECT_EQ(r.events[1].y, 480.0f);
    // It writes back as it was, version and all.
    EXPECT_EQ(EncodeReplay(r), old.Bytes());
}

// The events of the second version, as the README lays them out.
TEST(ReplayFileTest, ScreenAndGamepadEventsReadAsWritten) {
    Raw raw;
    raw.flags = 1 | 4;  // the screen changed only as recorded
    // The sizes are little-endian: 80 07 is 0x780 = 1920 and 38 04 is 0x438 = 1080. The explicit
    // lengths, 9 and 15, are needed because a string built from a bare literal would stop at the
    // first zero byte.
    raw.events = OneEvent(5, 10, std::string("\x80\x07\x00\x00" "\x38\x04\x00\x00" "\x01", 9)) +
                 OneEvent(6, 11, std::string("\x04" "\x03\x00\x00\x00" "\x05" "leftx" "\x00\x00\x80\xBF", 15));
    Replay r = DecodeReplay(raw.Bytes());
    EXPECT_TRUE(r.header.screenAsRecorded);
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].kind, EventKind::Screen);
    EXPECT_EQ(r.events[0].integer, 1920);
    EXPECT_EQ(r.events[0].height, 1080);
    EXPECT_EQ(r.events[0].sub, 1);
    EXPECT_EQ(r.events[1].kind, EventKind::Gamepad);
    EXPECT_EQ(r.events[1].sub, 4);  // an axis
    EXPECT_EQ(r.events[1].integer, 3);
    EXPECT_EQ(r.events[1].a, "leftx");
    // The bytes 00 00 80 BF are 0xBF800000, the float -1.
    EXPECT_EQ(r.events[1].x, -1.0f);
    EXPECT_EQ(EncodeReplay(r), raw.Bytes());
}

struct BadCase {
    // Also the suffix of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    std::string bytes;
    const char* problem;  // a part of the message
};

std::vector<BadCase> BadCases() {
    // Edits a fresh valid file, so a case differs from a good one just in the fields it sets.
    auto with = [](auto edit) {
        Raw raw;
        edit(raw);
        return raw.Bytes();
    };
    // Cut short by two cases. Seven bytes hold the magic, the version and half of the seed.
    // Dropping the last five removes the checksum and one event byte, so the decoder takes event
    // bytes for the checksum.
    const std::string good = Raw().Bytes();
    return {
        {"Empty", "", "not a replay"},
        {"NotAReplay", "PK\x03\x04 something else", "not a replay"},
        {"HeaderCut", good.substr(0, 7), "ends inside the header"},
        {"Truncated", good.substr(0, good.size() - 5), "checksum does not match"},
        {"Damaged", with([](Raw& r) { r.damaged = true; }), "checksum does not match"},
        {"NewerFormat", with([](Raw& r) { r.version = 9; }), "format version 9"},
        {"HugeEventCount", with([](Raw& r) { r.count = 0xFFFFFFFFu; }), "claims 4294967295 events"},
        {"FewerEventsThanCounted", with([](Raw& r) { r.count = 3; }), "event 3 of 3: the file ends inside"},
        {"UnknownEventKind", with([](Raw& r) { r.events = OneEvent(5, 99, "xyz"); r.count = 1; }),
         "unknown event kind 99"},
        {"FramesOutOfOrder",
         with([](Raw& r) {
             // The literals are split because a hex escape takes in every hex digit after it:
             // "\x01a" would be the single character 0x1A.
             r.events = OneEvent(50, 5, std::string("\x01" "a", 2)) + OneEvent(40, 5, std::string("\x01" "b", 2));
         }),
         "event 2 of 2: its frame 40 comes before the frame 50"},
        {"FramePastTheEnd", with([](Raw& r) { r.events = OneEvent(101, 4, std::string("\x00", 1)); r.count = 1; }),
         "past the end of the replay"},
        {"ZeroScreen", with([](Raw& r) { r.width = 0; }), "no size a screen has"},
        {"AbsurdScreen", with([](Raw& r) { r.height = 1000000; }), "540x1000000"},
        {"AbsurdLength", with([](Raw& r) { r.endFrame = 0xFFFFFFF0u; }), "more than the"},
        {"FrameOfNoTime", with([](Raw& r) { r.delta = 0; }), "a frame lasts"},
        {"NotANumber", with([](Raw& r) { r.delta = std::numeric_limits<float>::quiet_NaN(); }), "not a finite"},
        {"HugeText",
         with([](Raw& r) {
             // Four groups of seven set bits give 2^28 - 1 = 268435455, far more than the bytes
             // left in the file.
             r.events = OneEvent(5, 4, std::string("\xFF\xFF\xFF\x7F", 4));
             r.count = 1;
         }),
         "claims 268435455 bytes"},
        {"UnknownValueType",
         with([](Raw& r) {
             r.events = OneEvent(5, 1, std::string("\x04" "Drop" "\x00" "\x07", 7));
             r.count = 1;
         }),
         "unknown value type 7"},
        {"OverlongNumber",
         with([](Raw& r) {
             // 0x85 0x00 is the frame number 5 spread over two bytes, the second adding nothing;
             // the single byte 05 would do.
             r.events = std::string("\x85\x00\x04\x00", 4);
             r.count = 1;
         }),
         "not written in its shortest form"},
        {"LevelPastTheTop", with([](Raw& r) { r.topLevel = 12; }), "past the top"},
        {"UnknownPointerButton",
         with([](Raw& r) {
             // The button is the byte after one leading byte and twelve zero bytes.
             r.events = OneEvent(5, 9, std::string(1, '\0') + std::string(12, '\0') + "\x07" + std::string(1, '\0'));
             r.count = 1;
         }),
         "unknown pointer button 7"},
        {"UnknownMode", with([](Raw& r) { r.mode = 3; }), "unknown mode 3"},
        {"UnknownFlags", with([](Raw& r) { r.flags = 0x80; }), "unknown start flags"},
        {"ScreenFlagInAVersionOneFile", with([](Raw& r) { r.version = 1; r.flags = 1 | 4; }), "unknown start flags 5"},
        {"BytesAfterTheEvents", with([](Raw& r) { r.tail = "xyz"; }), "3 bytes follow the last event"},
        {"ScreenEventInAVersionOneFile",
         with([](Raw& r) {
             r.version = 1;
             // A well-formed 1024x1024 screen event, so the file's version is the reason for the
             // refusal.
             r.events = OneEvent(5, 10, std::string("\x00\x04\x00\x00" "\x00\x04\x00\x00" "\x00", 9));
             r.count = 1;
         }),
         "unknown event kind 10 in a version 1 file"},
        {"AbsurdScreenEvent",
         with([](Raw& r) {
             // The height bytes 00 00 00 01 are 0x01000000 = 16777216.
             r.events = OneEvent(5, 10, std::string("\x00\x04\x00\x00" "\x00\x00\x00\x01" "\x00", 9));
             r.count = 1;
         }),
         "a screen of 1024x16777216"},
        {"UnknownGamepadEventType",
         with([](Raw& r) {
             // The rest of the event is valid, with the name "a" and the value 1.0, so the type 9
             // is what gets refused.
             r.events = OneEvent(5, 11, std::string("\x09" "\x00\x00\x00\x00" "\x01" "a" "\x00\x00\x80\x3F", 11));
             r.count = 1;
         }),
         "unknown gamepad event type 9"},
        {"GamepadValuePastItsRange",
         with([](Raw& r) {
             // 2.0f
             r.events = OneEvent(5, 11, std::string("\x04" "\x00\x00\x00\x00" "\x05" "leftx" "\x00\x00\x00\x40", 15));
             r.count = 1;
         }),
         "outside -1 to 1"},
    };
}

// GoogleTest finds this through the argument's namespace, so it must stay beside BadCase. Without
// it a failure would print the struct as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadReplayTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadReplayTest, IsRefusedWithWhatIsWrong) {
    try {
        DecodeReplay(GetParam().bytes);
        // Reached when a bad file decodes. FAIL records the failure and returns, so the catch
        // below does not see it.
        FAIL() << "decoded";
    } catch (const ReplayFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().problem), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadReplayTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// From the command line: the file is named, the status is 2, nothing is played.
TEST(ReplayCommandLineTest, ABadFileEndsTheRunWithStatusTwoNamingTheFile) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("replay_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Raw damaged;
    damaged.damaged = true;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is replayed.
    std::ofstream(dir / "damaged.mbr", std::ios::binary) << damaged.Bytes();
    fs::create_directories(dir / "folder.mbr");
    // Larger than any replay may be: refused before a byte is read.
    std::ofstream(dir / "huge.mbr").close();
    // Sets the size without writing the content; the file has to exist first. One byte over the
    // limit is the smallest size that must be refused.
    fs::resize_file(dir / "huge.mbr", kMaxFileBytes + 1);
    const struct {
        const char* file;
        const char* problem;
    } cases[] = {
        {"damaged.mbr", "checksum does not match"},
        {"missing.mbr", "no such file"},
        {"folder.mbr", "not a regular file"},
        {"huge.mbr", "more than a replay may be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine::EngineServices services;
        game::driver::DriverOptions options;
        options.headless = true;
        options.replay = (dir / c.file).string();
        std::ostringstream out, err;
        EXPECT_EQ(game::driver::RunReplayHeadless(options, out, err), 2);
        EXPECT_EQ(out.str(), "");
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the full path of the file.
        EXPECT_EQ(err.str().rfind("melonbowl: replay " + options.replay + ": ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();
    }
    fs::remove_all(dir);
}

}  // namespace
