#pragma once
// Runs the built game as a separate process, feeds it standard input and collects its
// exit status, standard output and standard error.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

struct GameRun {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out;
    std::string err;

    // Standard output, one line each.
    std::vector<std::string> Lines() const;
    // The JSON objects printed by `state` (lines with a "frame" key), in order.
    std::vector<nlohmann::json> States() const;
    // The entries printed by `log`, in order.
    std::vector<nlohmann::json> LogEntries() const;
    // Texts of the log entries.
    std::vector<std::string> LogTexts() const;
};

// The game binary under test and the folder of the e2e scripts.
std::string GameBinary();
std::string ScriptPath(const std::string& name);

// Runs the game with `args`, writing `input` to its standard input. The game sees this
// process's environment without its language settings (so it starts as with none), plus
// `env` ("NAME=value" entries).
GameRun RunGame(const std::vector<std::string>& args, const std::string& input = {},
                const std::vector<std::string>& env = {});

// Runs the script `name` headless with its own preferences folder and `extra` options.
GameRun RunScript(const std::string& name, const std::vector<std::string>& extra = {"--play"});

// A fresh empty folder below the test's temporary directory.
std::string FreshDirectory(const std::string& name);

// Whether the JSON array `list` holds the string `item`.
bool Has(const nlohmann::json& list, const std::string& item);

}  // namespace e2e
