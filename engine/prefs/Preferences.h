#pragma once
// Stored integer preferences. Every change is written at once, atomically, so a crash
// never leaves a half-written file; a damaged file is kept aside rather than lost, and a
// file that cannot be read is left alone (values then live in memory for the run); a value
// that is not an integer is dropped alone. Processes may share one data directory: each
// change is merged into the file under an advisory lock (prefs.json.lock), so no process's
// values overwrite another's; values another process stored show here after the next
// change or Reload. The file is kept as every stored file is (StoredFile).
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Preferences {
public:
    using Values = std::map<std::string, int, std::less<>>;

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every stored key, sorted.
    static std::vector<std::string> Keys();
    // A change that depends on what is stored, made on the values as the file holds them at
    // the moment of writing (read again under the lock), so a change another process stored
    // meanwhile is merged rather than overwritten: a count that grows, a best that only
    // rises. `edit` is applied to the values in memory and then to those read from the
    // file, so it must depend on nothing but the values it is given.
    static void Update(const std::function<void(Values&)>& edit);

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
