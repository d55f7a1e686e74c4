#pragma once
// Stored integer preferences. Every change is written at once, atomically, so a crash
// never leaves a half-written file; a damaged file is kept aside rather than lost, and a
// file that cannot be read is left alone (values then live in memory for the run).
// Processes may share one data directory: each change is merged into the file under an
// advisory lock (prefs.json.lock), so no process's values overwrite another's; values
// another process stored show here after the next change or Reload.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Preferences {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every stored key, sorted.
    static std::vector<std::string> Keys();

    // Stores the file in `dir` from now on (the game's --data-dir); an empty path returns to
    // the user's data directory. Values are read again from the new place on next use.
    static void SetDataDirectory(const std::filesystem::path& dir);
    // The file values are read from and written to; empty when no place is known.
    static std::filesystem::path FilePath();
    // Drops what is in memory and reads the file again on next use, as a fresh start would.
    static void Reload();

    static constexpr const char* kFileName = "prefs.json";
};

}  // namespace engine
