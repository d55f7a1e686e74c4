// What recording costs the bot's play: a ten-minute game of the autoplay bot is played once
// with the recorder on (its frame time measured), then the recorder's own work for that
// game's inputs is timed alone and given per frame, beside the frame time and the file's size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/GamepadEvent.h"
#include "engine/app/KeyEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Value.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerEvent.h"
#include "game/GameApp.h"
#include "game/bot/AutoPlayer.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/RunRecording.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace replay = game::replay;

struct RecordedGame {
    replay::ReplayHeader header;
    std::vector<replay::ReplayEvent> events;
    std::vector<game::InputValue> values;  // per event, made ahead so the loop only records
    int64_t frames = 0;
    double frameSeconds = 0;  // the bot's frame with the recorder on, wall time
    size_t bytes = 0;
};

const RecordedGame& TenMinuteGame() {
    static const RecordedGame game = [] {
        engine::Log::SetEchoToStderr(false);
        const auto dir = std::filesystem::temp_directory_path() / "mb_bench_replay";
        std::filesystem::remove_all(dir);
        engine::Preferences::SetDataDirectory(dir);
        engine::Random::InitState(2024);
        game::GameAppOptions options;
        options.startFirstGame = true;
        game::GameApp app(options);
        app.Start();
        engine::Runtime& rt = app.runtime();
        replay::ReplayRecorder recorder(replay::HeaderOfRun(app, 2024, 720, 1280, ""));
        game::bot::AutoPlayer player(rt);
        RecordedGame out;
        const int frames = 10 * 60 * 60;
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            rt.Step();
            player.Tick();
        }
        out.frameSeconds = std::chrono::duration<double>(Clock::now() - t0).count() / frames;
        out.frames = frames;
        const std::string file = recorder.Finish(false);
        out.bytes = file.size();
        replay::Replay decoded = replay::DecodeReplay(file);
        out.header = decoded.header;
        out.events = std::move(decoded.events);
        for (const auto& e : out.events) {
            switch (e.valueType) {
                case replay::ValueType::Bool: out.values.emplace_back(e.integer != 0); break;
                case replay::ValueType::Int: out.values.emplace_back(int(e.integer)); break;
                case replay::ValueType::Float: out.values.emplace_back(e.x); break;
                case replay::ValueType::Vector2: out.values.emplace_back(engine::Vector2(e.x, e.y)); break;
                default: out.values.emplace_back(); break;
            }
        }
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(dir);
        return out;
    }();
    return game;
}

void BM_RecordBotGame(benchmark::State& state) {
    const RecordedGame& game = TenMinuteGame();
    engine::PointerEvent pointer;
    engine::KeyEvent key;
    for (auto _ : state) {
        replay::ReplayRecorder recorder(game.header);
        for (size_t i = 0; i < game.events.size(); ++i) {
            const auto& e = game.events[i];
            switch (e.kind) {
                case replay::EventKind::Post:
                    recorder.Post(e.a, game::InputState(e.sub), game.values[i]);
                    break;
                case replay::EventKind::Pointer:
                    pointer.kind = engine::PointerEvent::Kind(e.sub);
                    pointer.position = {e.x, e.y};
                    recorder.Pointer(pointer);
                    break;
                case replay::EventKind::Call: recorder.Call(e.a, e.b, engine::Value(e.integer != 0)); break;
                default: recorder.Host(e.a); break;
            }
        }
        benchmark::DoNotOptimize(recorder.eventBytes());
    }
    state.counters["frames"] = double(game.frames);
    state.counters["events"] = double(game.events.size());
    state.counters["file_bytes"] = double(game.bytes);
    state.counters["frame_us"] = game.frameSeconds * 1e6;
    // The recorder's time per frame of the game (seconds; shown with its unit prefix).
    state.counters["recording_per_frame"] = benchmark::Counter(
        double(game.frames) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordBotGame)->Unit(benchmark::kMicrosecond);

// What a window's recording adds to every frame whatever the player does: the look at the
// frame's measured length and at the screen (its size and full-screen state, recorded when
// they change), over the ten-minute game's frames; a resize every minute and a gamepad
// event every second stand for a player who uses them.
void BM_WindowRecordingPerFrame(benchmark::State& state) {
    const RecordedGame& game = TenMinuteGame();
    engine::Screen::ReportSize(720, 1280, false);
    engine::GamepadEvent pad;
    pad.type = engine::GamepadEventType::Axis;
    pad.name = "leftx";
    int64_t events = 0;
    for (auto _ : state) {
        replay::ReplayRecorder recorder(game.header);
        for (int64_t frame = 0; frame < game.frames; ++frame) {
            if (frame % 3600 == 1800) engine::Screen::ReportSize(frame % 7200 ? 1080 : 720, 1920, false);
            if (frame % 60 == 0) {
                pad.value = float(frame % 120) / 120.0f;
                recorder.Gamepad(pad);
            }
            recorder.FrameDelta(frame % 2 ? 1.0f / 60 : 1.0f / 59);
            recorder.Screen(engine::Screen::width(), engine::Screen::height(), engine::Screen::fullScreen());
        }
        events = recorder.eventCount();
        benchmark::DoNotOptimize(recorder.eventBytes());
    }
    state.counters["events"] = double(events);
    state.counters["recording_per_frame"] = benchmark::Counter(
        double(game.frames) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WindowRecordingPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
