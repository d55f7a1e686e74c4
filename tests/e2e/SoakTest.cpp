// An hour of game time played by the bot: it must end cleanly with memory that stays flat.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "GameProcess.h"

namespace {

TEST(E2eSoakTest, AnHourOfBotPlayEndsCleanlyWithFlatMemory) {
    e2e::GameRun run = e2e::RunGame(
        {"--bot", "--headless", "--minutes", "60", "--seed", "1", "--data-dir", e2e::FreshDirectory("soak")});
    std::printf("%s", run.out.c_str());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(" 0 errors, 0 exceptions"), std::string::npos) << run.out;

    std::smatch m;
    const std::regex memory(R"(start ([0-9.]+)/[0-9.]+, middle ([0-9.]+)/[0-9.]+, end ([0-9.]+)/([0-9.]+))");
    ASSERT_TRUE(std::regex_search(run.out, m, memory)) << run.out;
    const double middle = std::stod(m[2]), end = std::stod(m[3]);
    // The second half of the hour may not grow what the first half settled at.
    EXPECT_LE(end, middle * 1.05 + 4.0) << run.out;

    // Nor may what the allocator counts as in use (resident memory also counts freed pages
    // the allocator keeps).
    const std::regex heap(R"(heap in use \(MiB\): start ([0-9.]+), middle ([0-9.]+), end ([0-9.]+))");
    ASSERT_TRUE(std::regex_search(run.out, m, heap)) << run.out;
    EXPECT_LE(std::stod(m[3]), std::stod(m[2]) + 1.0) << run.out;
}

}  // namespace
