// The replays kept beside the preferences: the best per mode as the records rank games, the
// last ten, and playback that leaves every stored file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "game/driver/DriverOptions.h"
#include "game/driver/HeadlessDriver.h"
#include "game/driver/ReplayRun.h"
#include "game/replay/ReplayStore.h"

namespace {

namespace fs = std::filesystem;
using game::replay::ReplayHeader;
using game::replay::ReplayStore;

// The process id keeps test runs going on at the same time out of each other's folders, and the
// removal clears what an earlier run with the same id left behind. The caller removes the folder
// at its end.
fs::path FreshStoreDirectory(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("replay_store_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Only the fields these tests vary are set. A game given no time keeps topMs at -1.
ReplayHeader Result(bool hardMode, int topLevel, int topMs = -1, bool headFixed = false) {
    ReplayHeader h;
    h.hardMode = hardMode;
    h.topLevel = topLevel;
    h.topMs = topMs;
    h.headFixed = headFixed;
    h.endFrame = uint32_t(100 + topLevel);  // tells the files apart
    return h;
}

// The replay has a header and no events, which is enough here because these tests read back only
// the header.
std::string Bytes(const ReplayHeader& h) { return game::replay::EncodeReplay(game::replay::Replay{h, {}}); }

// Binary mode keeps line ends untranslated, so the text holds the file's exact bytes. A file that
// cannot be opened reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReplayStoreTest, TheBestOfEachModeIsTheOneTheRecordsRankHighest) {
    engine::EngineServices services;
    engine::Log::SetEchoToStderr(false);
    const fs::path dir = FreshStoreDirectory("best");
    ReplayStore store(dir);
    EXPECT_FALSE(store.Best(false));
    // The rows build on each other: each expected level is the best after all the rows above it,
    // so their order matters.
    const struct {
        ReplayHeader game;
        int bestLevelAfter;  // of that mode's best file
    } games[] = {
        {Result(false, 3), 3},
        {Result(false, 2), 3},              // lower: the best stays
        {Result(true, 1), 1},               // the other mode has its own
        {Result(false, 5), 5},              // higher
        {Result(false, 9, 90000), 9},       // the top
        {Result(false, 9, 120000), 9},      // the top, but slower: stays
        {Result(false, 9, 60000, true), 9}, // faster to the top
    };
    int i = 0;
    for (const auto& g : games) {
        SCOPED_TRACE(i++);
        // Keep answers with a text, and an empty one means the game was kept.
        ASSERT_EQ(store.Keep(Bytes(g.game), g.game), "");
        auto best = store.Best(g.game.hardMode);
        ASSERT_TRUE(best);
        EXPECT_EQ(game::replay::DecodeReplay(Read(*best)).header.topLevel, g.bestLevelAfter);
    }
    // Three rows reach level 9, so the level alone cannot tell which of them was kept. The time
    // can: of 90000, 120000 and 60000 the last must have won.
    EXPECT_EQ(game::replay::DecodeReplay(Read(*store.Best(false))).header.topMs, 60000);
    EXPECT_EQ(store.Best(true)->filename(), "best_hardMode.mbreplay");
    fs::remove_all(dir);
}

TEST(ReplayStoreTest, KeepsTheLastTenGamesAndReplacesADamagedBest) {
    engine::EngineServices services;
    engine::Log::SetEchoToStderr(false);
    const fs::path dir = FreshStoreDirectory("last");
    ReplayStore store(dir);
    // Written before the first Keep, so that call meets the damaged file. The unnamed stream
    // closes at the end of the statement, which puts the bytes on disk in time.
    std::ofstream(dir / ReplayStore::BestName(false), std::ios::binary) << "MBRP damaged";
    // Twelve games, two more than are kept, with levels 0 to 9 and then 0 and 1. Game 9 is the
    // best, and the two lower games after it must not replace it.
    for (int level = 0; level < 12; ++level) {
        ASSERT_EQ(store.Keep(Bytes(Result(false, level % 10)), Result(false, level % 10)), "");
    }
    auto last = store.Last();
    ASSERT_EQ(last.size(), ReplayStore::kLastKept);
    // The newest first: games 11 .. 2 (level % 10).
    EXPECT_EQ(game::replay::DecodeReplay(Read(last.front())).header.topLevel, 1);
    EXPECT_EQ(game::replay::DecodeReplay(Read(last.back())).header.topLevel, 2);
    // The damaged best was moved aside and the first game took its place.
    EXPECT_EQ(game::replay::DecodeReplay(Read(*store.Best(false))).header.topLevel, 9);
    // rfind from position 0 matches only at the start of the name, so whatever follows "corrupt"
    // does not matter.
    bool movedAside = false;
    for (const auto& e : fs::directory_iterator(dir))
        movedAside |= e.path().filename().string().rfind("best_normalMode.mbreplay.corrupt", 0) == 0;
    EXPECT_TRUE(movedAside);
    fs::remove_all(dir);
}

// Keyed by relative path with the whole content as value, so comparing two of these maps shows an
// added, removed, renamed or changed file.
std::map<std::string, std::string> FilesOf(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = Read(e.path());
    return out;
}

// A game over moves the records and the games counted; watching it again moves nothing.
TEST(ReplayStoreTest, PlayingAReplayLeavesTheStoredFilesAsTheyWere) {
    const fs::path dir = FreshStoreDirectory("untouched");
    // The recording lies inside the compared folder, so playback must leave it unchanged too.
    const fs::path file = dir / "game.mbr";
    {
        // The block ends this run's services before the files are read for the comparison.
        engine::EngineServices services;
        game::driver::DriverOptions options;
        options.headless = true;
        options.play = true;
        options.dataDir = dir.string();
        options.record = file.string();
        engine::Preferences::SetDataDirectory(dir);
        engine::Random::InitState(engine::Random::kDefaultSeed);
        std::istringstream script("seconds 1\ncall GameManager BlockDrop\nseconds 3\ncall GameManager GameOver\n"
                                  "seconds 1\n");
        std::ostringstream out, err;
        ASSERT_EQ(game::driver::RunHeadlessScript(options, script, out, err), 0) << err.str();
    }
    const auto before = FilesOf(dir);
    // Without this the comparison could pass on a run that had counted no game. at() throws if the
    // preferences were never written.
    ASSERT_NE(before.at("prefs.json").find("Games"), std::string::npos) << before.at("prefs.json");
    {
        engine::EngineServices services;
        engine::Preferences::SetDataDirectory(dir);
        game::driver::DriverOptions options;
        options.headless = true;
        options.replay = file.string();
        options.dataDir = dir.string();
        std::ostringstream out, err;
        ASSERT_EQ(game::driver::RunReplayHeadless(options, out, err), 0) << err.str();
        // Playback has to reach the stopped state, or unchanged files would prove little.
        EXPECT_NE(out.str().find("\"state\":\"Stop\""), std::string::npos) << out.str();
    }
    EXPECT_EQ(FilesOf(dir), before);
    fs::remove_all(dir);
}

}  // namespace
