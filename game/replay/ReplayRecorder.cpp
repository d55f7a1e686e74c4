/*
 * Appends inputs as events to one byte buffer: Begin writes the current frame and the kind, then
 * the calling method writes that kind's fields in a fixed order. The active recorder is a
 * file-wide pointer, and each recorder remembers the one before it, so they nest like a stack and
 * must be destroyed in reverse order of creation. A file-wide count of Delivering guards mutes
 * both Active and the host tap while it is above zero. Finish encodes the buffer with the event
 * count and a copy of the header.
 */
#include "game/replay/ReplayRecorder.h"

#include "engine/app/GamepadEvent.h"
#include "engine/app/KeyEvent.h"
#include "engine/app/PlatformPointerEvent.h"
#include "engine/core/Runtime.h"
#include "engine/core/Value.h"
#include "engine/ui/PointerEvent.h"

namespace game::replay {

namespace {

ReplayRecorder* g_active = nullptr;
// Inputs being carried out right after their recording (Delivering).
int g_delivering = 0;

// The frame stamped on each event, cut to 32 bits; without a runtime it is 0.
uint32_t CurrentFrame() {
    engine::Runtime* rt = engine::Runtime::Current();
    return rt ? uint32_t(rt->frameCount()) : 0;
}

// A 10-minute game records a few hundred kilobytes at most; this covers most without growth.
constexpr size_t kInitialBytes = 256u << 10;

}  // namespace

ReplayRecorder::ReplayRecorder(ReplayHeader header)
    : header_(std::move(header)), previous_(g_active), previousTap_(services::HostInputTap::Current()) {
    // Reserved up front so that early inputs do not each risk a reallocation in the middle of a
    // frame.
    events_.reserve(kInitialBytes);
    // Starting from the header's values means FrameDelta and Screen add an event only once the run
    // departs from them. They are read from `header_` because `header` has been moved from.
    lastDelta_ = header_.frameDelta;
    screenWidth_ = header_.width;
    screenHeight_ = header_.height;
    g_active = this;
    services::HostInputTap::Set(&tap_);
}

ReplayRecorder::~ReplayRecorder() {
    // Puts back what the constructor found. Out of order, this would make a recorder or tap active
    // that no longer exists.
    services::HostInputTap::Set(previousTap_);
    g_active = previous_;
}

ReplayRecorder* ReplayRecorder::Active() { return g_delivering > 0 ? nullptr : g_active; }

// A count, not a flag: with two guards nested, the end of the inner one leaves 1, and recording
// stays off until the outer one ends too.
ReplayRecorder::Delivering::Delivering() { ++g_delivering; }

ReplayRecorder::Delivering::~Delivering() { --g_delivering; }

void ReplayRecorder::HostTap::HostLine(std::string_view text) {
    // The tap calls its own recorder directly, not through Active, so it has to test the count
    // itself.
    if (g_delivering == 0) recorder_.Host(text);
}

void ReplayRecorder::HostTap::RewardEarned(std::string_view id) {
    if (g_delivering == 0) recorder_.Reward(id);
}

void ReplayRecorder::HostTap::RewardUnearned(std::string_view id) {
    if (g_delivering == 0) recorder_.NoReward(id);
}

// Counts the event as it opens it, so the caller must write all its fields before another event
// begins, or the two would mix in the buffer.
EventWriter ReplayRecorder::Begin(EventKind kind) {
    EventWriter w(events_);
    w.Begin(CurrentFrame(), kind);
    ++count_;
    return w;
}

void ReplayRecorder::Post(std::string_view key, InputState state, const InputValue& value) {
    EventWriter w = Begin(EventKind::Post);
    w.Str(key);
    w.U8(uint8_t(state));
    // A type tag goes before the value so a reader knows what follows: an int 5 is the Int tag and
    // then 5 as I32, while None has nothing after it.
    if (const bool* b = value.TryGet<bool>()) {
        w.U8(uint8_t(ValueType::Bool));
        w.U8(*b ? 1 : 0);
    } else if (const int* i = value.TryGet<int>()) {
        w.U8(uint8_t(ValueType::Int));
        w.I32(*i);
    } else if (const float* f = value.TryGet<float>()) {
        w.U8(uint8_t(ValueType::Float));
        w.F32(*f);
    } else if (const engine::Vector2* v = value.TryGet<engine::Vector2>()) {
        w.U8(uint8_t(ValueType::Vector2));
        w.F32(v->x);
        w.F32(v->y);
    } else {
        // Boxed values come only from the game's own controls, never through an outside door.
        w.U8(uint8_t(ValueType::None));
    }
}

void ReplayRecorder::Pointer(const engine::PointerEvent& e) {
    EventWriter w = Begin(EventKind::Pointer);
    w.U8(uint8_t(e.kind));
    w.I32(e.pointerId);
    w.F32(e.position.x);
    w.F32(e.position.y);
}

void ReplayRecorder::Key(const engine::KeyEvent& e) {
    EventWriter w = Begin(EventKind::Key);
    w.U8(e.down ? 1 : 0);
    w.Str(e.key);
}

void ReplayRecorder::WindowPointer(const engine::PlatformPointerEvent& e) {
    EventWriter w = Begin(EventKind::WindowPointer);
    w.U8(uint8_t(e.phase));
    w.I32(e.pointerId);
    w.F32(e.position.x);
    w.F32(e.position.y);
    // Through int8_t first, so a negative button survives in one byte: -1 is stored as 255 and
    // reads back as -1 when taken as signed.
    w.U8(uint8_t(int8_t(e.button)));
    w.U8(e.isTouch ? 1 : 0);
}

void ReplayRecorder::Host(std::string_view text) { Begin(EventKind::Host).Str(text); }

void ReplayRecorder::Reward(std::string_view id) { Begin(EventKind::Reward).Str(id); }

void ReplayRecorder::NoReward(std::string_view id) { Begin(EventKind::NoReward).Str(id); }

void ReplayRecorder::Call(std::string_view object, std::string_view operation, const engine::Value& value) {
    EventWriter w = Begin(EventKind::Call);
    w.Str(object);
    w.Str(operation);
    // Same tagging as in Post, with text in place of vectors; a value of another type is stored as
    // None.
    const auto& s = value.storage();
    if (const bool* b = std::get_if<bool>(&s)) {
        w.U8(uint8_t(ValueType::Bool));
        w.U8(*b ? 1 : 0);
    } else if (const int* i = std::get_if<int>(&s)) {
        w.U8(uint8_t(ValueType::Int));
        w.I32(*i);
    } else if (const float* f = std::get_if<float>(&s)) {
        w.U8(uint8_t(ValueType::Float));
        w.F32(*f);
    } else if (const std::string* t = std::get_if<std::string>(&s)) {
        w.U8(uint8_t(ValueType::Text));
        w.Str(*t);
    } else {
        w.U8(uint8_t(ValueType::None));
    }
}

void ReplayRecorder::FrameDelta(float seconds) {
    // An exact comparison, so even the smallest change of step is recorded, while a steady step
    // costs no events.
    if (seconds == lastDelta_) return;
    lastDelta_ = seconds;
    Begin(EventKind::FrameDelta).F32(seconds);
}

void ReplayRecorder::Screen(int width, int height, bool fullScreen) {
    if (width == screenWidth_ && height == screenHeight_ && fullScreen == fullScreen_) return;
    screenWidth_ = width;
    screenHeight_ = height;
    fullScreen_ = fullScreen;
    EventWriter w = Begin(EventKind::Screen);
    w.I32(width);
    w.I32(height);
    w.U8(fullScreen ? 1 : 0);
}

void ReplayRecorder::Gamepad(const engine::GamepadEvent& e) {
    EventWriter w = Begin(EventKind::Gamepad);
    w.U8(uint8_t(e.type));
    w.I32(e.deviceId);
    w.Str(e.name);
    w.F32(e.value);
}

std::string ReplayRecorder::Finish(bool hardMode) {
    // Works on a copy, so header() still tells what the run was started with.
    ReplayHeader h = header_;
    h.hardMode = hardMode;
    return Finish(h);
}

std::string ReplayRecorder::Finish(const ReplayHeader& result) {
    ReplayHeader h = result;
    // Overwrites whatever end frame `result` carried.
    h.endFrame = CurrentFrame();
    return EncodeReplay(h, count_, events_);
}

}  // namespace game::replay
