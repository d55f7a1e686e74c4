/*
 * Runs the autoplay player from application start to printed summary. RunBotSession counts log
 * entries through a sink, starts the application and hands over to Play, which alternates one
 * application frame with one player tick until the time is up or the application stops. Play
 * samples memory at the start, about halfway and at the end, and PrintSummary writes these with
 * the player's counts. The log sink and the echo setting are global, so both are put back before
 * returning.
 */
#include "game/bot/BotSession.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/GameApp.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/MemoryUsage.h"

namespace game::bot {

namespace {

std::string Mib(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

void PrintSummary(std::ostream& out, const BotStats& s, int64_t frames, double gameSeconds,
                  double wallSeconds, const MemoryUsage (&memory)[3],
                  const std::map<engine::LogLevel, int>& logCounts) {
    out << "games: " << s.games << '\n';
    out << "highest level per game:";
    for (int level : s.highestLevels) out << ' ' << level;
    out << '\n';
    out << "merges: " << s.merges << '\n';
    out << "pieces lost: " << s.piecesLost << '\n';
    out << "drops: " << s.drops << ", heart offers taken: " << s.rewardsTaken << ", button taps: " << s.taps
        << ", screens left by name: " << s.namedCalls << '\n';
    char rate[96];
    // A run without measurable wall time prints a rate of 0.0 instead of dividing by zero.
    std::snprintf(rate, sizeof rate, "%.1f", wallSeconds > 0 ? double(frames) / wallSeconds : 0.0);
    char times[96];
    std::snprintf(times, sizeof times, "%.1f s of game time in %.2f s of wall time", gameSeconds,
                  wallSeconds);
    out << "frames: " << frames << " (" << times << ")\n";
    out << "frames per wall second: " << rate << '\n';
    out << "memory (resident/peak MiB): start " << Mib(memory[0].residentMiB) << '/' << Mib(memory[0].peakMiB)
        << ", middle " << Mib(memory[1].residentMiB) << '/' << Mib(memory[1].peakMiB) << ", end "
        << Mib(memory[2].residentMiB) << '/' << Mib(memory[2].peakMiB) << '\n';
    out << "heap in use (MiB): start " << Mib(memory[0].heapMiB) << ", middle " << Mib(memory[1].heapMiB)
        << ", end " << Mib(memory[2].heapMiB) << '\n';
    // Uses find because the map is const and a level that was never logged has no entry; it reads
    // as 0.
    auto count = [&](engine::LogLevel l) {
        auto it = logCounts.find(l);
        return it == logCounts.end() ? 0 : it->second;
    };
    out << "log: " << count(engine::LogLevel::Warning) << " warnings, " << count(engine::LogLevel::Error)
        << " errors, " << count(engine::LogLevel::Exception) << " exceptions\n";
}

void Play(GameApp& app, const BotSessionOptions& options, std::ostream& out,
          const std::map<engine::LogLevel, int>& logCounts) {
    engine::Runtime& rt = app.runtime();
    AutoPlayerOptions playerOptions;
    playerOptions.policy = Policy::Make(options.policy, options.seed);
    AutoPlayer player(rt, std::move(playerOptions));
    // A negative limit means none. 1.5 minutes become 90 seconds, compared with the runtime's own
    // unscaled clock and not with the time since Play began.
    const double limit = options.minutes ? *options.minutes * 60.0 : -1;
    MemoryUsage memory[3] = {MemoryUsage::Now(), {}, {}};
    bool middleTaken = false;
    const auto wallStart = std::chrono::steady_clock::now();
    const int64_t firstFrame = rt.frameCount();
    // The small tolerance absorbs rounding in the summed frame times: a clock at 59.9999999999
    // ends a one minute run instead of adding a frame.
    while (limit < 0 || rt.unscaledTime() < limit - 1e-9) {
        // The tick follows the frame, so the player sees its result and what it posts is for later
        // frames. A false return ends the session early, still with a summary.
        if (!app.app().RunFrame()) break;
        player.Tick();
        // Nobody reads the record of sounds played in a bot run.
        if (rt.frameCount() % 600 == 0)
            if (auto* null = engine::AudioSystem::Null()) null->ClearRecords();
        if (!middleTaken && limit > 0 && rt.unscaledTime() >= limit / 2) {
            memory[1] = MemoryUsage::Now();
            middleTaken = true;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    player.Finish();
    memory[2] = MemoryUsage::Now();
    // Without a limit, or when the run ended before its half, there is no middle sample and the
    // end values stand in for it.
    if (!middleTaken) memory[1] = memory[2];
    PrintSummary(out, player.stats(), rt.frameCount() - firstFrame, rt.unscaledTime(), wall, memory,
                 logCounts);
}

}  // namespace

int RunBotSession(const BotSessionOptions& options, std::ostream& out) {
    // The summary counts what went wrong; the lines themselves would drown it.
    std::map<engine::LogLevel, int> logCounts;
    const bool echo = engine::Log::EchoToStderr();
    if (options.headless) engine::Log::SetEchoToStderr(false);
    // The sink refers to the local `logCounts`, so it must be removed before this function
    // returns.
    const int sink = engine::Log::AddSink([&](const engine::LogEntry& e) { ++logCounts[e.level]; });
    int status = 0;
    {
        // The inner scope destroys the application while the sink and the echo setting are still
        // in place, so what it logs on shutdown is handled like the rest.
        GameAppOptions appOptions;
        appOptions.headless = options.headless;
        appOptions.startFirstGame = true;
        appOptions.locale = options.locale;
        appOptions.controlLayout = options.controlLayout;
        GameApp app(appOptions);
        app.Start();
        // A window was asked for but the application runs headless. With no minutes given either,
        // no closing window and no limit would end the loop; with minutes the run goes ahead
        // headless.
        if (!options.headless && app.headless() && !options.minutes) {
            out << "bot: no window could be opened; play headless with --headless --minutes M\n";
            status = 1;
        } else {
            Play(app, options, out, logCounts);
        }
    }
    engine::Log::RemoveSink(sink);
    engine::Log::SetEchoToStderr(echo);
    return status;
}

}  // namespace game::bot
