#pragma once
// Plays a replay's inputs back into a run set up as the recorded one was (SetUpRun): before
// each frame the inputs recorded in that frame go through the doors they came through, so
// the same build ends in the same state.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "game/GameApp.h"
#include "game/bot/InputPoster.h"
#include "game/replay/ReplayFile.h"

namespace engine {
class GamepadInput;
class KeyInput;
class PointerInput;
class Runtime;
}  // namespace engine

namespace game::replay {

// The set-up of a run that plays `header` back: the random seed and the screen are set here,
// the rest is in the returned options (headless or not, as the caller says).
GameAppOptions SetUpRun(const ReplayHeader& header, bool headless);

// Stored data of a playback lives in a folder of its own, removed at the end, so watching a
// game never changes the player's preferences, records or achievements.
class ScratchDataDirectory {
public:
    // Holds the stored preferences the recorded run started with.
    explicit ScratchDataDirectory(const ReplayHeader& header);
    ~ScratchDataDirectory();
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class ReplayPlayer {
public:
    // `keys`, `pointers`, `gamepads`: where key, window pointer and game controller events go
    // (the desktop producers); null drops them.
    ReplayPlayer(const Replay& replay, engine::Runtime& runtime, engine::KeyInput* keys,
                 engine::PointerInput* pointers = nullptr, engine::GamepadInput* gamepads = nullptr);

    // What a recorded change of the screen does; by default the screen takes that size at
    // once, as a headless one does (a window also asks its window for it).
    using ScreenHandler = std::function<void(int width, int height, bool fullScreen)>;
    void SetScreenHandler(ScreenHandler handler) { screen_ = std::move(handler); }

    // Delivers every input recorded for the current frame; call it before the frame runs.
    void DeliverDue();
    // One frame: the due inputs, then the frame.
    void Step();
    // The frame's delta to step with (-1: the run's fixed one), after DeliverDue.
    float frameDelta() const { return delta_; }
    bool finished() const;
    // 0 at the start, 1 at the end.
    double progress() const;
    // Whether a build other than this one recorded it (it may then play differently).
    bool foreignBuild() const { return ForeignBuild(replay_.header); }
    static bool ForeignBuild(const ReplayHeader& header);
    const ReplayHeader& header() const { return replay_.header; }

private:
    void Deliver(const ReplayEvent& e);

    const Replay& replay_;
    engine::Runtime& runtime_;
    engine::KeyInput* keys_;
    engine::PointerInput* pointers_;
    engine::GamepadInput* gamepads_;
    ScreenHandler screen_;
    bot::InputPoster poster_;
    size_t next_ = 0;
    int64_t firstFrame_ = 0;
    // The recorded window's frame length; -1 until one is recorded (fixed frames).
    float delta_ = -1;
};

// The line said when another build recorded a file.
std::string ForeignBuildNotice(const ReplayHeader& header);

}  // namespace game::replay
