#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

namespace {

// Binary mode keeps the bytes as they are, so damaged content can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Finds the copies by name prefix alone, since what follows "corrupt-" is up to the store. rfind
// with position 0 can match only at the start of the name. The order is that of the directory
// iterator and thus unspecified, so compare several copies only after sorting.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) found.push_back(e.path());
    return found;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and `pattern` holds
        // the real name afterwards.
        std::string pattern = (fs::path(::testing::TempDir()) / "prefsXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Preferences::SetDataDirectory(dir_);
    }
    void TearDown() override {
        // An empty path sends the store back to the location it derives from the environment.
        // Without this the next test outside the fixture would still point into the removed
        // directory.
        Preferences::SetDataDirectory({});
        fs::remove_all(dir_);
    }
    fs::path file() const { return dir_ / "prefs.json"; }

    fs::path dir_;
    LogCapture log_;
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    EXPECT_FALSE(Preferences::HasKey("Gold"));
    // A missing key gives the caller's default; -3 cannot be mistaken for a zero that was made up
    // on the way.
    EXPECT_EQ(Preferences::GetInt("Gold", -3), -3);
    Preferences::SetInt("Gold", 724);
    Preferences::SetInt("locale", 0);
    // The lowest 32-bit value has to be accepted; one less is refused as damage in
    // DamagedFileIsMovedAsideIntact.
    Preferences::SetInt("min", INT_MIN);
    Preferences::SetInt("Gold", 725);  // overwrite

    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("locale"));
    EXPECT_EQ(Preferences::GetInt("Gold"), 725);
    // The default 9 tells a stored zero from a missing key.
    EXPECT_EQ(Preferences::GetInt("locale", 9), 0);
    EXPECT_EQ(Preferences::GetInt("min"), INT_MIN);
    // Gold was set twice but is listed once. The comparison is sensitive to order as well.
    EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"Gold", "locale", "min"}));
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(PreferencesTest, DeletionsAreStored) {
    Preferences::SetInt("Gold", 724);
    Preferences::SetInt("skip", 1);
    Preferences::DeleteKey("Gold");
    // Deleting a key that was never set must neither fail nor disturb the others.
    Preferences::DeleteKey("absent");
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("Gold"));
    EXPECT_EQ(Preferences::GetInt("skip"), 1);

    Preferences::DeleteAll();
    Preferences::Reload();
    EXPECT_TRUE(Preferences::Keys().empty());
    // An emptied store is kept as a file without keys; the file itself is not removed.
    EXPECT_TRUE(fs::exists(file()));
}

// A crash after the temporary file was (partly) written and before the rename leaves that
// file behind; the stored values must be the old ones and the next write must succeed.
TEST_F(PreferencesTest, CrashBeforeRenameKeepsOldValues) {
    // The third leftover is the telling one: it is complete, valid JSON with other values, so
    // reading Gold as 1 would show that the store had picked up the temporary file.
    const char* leftovers[] = {"", "{\"Gold\": 1", "{\"Gold\": 1, \"skip\": 0}\n", "\x01\x02garbage"};
    for (const char* leftover : leftovers) {
        SCOPED_TRACE(leftover);
        // Drops "skip" from the round before, so that Keys() below is exactly Gold.
        Preferences::DeleteAll();
        Preferences::SetInt("Gold", 724);
        WriteText(dir_ / "prefs.json.tmp", leftover);

        Preferences::Reload();
        EXPECT_EQ(Preferences::Keys(), std::vector<std::string>{"Gold"});
        EXPECT_EQ(Preferences::GetInt("Gold"), 724);

        Preferences::SetInt("skip", 1);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("Gold"), 724);
        EXPECT_EQ(Preferences::GetInt("skip"), 1);
        // The write had to get past the leftover, and its own temporary file must be gone too.
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
    }
    // A leftover is no damage to the stored values: nothing is moved aside and nothing is logged.
    EXPECT_TRUE(CorruptCopies(dir_).empty());
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideIntact) {
    const char* contents[] = {
        "",                     // empty
        "{\"Gold\": 724",       // truncated
        "[724]",                // not an object
        "724",                  // a bare number
        "\xff\xfe\x01garbage",  // binary
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        for (auto& old : CorruptCopies(dir_)) fs::remove(old);
        log_.Clear();
        WriteText(file(), content);

        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("Gold"));
        EXPECT_TRUE(Preferences::Keys().empty());
        ASSERT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);
        auto copies = CorruptCopies(dir_);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadText(copies[0]), content);
        EXPECT_FALSE(fs::exists(file()));

        // Play goes on and stores new values; the damaged copy stays.
        Preferences::SetInt("skip", 1);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("skip"), 1);
        EXPECT_EQ(CorruptCopies(dir_).size(), 1u);
        fs::remove(file());
    }
}

// A damaged file with no lock file beside it (written by hand, or its lock removed) is
// still moved aside under the lock: a first writer elsewhere may make the lock and put a
// good file in its place between the read and the move. Where nothing is stored, reading
// makes no lock file.
TEST_F(PreferencesTest, ADamagedFileWithoutItsLockIsMovedAsideUnderTheLock) {
    const fs::path lock = dir_ / "prefs.json.lock";
    Preferences::Reload();
    EXPECT_TRUE(Preferences::Keys().empty());
    EXPECT_FALSE(fs::exists(lock));

    WriteText(file(), "{\"Gold\": 724");
    Preferences::Reload();
    EXPECT_TRUE(Preferences::Keys().empty());
    EXPECT_EQ(CorruptCopies(dir_).size(), 1u);
    EXPECT_TRUE(fs::exists(lock));
}

// Damaged after it was loaded (by another program): the next change moves it aside and
// stores what this run holds, and the warning says so rather than that values are gone.
TEST_F(PreferencesTest, AFileDamagedSinceTheLoadIsReplacedByTheValuesInMemory) {
    Preferences::SetInt("Gold", 724);
    WriteText(file(), "{\"Gold\": ");
    log_.Clear();
    Preferences::SetInt("Stars", 3);
    EXPECT_EQ(CorruptCopies(dir_).size(), 1u);
    const auto warnings = log_.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("the values held in memory replace it"), std::string::npos) << warnings[0];
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("Gold"), 724);
    EXPECT_EQ(Preferences::GetInt("Stars"), 3);
}

// Only a file that was read and does not parse is damaged. One that cannot be read (here a
// directory standing in its place: open works, read fails, even for root) stays where it is
// and is never written over; the values of the run live in memory.
TEST_F(PreferencesTest, UnreadableFileIsLeftInPlaceAndNotOverwritten) {
    fs::create_directory(file());
    // Shows at the end that the directory was neither replaced nor emptied.
    WriteText(file() / "inside", "kept");
    Preferences::Reload();
    EXPECT_TRUE(Preferences::Keys().empty());
    Preferences::SetInt("Gold", 724);
    Preferences::SetInt("skip", 1);
    EXPECT_EQ(Preferences::GetInt("Gold"), 724);
    auto errors = log_.Texts(LogLevel::Error);
    // One error in all, in spite of a load and two stores. A warning or a moved copy would mean
    // that the path for damaged files was taken.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("prefs.json"), std::string::npos) << errors[0];
    EXPECT_TRUE(log_.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(ReadText(file() / "inside"), "kept");
    EXPECT_TRUE(CorruptCopies(dir_).empty());
}

TEST_F(PreferencesTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    WriteText(file(), "first");
    Preferences::Reload();
    // Asking for the keys makes sure "first" has been read and moved aside before "second" is
    // written, whether Reload() reads at once or only on the next access.
    Preferences::Keys();
    WriteText(file(), "second");
    Preferences::Reload();
    Preferences::Keys();
    std::vector<std::string> kept;
    for (auto& p : CorruptCopies(dir_)) kept.push_back(ReadText(p));
    // Directory order is unspecified. The two copies are made in quick succession, so their names
    // have to differ even then.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

// A value that is not a 32-bit integer is dropped alone, named in a warning; the others
// are kept, and the next change writes the file without it.
TEST_F(PreferencesTest, AValueOfTheWrongKindIsDroppedAlone) {
    const char* values[] = {"\"724\"", "7.5", "2.0", "4294967296", "-2147483649", "null", "[1]", "{}"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        log_.Clear();
        WriteText(file(), std::string("{\"Gold\": 724, \"locale\": ") + value + ", \"skip\": 1}");
        Preferences::Reload();
        EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"Gold", "skip"}));
        auto warnings = log_.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"locale\""), std::string::npos) << warnings[0];
        EXPECT_TRUE(CorruptCopies(dir_).empty());

        Preferences::SetInt("Gold", 725);
        EXPECT_EQ(ReadText(file()).find("locale"), std::string::npos) << ReadText(file());
        Preferences::Reload();
        EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"Gold", "skip"}));
        EXPECT_EQ(Preferences::GetInt("Gold"), 725);
        EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);
    }
}

TEST_F(PreferencesTest, MissingDirectoryIsCreatedOnFirstWrite) {
    Preferences::SetDataDirectory(dir_ / "fresh" / "data");
    // Two levels of the path are missing. Reading from there counts as an empty store and logs
    // nothing; the first SetInt creates both levels.
    EXPECT_FALSE(Preferences::HasKey("skip"));
    Preferences::SetInt("skip", 1);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "fresh" / "data" / "prefs.json"));
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(PreferencesTest, UnwritablePlaceKeepsValuesInMemoryAndLogsOnce) {
    // A regular file as parent stops the creation of directories even for root, which permission
    // bits would not.
    WriteText(dir_ / "blocker", "a file, so no directory can be made below it");
    Preferences::SetDataDirectory(dir_ / "blocker" / "data");
    Preferences::SetInt("Gold", 724);
    Preferences::SetInt("skip", 1);
    Preferences::DeleteKey("skip");
    EXPECT_EQ(Preferences::GetInt("Gold"), 724);
    EXPECT_FALSE(Preferences::HasKey("skip"));
    // Three changes failed to reach the disk, yet the error appears once.
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
}

// Works without the fixture because it needs the default location. Only the path is asked for and
// no value is stored.
TEST(PreferencesLocation, FollowsTheUserDataDirectory) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME counts. A relative, empty or unset one falls back to
    // .local/share below HOME; the optional keeps empty and unset apart.
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/melonbowl/prefs.json"},
        {"relative/data", "/home/u/.local/share/melonbowl/prefs.json"},
        {"", "/home/u/.local/share/melonbowl/prefs.json"},
        {std::nullopt, "/home/u/.local/share/melonbowl/prefs.json"},
    };
    // Copies, because a later setenv may invalidate the pointers getenv returned.
    std::optional<std::string> savedXdg, savedHome;
    if (const char* v = getenv("XDG_DATA_HOME")) savedXdg = v;
    if (const char* v = getenv("HOME")) savedHome = v;
    Preferences::SetDataDirectory({});
    setenv("HOME", "/home/u", 1);
    for (auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(Preferences::FilePath(), fs::path(c.expected)) << c.xdg.value_or("<unset>");
    }
    Preferences::SetDataDirectory("/given/dir");
    // A directory that was set is used as it is, with no "melonbowl" part added.
    EXPECT_EQ(Preferences::FilePath(), fs::path("/given/dir/prefs.json"));
    Preferences::SetDataDirectory({});
    if (savedXdg)
        setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", savedHome->c_str(), 1);
}

}  // namespace

namespace {

// Runs `body` in a child process that first waits for the byte on `gate`; returns its pid.
pid_t Child(int gate, const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    char go = 0;
    // Blocks until the parent has forked both children and writes. Exit code 3 stands for a failed
    // gate, 4 for a writer that did not find the marker.
    if (read(gate, &go, 1) != 1) _exit(3);
    body();
    // _exit skips destructors and exit handlers. If the child returned instead, it would go on
    // running the test and delete the shared directory in TearDown().
    _exit(0);
}

int ExitCode(pid_t pid) {
    int status = 0;
    // A child that was killed by a signal or could not be waited for gives -1, so comparing with 0
    // catches crashes too.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// Two games on one data directory: both load the same file, then store their own keys at
// the same time. Every key of both ends in the file, and no temporary file is left.
TEST_F(PreferencesTest, TwoProcessesOnOneDirectoryLoseNothing) {
    Preferences::SetInt("TrueEnding", 1);
    // One pipe serves both children: each takes one byte of "gg", so a single write releases them
    // together.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    auto writer = [](const std::string& prefix) {
        // The prefix is captured by copy, as the reference parameter may be gone by the time the
        // child runs the inner function.
        return [prefix] {
            Preferences::Reload();
            if (Preferences::GetInt("TrueEnding") != 1) _exit(4);
            // Both processes start from the same loaded values. A store that wrote out just those
            // plus its own keys would drop what the other had stored meanwhile.
            for (int i = 0; i < 150; ++i) Preferences::SetInt(prefix + std::to_string(i), i);
        };
    };
    pid_t a = Child(gate[0], writer("a"));
    pid_t b = Child(gate[0], writer("b"));
    ASSERT_EQ(write(gate[1], "gg", 2), 2);
    close(gate[0]);
    close(gate[1]);
    EXPECT_EQ(ExitCode(a), 0);
    EXPECT_EQ(ExitCode(b), 0);

    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("TrueEnding"), 1);
    for (int i = 0; i < 150; ++i) {
        // The default -1 makes a lost key visible even for i = 0.
        EXPECT_EQ(Preferences::GetInt("a" + std::to_string(i), -1), i) << i;
        EXPECT_EQ(Preferences::GetInt("b" + std::to_string(i), -1), i) << i;
    }
    // Looks for ".tmp" anywhere in the name, so temporary files with a further suffix are caught
    // as well.
    for (auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_TRUE(CorruptCopies(dir_).empty());
}

// Writers killed at any moment while another writes: the file always parses and keeps the
// marker stored before them. Each writer says when it starts its write number `round`, so
// the kills land in a write however loaded the machine is, a little later each round.
TEST_F(PreferencesTest, KilledWritersNeverEmptyTheFile) {
    Preferences::SetInt("TrueEnding", 1);
    for (int round = 0; round < 20; ++round) {
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        auto writer = [round](int sign, int seed) {
            return [sign, round, seed] {
                Preferences::Reload();
                for (int i = 0;; ++i) {
                    if (i == round && write(sign, "w", 1) != 1) _exit(5);
                    Preferences::SetInt("k" + std::to_string((i + seed) % 50), i);
                }
            };
        };
        // A pipe of its own per writer, its write end closed here at once: it ends when that
        // writer does, so a writer that dies first cannot leave the wait below hanging.
        int signA[2], signB[2];
        ASSERT_EQ(pipe(signA), 0);
        pid_t a = Child(gate[0], writer(signA[1], round));
        close(signA[1]);
        ASSERT_EQ(pipe(signB), 0);
        pid_t b = Child(gate[0], writer(signB[1], round + 7));
        close(signB[1]);
        ASSERT_EQ(write(gate[1], "gg", 2), 2);
        close(gate[0]);
        close(gate[1]);
        for (int* sign : {signA, signB}) {
            char byte = 0;
            EXPECT_EQ(read(sign[0], &byte, 1), 1) << "round " << round << ": a writer ended before its write";
            close(sign[0]);
        }
        kill(a, SIGKILL);
        kill(b, SIGKILL);
        waitpid(a, nullptr, 0);
        waitpid(b, nullptr, 0);
        Preferences::Reload();
        ASSERT_EQ(Preferences::GetInt("TrueEnding"), 1) << "round " << round << ": " << ReadText(file());
    }
    EXPECT_TRUE(CorruptCopies(dir_).empty());
}
