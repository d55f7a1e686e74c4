/*
 * Plays whole games without a window and gathers their figures. RunPlaytest checks the policy
 * names, settles on a data folder and then plays game after game through PlayOneGame, printing one
 * summary per policy. PlayOneGame builds the services, the game and the bot on its own stack,
 * steps frames until the game ends, the time is up or the app stops, and copies the bot's counters
 * into the result. The games of one run share the data folder but not the services.
 */
#include "game/bot/Playtest.h"

#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/core/EngineServices.h"
#include "game/GameApp.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/Policy.h"

#include <unistd.h>

namespace game::bot {

PlaytestGame PlayOneGame(const std::string& policy, uint32_t seed, double minutes,
                         const std::filesystem::path& dataDir, int width, int height) {
    // Every game is a fresh launch: its own engine services, on the playtest's data folder.
    engine::EngineServices services;
    // Set before the GameApp exists, so that it starts with this folder, screen size and seed
    // already in place.
    engine::Log::SetEchoToStderr(false);
    engine::Preferences::SetDataDirectory(dataDir);
    engine::Screen::ReportSize(width, height, false);
    engine::Random::InitState(seed);
    GameAppOptions appOptions;
    appOptions.headless = true;
    appOptions.startFirstGame = true;
    GameApp app(appOptions);
    app.Start();
    engine::Runtime& rt = app.runtime();

    AutoPlayerOptions playerOptions;
    // The same seed feeds the engine's random source and the policy, so a policy that draws at
    // random repeats its draws for a given seed.
    playerOptions.policy = Policy::Make(policy, seed);
    playerOptions.takeOffers = false;
    AutoPlayer player(rt, std::move(playerOptions));

    PlaytestGame game;
    game.seed = seed;
    // Negative until the bot is first seen in a game; the frames before that do not count towards
    // the limit.
    double start = -1;
    const double limit = minutes * 60.0;
    while (true) {
        if (!app.app().RunFrame()) break;
        player.Tick();
        if (rt.frameCount() % 600 == 0)
            if (auto* null = engine::AudioSystem::Null()) null->ClearRecords();
        if (start < 0 && player.inGame()) start = rt.unscaledTime();
        if (start < 0) continue;
        // Leaving the game after it has begun means it is over. Running into the limit or the app
        // stopping by itself leaves `ended` false.
        if (!player.inGame()) {
            game.ended = true;
            break;
        }
        // The small tolerance keeps rounding in the summed frame times from costing one more
        // frame.
        if (rt.unscaledTime() - start >= limit - 1e-9) break;
    }
    player.Finish();
    const BotStats& s = player.stats();
    game.topLevel = s.highestLevels.empty() ? 0 : s.highestLevels.front();
    game.drops = s.drops;
    game.piecesLost = s.piecesLost;
    game.merges = s.merges;
    game.seconds = start < 0 ? 0 : rt.unscaledTime() - start;
    return game;
}

int RunPlaytest(const PlaytestOptions& options, std::ostream& out) {
    // All names are tried before the first game, so a typo in the last one costs no playing time.
    for (const std::string& name : options.policies)
        if (!Policy::Make(name, 0)) {
            out << "playtest: no policy named '" << name << "'\n";
            return 2;
        }
    std::filesystem::path dir = options.dataDir;
    const bool temporary = dir.empty();
    if (temporary) {
        // The process id keeps playtests that run at the same time in separate folders.
        dir = std::filesystem::temp_directory_path() / ("melonbowl-playtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // The figures are the report; the game's log lines would drown them (each game keeps
    // them off in its own services).
    for (const std::string& name : options.policies) {
        PlaytestSummary summary;
        summary.policy = name;
        // With seed 5 and three games every policy plays seeds 5, 6 and 7, so their figures can be
        // compared.
        for (int k = 0; k < options.games; ++k)
            summary.games.push_back(PlayOneGame(name, options.seed + uint32_t(k), options.minutes, dir, options.width,
                                                options.height));
        summary.Print(out, options.minutes);
        out.flush();
    }
    if (temporary) {
        // With an error code a folder that cannot be removed does not throw, and the exit status
        // stays 0.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return 0;
}

}  // namespace game::bot
