/*
 * Turns a recorded game into bytes and back. Encoding appends low-byte-first numbers and
 * length-prefixed text to one string and closes it with a checksum of what came before. Decoding
 * checks the size limit, the magic, the version and the checksum in that order, then reads the
 * header and the events one by one; the first problem throws ReplayFormatError. Reader guards
 * against running out of bytes, so ReadEvent and ReadValue only judge the values. The writing and
 * reading halves name the same fields in the same order, so a change to one needs its twin in the
 * other.
 */
#include "game/replay/ReplayFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace game::replay {

namespace {

// std::bit_cast is missing from the page's library.
template <class To, class From>
To BitCast(const From& from) {
    // With unequal sizes the copy would read past `from` or leave part of `to` unset, so such a
    // use must not compile.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

constexpr char kMagic[4] = {'M', 'B', 'R', 'P'};
// Stands for an absent layout; the decoder accepts only 0 and 1 as real ones, so it cannot be
// confused with them.
constexpr uint8_t kNoLayout = 0xFF;
// Separate bits, because they share one header byte. The decoder knows the third one only from
// version 2 on.
constexpr uint8_t kStartsInGame = 1, kLaunchSplash = 2, kScreenAsRecorded = 4;

void PutU32(std::string& out, uint32_t v) {
    // Shifting makes the order the same on every machine: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutVarint(std::string& out, uint32_t v) {
    // Seven bits go into each byte, lowest first, and a set top bit says that more follow. 300
    // becomes AC 02, a value below 128 takes one byte and the largest takes five.
    while (v >= 0x80) {
        out.push_back(char((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

void PutStr(std::string& out, std::string_view s) {
    PutVarint(out, uint32_t(s.size()));
    out.append(s);
}

void PutValue(EventWriter& w, const ReplayEvent& e) {
    // The type goes first because ReadValue chooses by it what to read next; None has nothing
    // after it.
    w.U8(uint8_t(e.valueType));
    switch (e.valueType) {
        case ValueType::None: break;
        // Folds any nonzero integer to 1, since ReadValue refuses a larger byte here.
        case ValueType::Bool: w.U8(e.integer != 0); break;
        case ValueType::Int: w.I32(e.integer); break;
        case ValueType::Float: w.F32(e.x); break;
        case ValueType::Vector2: w.F32(e.x); w.F32(e.y); break;
        case ValueType::Text: w.Str(e.text); break;
    }
}

void WriteEvent(EventWriter& w, const ReplayEvent& e) {
    // The fields carry no names or sizes of their own, so each case must write exactly what the
    // same case of ReadEvent reads, in that order.
    w.Begin(e.frame, e.kind);
    switch (e.kind) {
        case EventKind::Post: w.Str(e.a); w.U8(e.sub); PutValue(w, e); break;
        case EventKind::Pointer: w.U8(e.sub); w.I32(e.integer); w.F32(e.x); w.F32(e.y); break;
        case EventKind::Key: w.U8(e.sub); w.Str(e.a); break;
        case EventKind::Host:
        case EventKind::Reward:
        case EventKind::NoReward: w.Str(e.a); break;
        case EventKind::Call: w.Str(e.a); w.Str(e.b); PutValue(w, e); break;
        case EventKind::FrameDelta: w.F32(e.x); break;
        case EventKind::WindowPointer:
            w.U8(e.sub);
            w.I32(e.integer);
            w.F32(e.x);
            w.F32(e.y);
            // No button, -1, goes out as 0xFF and comes back as -1 through the int8_t cast in
            // ReadEvent.
            w.U8(uint8_t(e.button));
            w.U8(e.touch ? 1 : 0);
            break;
        case EventKind::Screen:
            w.I32(e.integer);
            w.I32(e.height);
            w.U8(e.sub);
            break;
        case EventKind::Gamepad:
            w.U8(e.sub);
            w.I32(e.integer);
            w.Str(e.a);
            w.F32(e.x);
            break;
    }
}

// Reads the bytes front to back; every read checks what is left first.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // Cannot wrap below zero: each read calls Need before it moves pos_, so pos_ stays at or
    // before the end.
    size_t left() const { return bytes_.size() - pos_; }

    uint8_t U8(const char* what) {
        Need(1, what);
        return uint8_t(bytes_[pos_++]);
    }
    uint32_t U32(const char* what) {
        Need(4, what);
        uint32_t v = 0;
        // The inner cast to uint8_t matters where char is signed: a byte such as 0x80 would
        // otherwise widen with its upper bits set and spoil the bytes above it.
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes_[pos_ + size_t(i)])) << (8 * i);
        pos_ += 4;
        return v;
    }
    // A byte that names one of `most` + 1 choices; past them the file is refused as
    // `refusal` followed by the number read.
    uint8_t U8UpTo(const char* what, uint8_t most, std::string_view refusal) {
        uint8_t v = U8(what);
        if (v > most) Fail(std::string(refusal) + std::to_string(v));
        return v;
    }
    int32_t I32(const char* what) { return BitCast<int32_t>(U32(what)); }
    float F32(const char* what) {
        float f = BitCast<float>(U32(what));
        // ReadEvent's range check on a gamepad value leans on this: NaN is neither below -1 nor
        // above 1 and would slip through there.
        if (!std::isfinite(f)) Fail(std::string(what) + " is not a finite number");
        return f;
    }
    uint32_t Varint(const char* what) {
        uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t b = U8(what);
            // Four bytes have already given 28 bits, so the fifth may add only four more. Anything
            // above 0x0F would overflow 32 bits or, with its top bit set, ask for a sixth byte.
            if (shift == 28 && b > 0x0F) Fail(std::string(what) + " is too large");
            v |= uint32_t(b & 0x7F) << shift;
            // A clear top bit marks the last byte. 80 00 would be a second way to write 0, so its
            // empty last byte is refused, while a lone 00 is fine.
            if (!(b & 0x80)) {
                // One number, one spelling: a file reads back to the very bytes it was.
                if (b == 0 && shift > 0) Fail(std::string(what) + " is not written in its shortest form");
                return v;
            }
        }
        Fail(std::string(what) + " is too large");
    }
    std::string Str(const char* what) {
        uint32_t n = Varint(what);
        // Tested before the bytes are looked for, so an absurd length is reported as such and not
        // as a file that ends early.
        if (n > kMaxStringBytes)
            Fail(std::string(what) + " claims " + std::to_string(n) + " bytes, more than the " +
                 std::to_string(kMaxStringBytes) + " a text may have");
        Need(n, what);
        std::string s(bytes_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    // Every refusal made through a Reader leaves here with context_ in front. Being noreturn, it
    // lets Varint end on a call to it without a return value.
    [[noreturn]] void Fail(const std::string& problem) const { throw ReplayFormatError(context_ + problem); }
    void SetContext(std::string context) { context_ = std::move(context); }

private:
    void Need(size_t n, const char* what) const {
        // Compares against what is left and does not add n to pos_, a sum that a huge n could
        // overflow.
        if (left() < n) Fail(std::string("the file ends inside ") + what);
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    std::string context_;
};

void ReadValue(Reader& r, ReplayEvent& e) {
    // Stays a plain number until the switch has accepted it; the default case throws, so the cast
    // at the end only meets listed types.
    uint8_t type = r.U8("the value's type");
    switch (type) {
        case uint8_t(ValueType::None): break;
        case uint8_t(ValueType::Bool): {
            e.integer = r.U8UpTo("the value", 1, "a true/false value holds ");
            break;
        }
        case uint8_t(ValueType::Int): e.integer = r.I32("the value"); break;
        case uint8_t(ValueType::Float): e.x = r.F32("the value"); break;
        case uint8_t(ValueType::Vector2):
            e.x = r.F32("the value");
            e.y = r.F32("the value");
            break;
        case uint8_t(ValueType::Text): e.text = r.Str("the value"); break;
        default: r.Fail("unknown value type " + std::to_string(type));
    }
    e.valueType = ValueType(type);
}

void ReadEvent(Reader& r, ReplayEvent& e, uint8_t version) {
    uint8_t kind = r.U8("the event's kind");
    // A kind newer than the file's format is as unknown as any other.
    if (version < 2 && kind >= uint8_t(EventKind::Screen))
        r.Fail("unknown event kind " + std::to_string(kind) + " in a version " + std::to_string(version) + " file");
    switch (kind) {
        case uint8_t(EventKind::Post):
            e.a = r.Str("the post's key");
            e.sub = r.U8UpTo("the post's state", 1, "unknown post state ");
            ReadValue(r, e);
            break;
        case uint8_t(EventKind::Pointer):
            e.sub = r.U8UpTo("the pointer's kind", 2, "unknown pointer kind ");
            e.integer = r.I32("the pointer's id");
            e.x = r.F32("the pointer's x");
            e.y = r.F32("the pointer's y");
            break;
        case uint8_t(EventKind::Key):
            e.sub = r.U8UpTo("the key's direction", 1, "unknown key direction ");
            e.a = r.Str("the key's name");
            if (e.a.empty()) r.Fail("a key event names no key");
            break;
        case uint8_t(EventKind::Host): e.a = r.Str("the host line"); break;
        case uint8_t(EventKind::Reward):
        case uint8_t(EventKind::NoReward): e.a = r.Str("the reward's id"); break;
        case uint8_t(EventKind::Call):
            e.a = r.Str("the call's object");
            e.b = r.Str("the call's operation");
            if (e.a.empty() || e.b.empty()) r.Fail("a call names no object or operation");
            ReadValue(r, e);
            break;
        case uint8_t(EventKind::FrameDelta):
            e.x = r.F32("the frame delta");
            // Zero, negative lengths and anything over a second are refused; the same bounds hold
            // for the header's frame delta.
            if (!(e.x > 0 && e.x <= 1)) r.Fail("a frame lasts " + std::to_string(e.x) + " s");
            break;
        case uint8_t(EventKind::WindowPointer): {
            e.sub = r.U8UpTo("the pointer's phase", 3, "unknown pointer phase ");
            e.integer = r.I32("the pointer's id");
            e.x = r.F32("the pointer's x");
            e.y = r.F32("the pointer's y");
            e.button = int8_t(r.U8("the pointer's button"));
            // Reading the byte as signed turns 0xFF into -1, which passes, and 0x80 into -128,
            // which does not.
            if (e.button < -1 || e.button > 2) r.Fail("unknown pointer button " + std::to_string(e.button));
            e.touch = r.U8UpTo("the pointer's kind", 1, "a touch flag holds ") == 1;
            break;
        }
        case uint8_t(EventKind::Screen): {
            e.integer = r.I32("the screen's width");
            e.height = r.I32("the screen's height");
            // Both sides are tested before either is used, so 1x1 up to kMaxScreenSide on each
            // side passes and a zero or negative side does not.
            if (e.integer < 1 || e.height < 1 || e.integer > kMaxScreenSide || e.height > kMaxScreenSide)
                r.Fail("a screen of " + std::to_string(e.integer) + "x" + std::to_string(e.height) +
                       " is no size a screen has");
            e.sub = r.U8UpTo("the screen's full-screen flag", 1, "a full-screen flag holds ");
            break;
        }
        case uint8_t(EventKind::Gamepad):
            e.sub = r.U8UpTo("the gamepad event's type", 4, "unknown gamepad event type ");
            e.integer = r.I32("the gamepad's id");
            e.a = r.Str("the gamepad's control");
            e.x = r.F32("the gamepad's value");
            if (e.x < -1 || e.x > 1) r.Fail("a gamepad value of " + std::to_string(e.x) + " is outside -1 to 1");
            break;
        default: r.Fail("unknown event kind " + std::to_string(kind));
    }
    // Set last, once a case above has matched; an unknown number has thrown by now and never
    // becomes an EventKind.
    e.kind = EventKind(kind);
}

}  // namespace

void EventWriter::Begin(uint32_t frame, EventKind kind) {
    // The frame is written as it is, not as a distance from the event before, so an event can be
    // encoded without knowing its neighbours.
    PutVarint(out_, frame);
    U8(uint8_t(kind));
}

void EventWriter::I32(int32_t v) { PutU32(out_, BitCast<uint32_t>(v)); }

void EventWriter::F32(float v) { PutU32(out_, BitCast<uint32_t>(v)); }

// Cuts longer text to the limit, counted in bytes, because Reader::Str would refuse the whole file
// over it.
void EventWriter::Str(std::string_view s) { PutStr(out_, s.substr(0, kMaxStringBytes)); }

uint32_t ReplayChecksum(std::string_view bytes) {
    // FNV-1a: finds damage, not tampering (a replay proves nothing).
    uint32_t h = 2166136261u;
    for (char c : bytes) {
        // The cast keeps a byte of 0x80 or more from flipping the upper bits of the hash where
        // char is signed. The multiplication below is meant to wrap at 32 bits.
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return h;
}

// Takes the events already encoded and checks nothing about them. The caller must pass a count
// that matches the bytes, and frames that never go back or pass h.endFrame, or DecodeReplay will
// refuse the result.
std::string EncodeReplay(const ReplayHeader& h, uint32_t eventCount, std::string_view eventBytes) {
    std::string out(kMagic, sizeof kMagic);
    out.push_back(char(h.formatVersion));
    PutU32(out, h.seed);
    out.push_back(char(h.hardMode ? 1 : 0));
    out.push_back(char(h.layout ? uint8_t(*h.layout) : kNoLayout));
    out.push_back(char((h.startsInGame ? kStartsInGame : 0) | (h.launchSplash ? kLaunchSplash : 0) |
                       (h.screenAsRecorded ? kScreenAsRecorded : 0)));
    PutU32(out, uint32_t(h.width));
    PutU32(out, uint32_t(h.height));
    PutU32(out, BitCast<uint32_t>(h.frameDelta));
    PutStr(out, h.language);
    PutStr(out, h.buildVersion);
    PutStr(out, h.fingerprint);
    PutU32(out, h.endFrame);
    PutStr(out, h.storedPreferences.substr(0, kMaxStringBytes));
    // Moved up by one so that -1, no finished game, fits an unsigned byte: -1 is stored as 0 and
    // level 9 as 10. DecodeReplay takes the one off again.
    out.push_back(char(uint8_t(h.topLevel + 1)));
    PutU32(out, BitCast<uint32_t>(h.topMs));
    out.push_back(char(h.headFixed ? 1 : 0));
    PutU32(out, eventCount);
    out.append(eventBytes);
    // The argument is worked out before PutU32 appends to `out`, so the checksum covers everything
    // up to here and not itself.
    PutU32(out, ReplayChecksum(out));
    return out;
}

std::string EncodeReplay(const Replay& replay) {
    std::string events;
    EventWriter w(events);
    bool newKinds = false;
    for (const ReplayEvent& e : replay.events) {
        WriteEvent(w, e);
        // Works by number: the kinds that need version 2 start at Screen, which is why new kinds
        // may only be added after it.
        newKinds = newKinds || e.kind >= EventKind::Screen;
    }
    // A copy, so that raising the version below leaves the caller's replay as it was.
    ReplayHeader header = replay.header;
    // An older version's file keeps its version unless it now holds what it cannot say.
    if ((newKinds || header.screenAsRecorded) && header.formatVersion < 2) header.formatVersion = 2;
    return EncodeReplay(header, uint32_t(replay.events.size()), events);
}

Replay DecodeReplay(std::string_view bytes) {
    if (bytes.size() > kMaxFileBytes)
        throw ReplayFormatError("it is " + std::to_string(bytes.size()) + " bytes, more than a replay may be (" +
                                std::to_string(kMaxFileBytes) + ")");
    if (bytes.size() < sizeof kMagic || bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
        throw ReplayFormatError("it is not a replay (it does not begin with MBRP)");
    Reader whole(bytes);
    // Four bytes of magic, one of version and four of checksum make nine. The version read and the
    // cut of the last four bytes below both depend on this having passed.
    if (bytes.size() < sizeof kMagic + 1 + 4) whole.Fail("the file ends inside the header");
    const uint8_t version = uint8_t(bytes[sizeof kMagic]);
    // Judged before the checksum, so a file of a later format is reported as newer and not as
    // damaged.
    if (version == 0 || version > kFormatVersion)
        whole.Fail("it has format version " + std::to_string(version) + "; this build reads versions 1 to " +
                   std::to_string(kFormatVersion) + " (a newer game made it?)");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    if (tail.U32("the checksum") != ReplayChecksum(body))
        whole.Fail("its checksum does not match (the file is truncated or damaged)");

    // Starts after the version byte and stops before the checksum, so left() counts only header
    // and event bytes; the event count and the check for trailing bytes rely on that.
    Reader r(body.substr(sizeof kMagic + 1));
    Replay replay;
    ReplayHeader& h = replay.header;
    h.formatVersion = version;
    h.seed = r.U32("the header");
    h.hardMode = r.U8UpTo("the header", 1, "unknown mode ") == 1;
    uint8_t layout = r.U8("the header");
    if (layout != kNoLayout) {
        if (layout > 1) r.Fail("unknown layout " + std::to_string(layout));
        h.layout = layout;
    }
    uint8_t flags = r.U8("the header");
    // In a version 1 file the third bit is as unknown as the unused ones and is refused, which
    // keeps a flag from being dropped unnoticed.
    const uint8_t known = kStartsInGame | kLaunchSplash | (version >= 2 ? kScreenAsRecorded : 0);
    if (flags & ~known) r.Fail("unknown start flags " + std::to_string(flags));
    h.startsInGame = flags & kStartsInGame;
    h.launchSplash = flags & kLaunchSplash;
    h.screenAsRecorded = flags & kScreenAsRecorded;
    // Declarators in one statement are initialised left to right, so the width is read first, as
    // it was written.
    uint32_t width = r.U32("the header"), height = r.U32("the header");
    // Compared while still unsigned: 0xFFFFFFFF is refused as too large and never turns into a
    // negative int.
    if (width == 0 || height == 0 || width > uint32_t(kMaxScreenSide) || height > uint32_t(kMaxScreenSide))
        r.Fail("its screen of " + std::to_string(width) + "x" + std::to_string(height) +
               " is no size a screen has");
    h.width = int(width);
    h.height = int(height);
    h.frameDelta = r.F32("the header");
    if (!(h.frameDelta > 0 && h.frameDelta <= 1)) r.Fail("a frame lasts " + std::to_string(h.frameDelta) + " s");
    h.language = r.Str("the language");
    h.buildVersion = r.Str("the build's version");
    h.fingerprint = r.Str("the build's fingerprint");
    if (h.language.size() > 32) r.Fail("its language code is " + std::to_string(h.language.size()) + " bytes");
    h.endFrame = r.U32("the header");
    if (h.endFrame > kMaxFrames)
        r.Fail("it claims " + std::to_string(h.endFrame) + " frames, more than the " + std::to_string(kMaxFrames) +
               " (six hours) a replay may have");
    h.storedPreferences = r.Str("the stored preferences");
    // Undoes the shift made in EncodeReplay: 0 gives -1, 10 gives 9, and 11 gives 10, which is
    // refused. A byte cannot go below -1 here, so only the top needs a check.
    h.topLevel = int(r.U8("the header")) - 1;
    if (h.topLevel > 9) r.Fail("its game reached level " + std::to_string(h.topLevel) + ", past the top");
    h.topMs = r.I32("the header");
    if (h.topMs < -1) r.Fail("its time to the top is " + std::to_string(h.topMs) + " ms");
    h.headFixed = r.U8UpTo("the header", 1, "its head-fixed flag holds ") == 1;
    // Three bytes are a one-byte frame, the kind and the length of an empty text. With 30 bytes
    // left, 10 events pass and 11 do not; dividing what is left avoids a product that could
    // overflow.
    const uint32_t count = r.U32("the header");
    // The smallest event is three bytes; a count beyond that is a lie, caught before any memory
    // is taken for it.
    if (count > r.left() / 3)
        r.Fail("it claims " + std::to_string(count) + " events, more than its " + std::to_string(r.left()) +
               " bytes can hold");
    replay.events.reserve(count);
    // Frames may repeat but not go back. ReplayPlayer stops at the first event that is not yet
    // due, so one out of order would hold up or miss its frame.
    uint32_t lastFrame = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Set before the event's first read, so any failure inside it names the event, counted
        // from 1: "event 3 of 12: ...".
        r.SetContext("event " + std::to_string(i + 1) + " of " + std::to_string(count) + ": ");
        ReplayEvent e;
        e.frame = r.Varint("the event's frame");
        if (e.frame < lastFrame)
            r.Fail("its frame " + std::to_string(e.frame) + " comes before the frame " + std::to_string(lastFrame) +
                   " of the event before it");
        if (e.frame > h.endFrame)
            r.Fail("its frame " + std::to_string(e.frame) + " is past the end of the replay (frame " +
                   std::to_string(h.endFrame) + ")");
        lastFrame = e.frame;
        ReadEvent(r, e, version);
        replay.events.push_back(std::move(e));
    }
    // Bytes left over belong to no event, so the message must not carry the last event's name.
    r.SetContext("");
    if (r.left() != 0) r.Fail(std::to_string(r.left()) + " bytes follow the last event");
    return replay;
}

Replay ReadReplayFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    // Only ever throws; the Replay return type is there so that each check can end with `return
    // fail(...)`.
    auto fail = [&](const std::string& problem) -> Replay {
        throw ReplayFormatError("replay " + path.string() + ": " + problem);
    };
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return fail("no such file");
    if (!fs::is_regular_file(status)) return fail("not a regular file");
    uintmax_t size = fs::file_size(path, ec);
    if (ec) return fail("cannot be read (" + ec.message() + ")");
    // DecodeReplay checks this too, but only after the bytes are in memory; here it comes before
    // the string is allocated.
    if (size > kMaxFileBytes)
        return fail("it is " + std::to_string(size) + " bytes, more than a replay may be (" +
                    std::to_string(kMaxFileBytes) + ")");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::string bytes(size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(size));
    // Catches a file that shrank between asking for its size and reading it, which would otherwise
    // leave zero bytes at the end.
    if (size_t(in.gcount()) != size) return fail("cannot be read whole");
    // DecodeReplay knows no path, so its message is thrown again with the path in front.
    try {
        return DecodeReplay(bytes);
    } catch (const ReplayFormatError& e) {
        return fail(e.what());
    }
}

}  // namespace game::replay
