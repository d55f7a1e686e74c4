// A replay ends where the recorded game ended: bot games of both modes and a scripted game
// with a heart offer and its reward, recorded, played back and compared state by state.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "game/GameApp.h"
#include "game/bot/AutoPlayer.h"
#include "game/driver/DriverOptions.h"
#include "game/driver/HeadlessDriver.h"
#include "game/driver/ReplayRun.h"
#include "game/driver/StateWriter.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/RunRecording.h"
#include "input/desktop/DesktopInput.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

constexpr int kSampleEvery = 100;
constexpr uint32_t kSeed = 20270102;

struct Played {
    std::vector<std::string> samples;  // the state every hundredth frame, then the final state
    std::string file;                  // the replay (recorded runs only)
};

fs::path FreshDirectory(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("replay_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The door a host's or a driver's call by name comes through.
void Call(const std::string& object, const std::string& operation, const engine::Value& value = {}) {
    if (auto* recorder = replay::ReplayRecorder::Active()) recorder->Call(object, operation, value);
    replay::ReplayRecorder::Delivering delivering;
    ASSERT_TRUE(engine::GameObject::Find(object)->SendMessage(operation, value));
}

// The bot plays `frames` frames on a fresh data folder; hard mode is chosen from the title.
Played RecordBotGame(bool hardMode, int frames) {
    engine::EngineServices services;
    engine::Log::SetEchoToStderr(false);
    const fs::path dir = FreshDirectory(hardMode ? "bot_hard" : "bot_normal");
    engine::Preferences::SetDataDirectory(dir);
    engine::Screen::ReportSize(540, 960, false);
    engine::Random::InitState(kSeed);
    GameAppOptions options;
    options.startFirstGame = !hardMode;
    GameApp app(options);
    app.Start();
    engine::Runtime& rt = app.runtime();
    replay::ReplayRecorder recorder(replay::HeaderOfRun(app, kSeed, 540, 960, ""));
    driver::StateWriter state(rt);
    if (hardMode) {
        rt.Step();
        Call("GameManager", "ToggleHardMode", true);
        Call("GameManager", "GameSet_firstStart_ByMode");
        Call("GameManager", "Init");
    }
    bot::AutoPlayer player(rt);
    Played run;
    for (int i = 0; i < frames; ++i) {
        rt.Step();
        player.Tick();
        if (rt.frameCount() % kSampleEvery == 0) run.samples.push_back(state.TakeLine());
    }
    run.samples.push_back(state.TakeLine());
    EXPECT_EQ(replay::PlayingHardMode(), hardMode);
    run.file = recorder.Finish(replay::PlayingHardMode());
    fs::remove_all(dir);
    return run;
}

Played PlayBack(const std::string& file) {
    engine::EngineServices services;
    engine::Log::SetEchoToStderr(false);
    const replay::Replay recorded = replay::DecodeReplay(file);
    replay::ScratchDataDirectory scratch(recorded.header);
    engine::Preferences::SetDataDirectory(scratch.path());
    GameApp app(replay::SetUpRun(recorded.header, true));
    app.Start();
    engine::Runtime& rt = app.runtime();
    driver::StateWriter state(rt);
    replay::ReplayPlayer player(recorded, rt, &rt.System<DesktopInput>().keyboard());
    EXPECT_FALSE(player.foreignBuild());
    Played run;
    while (!player.finished()) {
        player.Step();
        if (rt.frameCount() % kSampleEvery == 0) run.samples.push_back(state.TakeLine());
    }
    run.samples.push_back(state.TakeLine());
    return run;
}

class BotReplayTest : public ::testing::TestWithParam<bool> {};

TEST_P(BotReplayTest, EndsInTheRecordedStateFrameForFrame) {
    const bool hardMode = GetParam();
    // Three minutes of play: drops, merges, heart offers taken and a game over or more.
    Played recorded = RecordBotGame(hardMode, 3 * 60 * 60);
    const replay::Replay file = replay::DecodeReplay(recorded.file);
    EXPECT_EQ(file.header.hardMode, hardMode);
    EXPECT_GT(file.events.size(), 100u);
    Played played = PlayBack(recorded.file);
    ASSERT_EQ(played.samples.size(), recorded.samples.size());
    for (size_t i = 0; i < recorded.samples.size(); ++i)
        ASSERT_EQ(played.samples[i], recorded.samples[i]) << "sample " << i << " (frame about " << (i + 1) * kSampleEvery
                                                          << ")";

    // The bot went through screens (taps) as well as play (posts) ...
    auto count = [&](replay::EventKind kind) {
        return std::count_if(file.events.begin(), file.events.end(), [&](const auto& e) { return e.kind == kind; });
    };
    EXPECT_GT(count(replay::EventKind::Pointer), 0);
    EXPECT_GT(count(replay::EventKind::Post), 100);
    // ... and without one of its drops the game goes elsewhere: the comparison sees a change.
    replay::Replay changed = file;
    auto drop = std::find_if(changed.events.begin() + long(changed.events.size() / 4), changed.events.end(),
                             [](const auto& e) { return e.kind == replay::EventKind::Post && e.a == "Drop"; });
    ASSERT_NE(drop, changed.events.end());
    changed.events.erase(drop);
    EXPECT_NE(PlayBack(replay::EncodeReplay(changed)).samples.back(), recorded.samples.back());
}

INSTANTIATE_TEST_SUITE_P(Modes, BotReplayTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HardMode" : "NormalMode"; });

// A script with a heart offer the host rewards, recorded with --record and played back with
// --replay: the final state lines are the same bytes.
TEST(ScriptReplayTest, AGameWithAHeartOfferAndARewardPlaysBackToTheSameState) {
    const fs::path dir = FreshDirectory("reward");
    std::string recordedOut, playedOut;
    {
        engine::EngineServices services;
        driver::DriverOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.seed = 5;
        options.record = (dir / "reward.mbr").string();
        engine::Preferences::SetDataDirectory(dir);
        engine::Random::InitState(5);
        // The offer's script with one `state` at its end: a state takes the record of sounds
        // played since the one before, and playback prints only the last.
        std::ifstream original(fs::path(MB_E2E_SCRIPTS) / "reward_offer.txt");
        ASSERT_TRUE(original);
        std::string text, line;
        while (std::getline(original, line))
            if (line != "state") text += line + '\n';
        std::istringstream script(text + "state\n");
        std::ostringstream out, err;
        ASSERT_EQ(driver::RunHeadlessScript(options, script, out, err), 0) << err.str();
        recordedOut = out.str();
    }
    {
        engine::EngineServices services;
        driver::DriverOptions options;
        options.headless = true;
        options.replay = (dir / "reward.mbr").string();
        std::ostringstream out, err;
        ASSERT_EQ(driver::RunReplayHeadless(options, out, err), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        playedOut = out.str();
    }
    ASSERT_NE(recordedOut.find("\"life\":5"), std::string::npos) << "the reward was not earned";
    EXPECT_EQ(playedOut, recordedOut);
    fs::remove_all(dir);
}

}  // namespace
