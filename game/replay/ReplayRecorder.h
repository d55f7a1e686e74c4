#pragma once
// Records the inputs of a run while it lives: each door an input comes through (the registry's
// posts, pointer and key events, host lines, reward reports, calls by name) tells the active
// recorder, which appends the input with the current frame to one growing buffer. Nothing is
// allocated per input once the buffer has grown; strings are copied into it, not kept.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/replay/ReplayFile.h"
#include "input/registry/InputState.h"
#include "input/registry/InputValue.h"
#include "services/HostInputTap.h"

namespace engine {
struct GamepadEvent;
struct KeyEvent;
struct PlatformPointerEvent;
struct PointerEvent;
class Value;
}  // namespace engine

namespace game::replay {

class ReplayRecorder {
public:
    // Becomes the active recorder until destroyed (the one before it comes back then).
    // `header` holds what the run was started with; endFrame and the mode are filled in by
    // Finish.
    explicit ReplayRecorder(ReplayHeader header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The recorder inputs report to; null when no run is recorded (a replay's playback) and
    // while a recorded input is being carried out.
    static ReplayRecorder* Active();

    // Held while a door carries out an input it has just recorded: whatever that input sets
    // off through another door (a call by name of AutoAdSettings.Receiver reaching the host
    // tap) is its consequence and plays back with it, so it is not recorded again.
    class Delivering {
    public:
        Delivering();
        ~Delivering();
        Delivering(const Delivering&) = delete;
        Delivering& operator=(const Delivering&) = delete;
    };

    void Post(std::string_view key, InputState state, const InputValue& value);
    void Pointer(const engine::PointerEvent& e);
    void Key(const engine::KeyEvent& e);
    void Host(std::string_view text);
    void Reward(std::string_view id);
    void NoReward(std::string_view id);
    void Call(std::string_view object, std::string_view operation, const engine::Value& value);
    void WindowPointer(const engine::PlatformPointerEvent& e);
    // A window's frame lasts what the wall clock measured; recorded when it changes.
    void FrameDelta(float seconds);
    // The screen as it is before a frame runs; recorded when it changes (the recording starts
    // from the header's size, windowed).
    void Screen(int width, int height, bool fullScreen);
    void Gamepad(const engine::GamepadEvent& e);

    // The file of what was recorded up to now, the current frame as its end; `result`: how
    // the game that just ended ranks.
    std::string Finish(bool hardMode);
    std::string Finish(const ReplayHeader& result);

    uint32_t eventCount() const { return count_; }
    size_t eventBytes() const { return events_.size(); }
    const ReplayHeader& header() const { return header_; }

private:
    // Hears the host's messages wherever they come in from.
    class HostTap final : public services::HostInputTap {
    public:
        explicit HostTap(ReplayRecorder& recorder) : recorder_(recorder) {}
        void HostLine(std::string_view text) override;
        void RewardEarned(std::string_view id) override;
        void RewardUnearned(std::string_view id) override;

    private:
        ReplayRecorder& recorder_;
    };

    EventWriter Begin(EventKind kind);

    ReplayHeader header_;
    ReplayRecorder* previous_ = nullptr;
    HostTap tap_{*this};
    services::HostInputTap* previousTap_ = nullptr;
    std::string events_;
    uint32_t count_ = 0;
    float lastDelta_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool fullScreen_ = false;
};

}  // namespace game::replay
