#pragma once
// Sets up one run of the game: the runtime, the window (or none), the scenes, the audio
// back end and the first scene. The desktop entry point, the headless driver and the
// benchmarks share it.
#include <memory>
#include <string>
#include <string_view>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/app/App.h"

namespace game {

struct GameAppOptions {
    // No window and no sound device: fixed frame steps and the recording audio back end.
    bool headless = true;
    // Seconds of game time per headless frame.
    float frameDelta = 1.0f / 60.0f;
    // Set up and start the first game of normal mode in the first frame, skipping the
    // launch's loading screen and the intro (scripts, the bot, benchmarks). Otherwise a
    // window launch shows the loading screen while the main scene loads, then the title.
    bool startFirstGame = false;
    // Headless runs start at the title; this makes them show the launch's loading screen as
    // a window launch does.
    bool launchSplash = false;
    // Frames before Run returns (-1: until the window closes).
    int maxFrames = -1;
    // The language of this run, a locale code ("ja"); empty: the stored choice, else the
    // system's preferred languages, else Simplified Chinese.
    std::string locale;
    // The on-screen layout shown in this run (ControlLayout::Row or Stick) whatever the
    // stored choice; none: the stored choice. Not stored.
    std::optional<int> controlLayout;
    // Frames last the delta each step is given (a window's measured one, or a recorded one
    // played back), headless too; a step given none lasts frameDelta.
    bool givenFrameDeltas = false;
    // Headless too, the desktop producers hand mouse and touch events on to the UI toolkit as
    // a window's do (a window's game played back).
    bool windowPointers = false;
    // The window's size in pixels (a recorded window's, played back); 0: the default.
    int windowWidth = 0, windowHeight = 0;
    // The window opens full screen.
    bool fullScreen = false;
    // The scale of the reference 720x1280 screen the art was baked at, for a window of
    // exactly that many pixels (the browser page at its screen's pixel density); 0: the
    // desktop's window, with art rasterized to fit it.
    float artScale = 0;
    // Not headless and no window opens: Start stops there (the caller reports it) instead of
    // running the game unseen.
    bool requireWindow = false;
};

// The locale codes --lang takes, in the project's order ("zh-Hans|zh-Hant|en|ja|ko").
std::string LanguageChoices();
// Checks a --lang value; throws engine::ArgumentException with a one-line message when the
// game has no such language.
void CheckLanguageOption(std::string_view code);

class GameApp {
public:
    explicit GameApp(GameAppOptions options = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::App& app() { return *app_; }
    const GameAppOptions& options() const { return options_; }
    // True when no window is open (asked for, or none could be opened).
    bool headless() const { return app_->headless(); }

    // Opens the window unless headless, installs the audio back end, registers the scenes
    // and loads the first one.
    void Start();
    // Runs frames until the window closes or maxFrames have run; returns the exit code.
    int Run();

private:
    void ConnectPointers();

    GameAppOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<engine::PointerInput> pointer_;
    engine::EventToken quitToken_ = 0;
};

}  // namespace game
