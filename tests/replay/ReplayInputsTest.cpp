// Inputs that reach the game from outside the driver's commands: a window's resizes, the
// gamepad, and the host's lines and reward reports as the host bridge receives them. Each is
// recorded as a window's run records it, played back with `--replay FILE --headless`, and the
// final state line compared byte for byte.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "game/GameApp.h"
#include "game/driver/DriverOptions.h"
#include "game/driver/ReplayRun.h"
#include "game/driver/StateWriter.h"
#include "game/replay/RunRecording.h"
#include "game/replay/WindowRecording.h"
#include "services/AdSdk.h"
#include "services/NativeMessageReceiver.h"

// Named inside, so its helpers keep apart from the other files of a unity build.
namespace {
namespace inputs {

namespace fs = std::filesystem;
using namespace game;

constexpr uint32_t kSeed = 424242;

struct Recorded {
    replay::Replay replay;
    std::string file;
    std::string finalState;
};

fs::path FreshDirectory(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("replay_inputs_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The window's frame loop, headless: the shell's events, the frame hook, the step.
void Frames(GameApp& app, int n) {
    for (int i = 0; i < n; ++i) app.app().RunFrame();
}

void Key(GameApp& app, SDL_Keycode key) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        app.app().HandleEvent(e);
        Frames(app, 2);
    }
}

void PadButton(GameApp& app, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 3;
    e.cbutton.button = Uint8(button);
    app.app().HandleEvent(e);
}

void PadAxis(GameApp& app, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    app.app().HandleEvent(e);
}

struct WindowRun {
    int width = 540, height = 960;
    bool startsInGame = true;  // else at the title
};

// A window's run (by default of the first normal-mode game), recorded as the window records it.
Recorded RecordWindowRun(const std::string& name, const std::function<void(GameApp&)>& play,
                         WindowRun shape = {}) {
    engine::EngineServices services;
    engine::Log::SetEchoToStderr(false);
    const fs::path dir = FreshDirectory(name);
    engine::Preferences::SetDataDirectory(dir);
    engine::Screen::ReportSize(shape.width, shape.height, false);
    engine::Random::InitState(kSeed);
    GameAppOptions options;
    options.startFirstGame = shape.startsInGame;
    options.windowPointers = true;
    GameApp app(options);
    app.Start();
    Recorded run;
    {
        replay::WindowRecording recording(app, kSeed, "", replay::ReplayStore(dir / "replays"));
        driver::StateWriter state(app.runtime());
        play(app);
        run.finalState = state.TakeLine();
        run.file = recording.recorder().Finish(replay::PlayingHardMode());
    }
    run.replay = replay::DecodeReplay(run.file);
    fs::remove_all(dir);
    return run;
}

// `--replay FILE --headless`: its first line, the final state.
std::string PlayBack(const std::string& bytes, const std::string& name) {
    const fs::path dir = FreshDirectory(name + "_play");
    const fs::path file = dir / "game.mbreplay";
    std::ofstream(file, std::ios::binary) << bytes;
    engine::EngineServices services;
    driver::DriverOptions options;
    options.headless = true;
    options.replay = file.string();
    std::ostringstream out, err;
    EXPECT_EQ(driver::RunReplayHeadless(options, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    fs::remove_all(dir);
    std::string line = out.str();
    return line.substr(0, line.find('\n'));
}

// The same file without the events of `kind`.
std::string Without(replay::Replay replay, replay::EventKind kind) {
    std::erase_if(replay.events, [&](const replay::ReplayEvent& e) { return e.kind == kind; });
    return replay::EncodeReplay(replay);
}

long Count(const Recorded& run, replay::EventKind kind) {
    return std::count_if(run.replay.events.begin(), run.replay.events.end(),
                         [&](const auto& e) { return e.kind == kind; });
}

TEST(ReplayInputsTest, AWindowResizedMidGamePlaysBackAtEachSize) {
    Recorded run = RecordWindowRun("resize", [](GameApp& app) {
        Frames(app, 60);
        Key(app, SDLK_SPACE);
        Frames(app, 90);
        // What the shell reports on a window event: wider, then full screen at a landscape size.
        engine::Screen::ReportSize(720, 1280, false);
        Frames(app, 30);
        Key(app, SDLK_LEFT);
        Key(app, SDLK_SPACE);
        Frames(app, 90);
        engine::Screen::ReportSize(1920, 1080, true);
        Frames(app, 30);
        Key(app, SDLK_SPACE);
        Frames(app, 120);
    });
    ASSERT_EQ(Count(run, replay::EventKind::Screen), 2);
    EXPECT_EQ(PlayBack(run.file, "resize"), run.finalState);
    // At the size it started at, the same inputs end elsewhere.
    EXPECT_NE(PlayBack(Without(run.replay, replay::EventKind::Screen), "resize_without"), run.finalState);
}

// A call by name, recorded as the driver's `call` records it.
void Call(const std::string& object, const std::string& operation, const engine::Value& value = {}) {
    if (auto* recorder = replay::ReplayRecorder::Active()) recorder->Call(object, operation, value);
    replay::ReplayRecorder::Delivering delivering;
    ASSERT_TRUE(engine::GameObject::Find(object)->SendMessage(operation, value));
}

// A window size chosen in the settings is the window's to carry out: the screen changes when
// the window answers, not when asked. Here the recording ends before the answer came.
TEST(ReplayInputsTest, AWindowSizeAskedForChangesTheScreenOnlyWhenTheWindowAnswers) {
    bool asked = false;
    Recorded run = RecordWindowRun(
        "request",
        [&](GameApp& app) {
            // The window, slow to resize: it takes the request and answers later (never, here).
            engine::Screen::SetHost([&](int, int, bool) { asked = true; });
            Frames(app, 30);
            Call("SettingPanel", "Show");
            Frames(app, 2);
            Call("ResolutionManager", "ResolutionOptionChange", engine::Value(0));
            Frames(app, 5);
            engine::Screen::ClearHost();
        },
        {1920, 1080, false});
    ASSERT_TRUE(asked);
    EXPECT_EQ(Count(run, replay::EventKind::Screen), 0);
    ASSERT_NE(run.finalState.find("\"fieldRect\":{\"x\":656.25,"), std::string::npos) << "the screen changed";
    EXPECT_EQ(PlayBack(run.file, "request"), run.finalState);
}

TEST(ReplayInputsTest, AGameOnTheGamepadPlaysBackToTheSameState) {
    Recorded run = RecordWindowRun("gamepad", [](GameApp& app) {
        Frames(app, 60);
        for (int drop = 0; drop < 4; ++drop) {
            // The stick pushes the held piece aside, A drops it, LB turns the next one.
            PadAxis(app, SDL_CONTROLLER_AXIS_LEFTX, Sint16(drop % 2 ? 30000 : -30000));
            Frames(app, 12 + 7 * drop);
            PadAxis(app, SDL_CONTROLLER_AXIS_LEFTX, 0);
            PadButton(app, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
            Frames(app, 2);
            PadButton(app, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
            PadButton(app, SDL_CONTROLLER_BUTTON_A, true);
            Frames(app, 2);
            PadButton(app, SDL_CONTROLLER_BUTTON_A, false);
            Frames(app, 80);
        }
    });
    ASSERT_GE(Count(run, replay::EventKind::Gamepad), 4 * 6);
    EXPECT_EQ(PlayBack(run.file, "gamepad"), run.finalState);
    EXPECT_NE(PlayBack(Without(run.replay, replay::EventKind::Gamepad), "gamepad_without"), run.finalState);
}

// The host's door: AutoAdSettings.Receiver by name, and the SDK's reward reports, called as
// a phone's host calls them (no driver command in between).
TEST(ReplayInputsTest, AHeartOfferTheHostAnswersPlaysBackToTheSameState) {
    const std::string rewardId = "3928572187421";
    Recorded run = RecordWindowRun("host", [&](GameApp& app) {
        Frames(app, 36);
        ASSERT_TRUE(engine::GameObject::Find("AutoAdSettings")->SendMessage("Receiver", std::string("Reward False")));
        Frames(app, 1);
        // The game's own offer of a heart, as a lost piece makes it (a call by name, recorded).
        Call("GameManager", "SetupRewardCanvas", engine::Value(1));
        Frames(app, 2);
        Key(app, SDLK_RETURN);  // Watch
        // The video ended unearned; Watch again, and this time it pays.
        EXPECT_TRUE(services::AdSdk::ReportRewardUnearned(rewardId));
        Frames(app, 1);
        Key(app, SDLK_RETURN);
        EXPECT_TRUE(services::NativeMessageReceiver::Deliver(rewardId));
        Frames(app, 30);
    });
    EXPECT_EQ(Count(run, replay::EventKind::Host), 1);
    EXPECT_EQ(Count(run, replay::EventKind::NoReward), 1);
    EXPECT_EQ(Count(run, replay::EventKind::Reward), 1);
    // The call by name is recorded once, as a call: what it sets off is not recorded again.
    EXPECT_EQ(Count(run, replay::EventKind::Call), 1);
    ASSERT_NE(run.finalState.find("\"life\":5"), std::string::npos) << "the reward was not earned";
    EXPECT_EQ(PlayBack(run.file, "host"), run.finalState);
}

}  // namespace inputs
}  // namespace
