// The browser's benchmark page: the game's logic per frame with its bowl filled, measured
// in the page's own module (no canvas, no drawing). The results and the filled world go to
// the page's script, which steps the same world in a JavaScript physics engine beside it.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/BowlScenario.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/math/Median.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/SvgRasterizer.h"

namespace {

EM_JS(void, mb_bench_result, (const char* json), { Module["mbBenchResult"](UTF8ToString(json)); });
// The peer engine, in the page's script: builds the given world (sleeping bodies allowed
// or not) and steps it n times, returning the milliseconds taken.
// The peer's solver runs its own iteration counts, or the game's when they are given.
EM_JS(void, mb_peer_build, (const char* world, int sleeping, int velocityIterations, int positionIterations), {
    Module["mbPeerBuild"](UTF8ToString(world), !!sleeping, velocityIterations, positionIterations);
});
EM_JS(double, mb_peer_steps, (int n), { return Module["mbPeerSteps"](n); });
EM_JS(char*, mb_peer_summary, (), {
    var s = JSON.stringify(Module["mbPeerSummary"]());
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

using Clock = std::chrono::steady_clock;

// A game with its bowl filled with `pieces` mixed pieces and settled, `delta` seconds a frame.
struct FilledBowl {
    engine::EngineServices services;
    std::unique_ptr<bench::BowlScenario> scenario;
    FilledBowl(int pieces, float delta) {
        // What the page's game would set, in these services of its own.
        engine::SvgRasterizer::SetRasterScale(0.75f);
        engine::Log::SetEchoToStderr(false);
        engine::Preferences::SetDataDirectory("/tmp/bench-data");
        scenario = std::make_unique<bench::BowlScenario>(delta);
        scenario->Fill(pieces, true);
        scenario->runtime().RunFrames(int(4.0f / delta));  // let them settle
    }
    // Milliseconds of each of `frames` frames.
    std::vector<double> Frames(int frames) {
        std::vector<double> ms;
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            scenario->runtime().RunFrames(1);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        return ms;
    }
};

nlohmann::json Summary(int pieces, const std::vector<double>& ms) {
    double sum = 0;
    for (double v : ms) sum += v;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return {{"pieces", pieces},
            {"frames", ms.size()},
            {"meanMs", sum / double(ms.size())},
            {"medianMs", engine::Median(ms)},
            {"p90Ms", sorted[std::size_t(double(sorted.size()) * 0.9)]}};
}

// The game's logic per frame at the browser's 60 frames a second, 30 pieces in the bowl.
nlohmann::json Logic30() {
    FilledBowl bowl(30, 1.0f / 60.0f);
    return Summary(bowl.scenario->PiecesInPlay(), bowl.Frames(600));
}

// 150 pieces at one physics step a frame (50 a second), beside the same world in the peer,
// both letting resting bodies sleep or both keeping every body awake:
// rounds of 50 of the game's frames and 50 of the peer's steps taken in turn, so both see
// the same machine; the figures are medians over the rounds.
nlohmann::json AgainstPeer(bool sleeping, bool gameIterations) {
    constexpr int kRounds = 20, kPerRound = 50;
    FilledBowl bowl(150, 0.02f);
    bowl.scenario->AllowSleeping(sleeping);
    auto& physics = bowl.scenario->runtime().System<engine::PhysicsWorld>();
    mb_peer_build(bowl.scenario->WorldJson().c_str(), sleeping ? 1 : 0,
                  gameIterations ? physics.velocityIterations : 0, gameIterations ? physics.positionIterations : 0);
    std::vector<double> ours, peer, ratio, all, bare;
    for (int r = 0; r < kRounds; ++r) {
        // Box2D alone on the game's own world, the same iteration counts: its share of a frame
        // (only with every body awake, where the extra steps cannot hasten sleep).
        if (!sleeping) {
            auto b0 = Clock::now();
            for (int i = 0; i < kPerRound; ++i)
                physics.native().Step(0.02f, physics.velocityIterations, physics.positionIterations);
            bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - b0).count() / kPerRound);
        }
        std::vector<double> ms = bowl.Frames(kPerRound);
        double sum = 0;
        for (double v : ms) sum += v;
        all.insert(all.end(), ms.begin(), ms.end());
        const double peerMs = mb_peer_steps(kPerRound) / kPerRound;
        ours.push_back(sum / kPerRound);
        peer.push_back(peerMs);
        ratio.push_back(peerMs / (sum / kPerRound));
    }
    char* summary = mb_peer_summary();
    nlohmann::json peerInfo = nlohmann::json::parse(summary);
    std::free(summary);
    nlohmann::json game = Summary(bowl.scenario->PiecesInPlay(), all);
    game["roundMedianMs"] = engine::Median(ours);
    game["awake"] = bowl.scenario->AwakeBodies();
    if (!bare.empty()) game["bareBox2dRoundMedianMs"] = engine::Median(bare);
    peerInfo["roundMedianMs"] = engine::Median(peer);
    return {{"game", game}, {"peer", peerInfo}, {"peerOverGame", engine::Median(ratio)}, {"rounds", kRounds},
            {"perRound", kPerRound}};
}

}  // namespace

int main() {
    nlohmann::json out;
    try {
        out["logic30"] = Logic30();
        out["peerNoSleeping"] = AgainstPeer(false, false);
        out["peerSleeping"] = AgainstPeer(true, false);
        out["peerGameIterations"] = AgainstPeer(false, true);
    } catch (const std::exception& e) {
        out["error"] = e.what();
    }
    mb_bench_result(out.dump().c_str());
    return 0;
}
