// The browser's benchmark page: the game's logic per frame with its bowl filled, measured
// in the page's own module (no canvas, no drawing). The results and the filled world go to
// the page's script, which steps the same world in a JavaScript physics engine beside it.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/BowlScenario.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/SvgRasterizer.h"

namespace {

EM_JS(void, mb_bench_result, (const char* json), { Module["mbBenchResult"](UTF8ToString(json)); });

using Clock = std::chrono::steady_clock;

// Frames of game logic with `pieces` in the bowl, `delta` seconds each: milliseconds per
// frame (mean and the slowest tenth's floor) and the pieces that stayed.
nlohmann::json MeasureFrames(int pieces, float delta, int frames, std::string* worldOut) {
    engine::EngineServices services;
    engine::SvgRasterizer::SetRasterScale(0.75f);
    engine::Log::SetEchoToStderr(false);
    engine::Preferences::SetDataDirectory("/tmp/bench-data");
    bench::BowlScenario scenario(delta);
    scenario.Fill(pieces, true);
    scenario.runtime().RunFrames(int(4.0f / delta));  // let them settle
    std::vector<double> ms;
    ms.reserve(std::size_t(frames));
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        scenario.runtime().RunFrames(1);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    double sum = 0;
    for (double v : ms) sum += v;
    std::sort(ms.begin(), ms.end());
    if (worldOut) *worldOut = scenario.WorldJson();
    return {{"pieces", scenario.PiecesInPlay()},
            {"asked", pieces},
            {"frameSeconds", delta},
            {"frames", frames},
            {"meanMs", sum / double(frames)},
            {"p90Ms", ms[std::size_t(double(ms.size()) * 0.9)]},
            {"medianMs", ms[ms.size() / 2]}};
}

}  // namespace

int main() {
    nlohmann::json out;
    try {
        // The game's own frame at the browser's 60 frames a second, 30 pieces in the bowl.
        out["logic30"] = MeasureFrames(30, 1.0f / 60.0f, 600, nullptr);
        // One physics step per frame (50 a second), 150 pieces: against the peer's world.
        std::string world;
        out["logic150"] = MeasureFrames(150, 0.02f, 500, &world);
        out["world"] = nlohmann::json::parse(world);
    } catch (const std::exception& e) {
        out["error"] = e.what();
    }
    mb_bench_result(out.dump().c_str());
    return 0;
}
