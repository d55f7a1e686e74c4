// Watching a game in the window: the playback bar's pause, speeds and progress worked by
// taps and keys as the window hands them on, its texts in the run's language, and the title's
// "Watch best game" pressed through the UI event system handing the kept best game to
// playback. The window is the headless shell's: the same app, scenes and event path.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/GameApp.h"
#include "game/bot/AutoPlayer.h"
#include "game/driver/StateWriter.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/RunRecording.h"
#include "game/replay/WatchRequest.h"
#include "game/replay/WindowPlayback.h"

// Named inside, so its helpers keep apart from the other files of a unity build.
namespace {
namespace window_playback {

namespace fs = std::filesystem;
using namespace game;
using nlohmann::json;

constexpr uint32_t kSeed = 777;

fs::path FreshDirectory(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("replay_window_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Recorded {
    std::string file;
    json finalState;
};

// The bot plays `frames` frames of normal mode in `language`, recorded.
Recorded RecordBotGame(const std::string& language, int frames) {
    engine::EngineServices services;
    engine::Log::SetEchoToStderr(false);
    const fs::path dir = FreshDirectory("bot_" + language);
    engine::Preferences::SetDataDirectory(dir);
    engine::Screen::ReportSize(540, 960, false);
    engine::Random::InitState(kSeed);
    GameAppOptions options;
    options.startFirstGame = true;
    options.locale = language;
    GameApp app(options);
    app.Start();
    Recorded run;
    {
        replay::ReplayRecorder recorder(replay::HeaderOfRun(app, kSeed, 540, 960, ""));
        bot::AutoPlayer player(app.runtime());
        for (int i = 0; i < frames; ++i) {
            app.runtime().Step();
            player.Tick();
        }
        run.finalState = driver::StateWriter(app.runtime()).Take();
        run.file = recorder.Finish(replay::PlayingHardMode());
    }
    fs::remove_all(dir);
    return run;
}

// What the bar adds to the screen is not the game's: the state without it.
json GameOnly(json state) {
    for (const char* key : {"uiBoxes", "visibleTexts", "sounds"}) state.erase(key);
    return state;
}

// A replay watched in the window, as main sets it up.
class Watching {
public:
    explicit Watching(const std::string& bytes) : recorded_(replay::DecodeReplay(bytes)) {
        engine::Log::SetEchoToStderr(false);
        scratch_.emplace(recorded_.header);
        engine::Preferences::SetDataDirectory(scratch_->path());
        app_ = std::make_unique<GameApp>(replay::SetUpRun(recorded_.header, true));
        app_->Start();
        playback_ = std::make_unique<replay::WindowPlayback>(*app_, recorded_);
        state_.emplace(app_->runtime());
    }
    ~Watching() {
        state_.reset();
        playback_.reset();
        app_.reset();
    }

    replay::WindowPlayback& playback() { return *playback_; }
    int64_t frame() { return app_->runtime().frameCount(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->app().RunFrame();
    }
    json State() { return state_->Take(); }
    bool Shows(const std::string& text) {
        const json state = State();
        for (const auto& t : state["visibleTexts"])
            if (t == text) return true;
        return false;
    }
    // The screen box of the bar's element `name` (driver coordinates: y up).
    json Box(const std::string& name) {
        const json state = State();
        for (const auto& box : state["uiBoxes"])
            if (box["name"] == name) return box["rect"];
        ADD_FAILURE() << "no " << name << " on the screen";
        return json{{"x", 0}, {"y", 0}, {"width", 0}, {"height", 0}};
    }
    // A click in the middle of a shown element, as the window reports it (SDL's y is down).
    void Click(const std::string& name) {
        const json r = Box(name);
        const float x = r["x"].get<float>() + r["width"].get<float>() / 2;
        const float y = r["y"].get<float>() + r["height"].get<float>() / 2;
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(x);
            e.button.y = int(float(engine::Screen::height()) - y);
            app_->app().HandleEvent(e);
        }
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        app_->app().HandleEvent(e);
        e.type = SDL_KEYUP;
        app_->app().HandleEvent(e);
    }
    float FillWidth() { return Box("Fill")["width"].get<float>(); }

private:
    engine::EngineServices services_;
    replay::Replay recorded_;
    std::optional<replay::ScratchDataDirectory> scratch_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<replay::WindowPlayback> playback_;
    std::optional<driver::StateWriter> state_;
};

struct BarTexts {
    const char* language;
    const char *playing, *paused, *ended, *speed1, *speed2, *speed4, *pauseHint, *resumeHint;
};

class PlaybackBarTest : public ::testing::TestWithParam<BarTexts> {};

TEST_P(PlaybackBarTest, PausesChangesSpeedAndShowsTheProgressWithoutChangingTheGame) {
    const BarTexts& t = GetParam();
    const Recorded recorded = RecordBotGame(t.language, 900);
    Watching w(recorded.file);
    w.Frames(30);
    EXPECT_EQ(w.frame(), 30);
    EXPECT_TRUE(w.Shows(t.playing));
    EXPECT_TRUE(w.Shows(t.speed1));
    EXPECT_TRUE(w.Shows(t.pauseHint));
    EXPECT_GT(w.FillWidth(), 0);

    // A click on the bar's left half pauses: no frame runs, the bar stands still.
    w.Click("State");
    w.Frames(1);
    const float paused = w.FillWidth();
    w.Frames(19);
    EXPECT_TRUE(w.playback().paused());
    EXPECT_EQ(w.frame(), 30);
    EXPECT_TRUE(w.Shows(t.paused));
    EXPECT_TRUE(w.Shows(t.resumeHint));
    EXPECT_EQ(w.FillWidth(), paused);
    w.Click("Hint");  // anywhere on that half
    w.Frames(10);
    EXPECT_FALSE(w.playback().paused());
    EXPECT_EQ(w.frame(), 40);

    // The right half goes 1x, 2x, 4x and back to 1x.
    const struct {
        int speed;
        const char* text;
    } speeds[] = {{2, t.speed2}, {4, t.speed4}, {1, t.speed1}};
    for (const auto& s : speeds) {
        SCOPED_TRACE(s.speed);
        w.Click("Speed");
        const int64_t before = w.frame();
        const float fill = w.FillWidth();
        w.Frames(10);
        EXPECT_EQ(w.playback().speed(), s.speed);
        EXPECT_EQ(w.frame() - before, 10 * s.speed);
        EXPECT_TRUE(w.Shows(s.text));
        EXPECT_GT(w.FillWidth(), fill);
    }
    // And the keys: Space pauses, 4 and 1 choose a speed.
    w.Key(SDLK_SPACE);
    w.Frames(5);
    EXPECT_TRUE(w.playback().paused());
    w.Key(SDLK_SPACE);
    w.Key(SDLK_4);
    w.Frames(5);
    EXPECT_EQ(w.playback().speed(), 4);
    EXPECT_FALSE(w.playback().paused());

    // To the end: the bar is full, says so, and the game is where the recorded one ended.
    w.Frames(400);
    EXPECT_TRUE(w.playback().player().finished());
    EXPECT_TRUE(w.Shows(t.ended));
    const json box = w.Box("Fill");
    const json track = w.Box("Rest");
    EXPECT_NEAR(box["width"].get<float>(), track["width"].get<float>(), 1.0f);
    EXPECT_EQ(GameOnly(w.State()).dump(), GameOnly(recorded.finalState).dump());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PlaybackBarTest,
    ::testing::Values(BarTexts{"en", "Playing", "Paused", "Replay ended", "Speed 1×", "Speed 2×", "Speed 4×",
                               "Tap or Space: pause", "Tap or Space: resume"},
                      BarTexts{"ja", "再生中", "一時停止中", "リプレイ終了", "速度 1×", "速度 2×", "速度 4×",
                               "タップかSpace：一時停止", "タップかSpace：再開"}),
    [](const auto& info) { return std::string(info.param.language == std::string("ja") ? "Japanese" : "English"); });

TEST(PlaybackNoticeTest, AFileOfAnotherBuildSaysSoInTheRunsLanguage) {
    Recorded recorded = RecordBotGame("ko", 60);
    replay::Replay file = replay::DecodeReplay(recorded.file);
    file.header.fingerprint = "0000000000000000";
    file.header.buildVersion = "0.9.1";
    Watching w(replay::EncodeReplay(file));
    w.Frames(2);
    EXPECT_TRUE(w.Shows("다른 빌드(0.9.1)에서 기록된 게임입니다: 다르게 진행될 수 있습니다"));
    // The same build's file shows none.
    Watching same(recorded.file);
    same.Frames(2);
    const json state = same.State();
    for (const auto& text : state["visibleTexts"])
        EXPECT_EQ(text.get<std::string>().find("다른 빌드"), std::string::npos) << text;
}

// The title's button, pressed as a player presses it: a pointer through the UI event system.
TEST(WatchBestGameTest, TheTitlesButtonHandsTheKeptBestGameToPlayback) {
    const Recorded recorded = RecordBotGame("en", 600);
    const fs::path dir = FreshDirectory("title");
    // Removed however the test ends.
    struct Removed {
        fs::path dir;
        ~Removed() { fs::remove_all(dir); }
    } removed{dir};
    std::optional<fs::path> watched;
    {
        engine::EngineServices services;
        engine::Log::SetEchoToStderr(false);
        engine::Preferences::SetDataDirectory(dir);
        replay::ReplayHeader result = replay::DecodeReplay(recorded.file).header;
        result.topLevel = 3;
        replay::Replay best{result, replay::DecodeReplay(recorded.file).events};
        ASSERT_EQ(replay::ReplayStore(dir / replay::ReplayStore::kFolderName).Keep(replay::EncodeReplay(best), result),
                  "");
        replay::SetWatchHandler([&](const fs::path& file) { watched = file; });
        engine::Screen::ReportSize(540, 960, false);
        GameAppOptions options;
        options.locale = "en";
        GameApp app(options);
        app.Start();
        driver::StateWriter state(app.runtime());
        auto watchBox = [&]() -> json {
            const json now = state.Take();
            for (const auto& box : now["uiBoxes"])
                if (box["name"] == "WatchBest" && box["kind"] == "control") return box["rect"];
            return nullptr;
        };
        json rect;
        for (int i = 0; i < 600 && rect.is_null(); ++i) {
            app.runtime().Step();
            if (i % 30 == 29) rect = watchBox();
        }
        ASSERT_FALSE(rect.is_null()) << "the title shows no Watch best game";
        engine::PointerEvent e;
        e.pointerId = 0;
        e.position = {rect["x"].get<float>() + rect["width"].get<float>() / 2,
                      rect["y"].get<float>() + rect["height"].get<float>() / 2};
        e.kind = engine::PointerEvent::Kind::Down;
        engine::EventSystem::QueuePointer(e);
        app.runtime().Step();
        app.runtime().Step();
        EXPECT_FALSE(watched) << "a press alone does not watch";
        e.kind = engine::PointerEvent::Kind::Up;
        engine::EventSystem::QueuePointer(e);
        app.runtime().Step();
        app.runtime().Step();
    }
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->filename(), replay::ReplayStore::BestName(false));
    std::ifstream in(*watched, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // What main does with it: the file plays in the window, the bar moving.
    Watching w(bytes);
    w.Frames(60);
    EXPECT_EQ(w.frame(), 60);
    EXPECT_GT(w.playback().player().progress(), 0.05);
    EXPECT_GT(w.FillWidth(), 0);
}

}  // namespace window_playback
}  // namespace
