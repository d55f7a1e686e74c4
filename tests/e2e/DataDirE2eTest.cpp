// A --data-dir that cannot hold stored data is said on standard error at the start, once,
// in every mode; the run goes on with its values in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;
using e2e::GameRun;
using e2e::RunGame;

// The search goes on one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Sets environment variables (nullopt: unset) for the game runs of one scope.
class Environment {
public:
    Environment(std::vector<std::pair<const char*, std::optional<std::string>>> values) {
        for (auto& [name, value] : values) {
            // The old value is copied into a string before Set runs, because a later setenv may
            // make the pointer from getenv invalid. Names are kept as bare pointers, so they must
            // outlive this object; string literals do.
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            Set(name, value);
        }
    }
    // A variable that did not exist before is unset again, not left behind as an empty one.
    ~Environment() {
        for (auto& [name, value] : saved_) Set(name, value);
    }

private:
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(E2eDataDirTest, AnUnusableDataDirIsSaidOnceAtTheStartInEveryMode) {
    const fs::path base = e2e::FreshDirectory("unusable");
    const fs::path file = base / "a-file";
    std::ofstream(file) << "not a folder";
    const fs::path readOnly = base / "read-only";
    fs::create_directory(readOnly);
    // The owner may list and enter the folder but not create anything in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);

    struct Place {
        std::string dir;
        bool needsPermissions;
    };
    // Four ways to be unusable: a plain file, a device, a path below a file, where no folder can
    // be made, and a folder without write permission.
    const std::vector<Place> places = {
        {file.string(), false},
        {"/dev/null", false},
        {(file / "below").string(), false},
        {readOnly.string(), true},  // root writes there whatever the permissions say
    };
    struct Mode {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int status;
        bool window;
    };
    const std::vector<Mode> modes = {
        {"driver", {"--headless", "--play"}, "frames 5\ncall GameManager GameOver\nframes 2\n", 0, false},
        {"summary", {"--headless", "--frames", "5"}, "", 0, false},
        {"bot", {"--bot", "--headless", "--minutes", "0.05"}, "", 0, false},
        {"playtest", {"--bot", "--headless", "--games", "1", "--minutes", "0.05"}, "", 0, false},
        // Without a display the window says so too and ends with status 1, after the start.
        {"window", {}, "", 1, true},
    };
    for (const Place& place : places) {
        if (place.needsPermissions && ::geteuid() == 0) continue;
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(mode.name) + " on " + place.dir);
            std::vector<std::string> args = mode.args;
            args.insert(args.end(), {"--data-dir", place.dir});
            // Lives for one pass of the loop, so the variables are back before the next mode runs.
            // Forcing SDL's x11 driver while DISPLAY is unset keeps the window from opening even
            // on a machine with a screen.
            std::optional<Environment> noDisplay;
            if (mode.window)
                noDisplay.emplace(std::vector<std::pair<const char*, std::optional<std::string>>>{
                    {"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
            GameRun run = RunGame(args, mode.input);
            EXPECT_EQ(run.status, mode.status) << run.err;
            // Exactly one hit each for the message and the path: a run that complained again at a
            // later store would fail here.
            EXPECT_EQ(Count(run.err, "cannot hold stored data"), 1u) << run.err;
            EXPECT_EQ(Count(run.err, place.dir), 1u) << run.err;
            // rfind with position 0 can match only at the very start, so the warning must come
            // before anything else on standard error.
            EXPECT_EQ(run.err.rfind("melonbowl: --data-dir ", 0), 0u) << run.err;
        }
    }
    // The runs were pointed at this file as if it were a folder and must not have overwritten it.
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a folder");
    fs::permissions(readOnly, fs::perms::owner_all);
}

TEST(E2eDataDirTest, AUsableDataDirIsNotMentioned) {
    const fs::path base = e2e::FreshDirectory("usable");
    // The second folder does not exist yet, so the game has to make all three levels itself.
    for (const fs::path& dir : {base, base / "to" / "be" / "made"}) {
        GameRun run = RunGame({"--headless", "--play", "--data-dir", dir.string()},
                              "frames 5\ncall GameManager GameOver\nframes 2\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        // The stored file shows that the folder was really used, not just accepted without a word.
        EXPECT_TRUE(fs::is_regular_file(dir / "prefs.json")) << dir;
    }
}

}  // namespace
