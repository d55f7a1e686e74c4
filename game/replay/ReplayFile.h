#pragma once
// A recorded game: a small versioned header (what the game was started with and which build
// played it), then every input that reached the game, each with the frame it arrived in.
// The byte layout is described in the README ("Replays"). Files are outside input: decoding
// checks every count and size against what is left of the bytes, so a hostile file costs no
// more memory than its own size and never more than kMaxFileBytes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game::replay {

// What is wrong with a replay's bytes, in words for the player ("the file ends inside event 12").
class ReplayFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Version 2 added the screen and gamepad events; version 1 files read as they always did.
constexpr uint8_t kFormatVersion = 2;

struct ReplayHeader {
    // The file's format version (kFormatVersion for what this build records); a file reads
    // back to the very bytes it was, an older version's too.
    uint8_t formatVersion = kFormatVersion;
    uint32_t seed = 0;        // the random source's seed at the first frame
    bool hardMode = false;    // the mode the recorded game was played in
    std::string language;     // the locale code of the run ("ja")
    std::optional<int> layout;  // the on-screen layout forced for the run; none: the stored choice
    // How the run began: in the first game of normal mode (scripts with --play, the bot) or at
    // the title; and whether the launch's loading screen showed first (a window's launch).
    bool startsInGame = true;
    bool launchSplash = false;
    // The screen changed only as the recorded screen events say (a window's run: its size
    // requests were carried out by the window, whose answers are those events); a playback
    // then leaves requests unanswered. Otherwise a request takes effect at once, as headless.
    bool screenAsRecorded = false;
    int width = 720;          // the screen, pixels
    int height = 1280;
    float frameDelta = 1.0f / 60.0f;  // seconds per frame (a window's measured deltas are events)
    std::string buildVersion;  // "1.0.0"
    std::string fingerprint;   // of the build that recorded it (BuildFingerprint)
    uint32_t endFrame = 0;     // the frame the recording stopped at
    // The stored preferences the run started with (prefs.json), so a game that read them
    // (the layout, the tutorial seen, the records) plays back as it went; empty: none.
    std::string storedPreferences;
    // How the recorded game ended, as the records rank it: the top level reached (-1: the
    // recording ended before a game did), the game time to the top level in ms (-1: never),
    // and whether the head was fixed.
    int topLevel = -1;
    int32_t topMs = -1;
    bool headFixed = false;
};

// The kinds of input. New kinds are only ever added at the end; a reader meets an unknown
// kind as a damaged file.
enum class EventKind : uint8_t {
    Post = 1,        // a post into the input registry: key, state, value
    Pointer = 2,     // a pointer event for the event system: kind, id, x, y
    Key = 3,         // a key going down or up: name
    Host = 4,        // a line of host text
    Reward = 5,      // the host reports a reward earned: id
    NoReward = 6,    // the host reports a rewarded video ended unearned: id
    Call = 7,        // an operation called on an object by name: object, operation, value
    FrameDelta = 8,  // from this frame on, frames last `x` seconds
    // A mouse or touch event as a window reports it: phase, id, x, y, button, touch
    WindowPointer = 9,
    // From format version 2 on:
    Screen = 10,   // the screen changed size or full-screen state: width, height, full screen
    Gamepad = 11,  // a game controller event: type, device, name, value
};

// The type of a value carried by a post or a call.
enum class ValueType : uint8_t { None = 0, Bool = 1, Int = 2, Float = 3, Vector2 = 4, Text = 5 };

struct ReplayEvent {
    uint32_t frame = 0;
    EventKind kind = EventKind::Post;
    // post: InputState; pointer: PointerEvent::Kind; key: 1 down, 0 up; screen: 1 full
    // screen; gamepad: GamepadEventType
    uint8_t sub = 0;
    ValueType valueType = ValueType::None;
    int32_t integer = 0;  // pointer or gamepad id; int and bool values; screen width
    int32_t height = 0;   // screen height
    float x = 0, y = 0;   // pointer position; float and vector values; frame delta and gamepad value in x
    int8_t button = 0;    // window pointer: 0 left, 1 right, 2 middle, -1 none
    bool touch = false;   // window pointer: a finger
    std::string a, b, text;  // key/object/id/host text/gamepad control, operation, text value
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEvent> events;
};

// Limits a file must keep: beyond them it is refused, not read.
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kMaxStringBytes = 64u << 10;
constexpr int kMaxScreenSide = 16384;
// Six hours at 60 frames a second.
constexpr uint32_t kMaxFrames = 6u * 3600u * 60u;

// Appends the encoding of one event (without its frame's ordering checked) to `out`. The
// recorder writes straight into its buffer this way, so recording allocates nothing per event
// once the buffer has grown.
class EventWriter {
public:
    explicit EventWriter(std::string& out) : out_(out) {}
    void Begin(uint32_t frame, EventKind kind);
    void U8(uint8_t v) { out_.push_back(char(v)); }
    void I32(int32_t v);
    void F32(float v);
    void Str(std::string_view s);

private:
    std::string& out_;
};

// The whole file: header, `eventBytes` (events written by EventWriter) and a checksum.
std::string EncodeReplay(const ReplayHeader& header, uint32_t eventCount, std::string_view eventBytes);
std::string EncodeReplay(const Replay& replay);
// Throws ReplayFormatError with what is wrong.
Replay DecodeReplay(std::string_view bytes);

// FNV-1a over `bytes`: the last four bytes of a file hold it for everything before them.
uint32_t ReplayChecksum(std::string_view bytes);

// Reads and decodes a file; throws ReplayFormatError naming the file and the problem.
Replay ReadReplayFile(const std::filesystem::path& path);

}  // namespace game::replay
