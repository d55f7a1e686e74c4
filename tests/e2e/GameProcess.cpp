/*
 * Starts the game binary with a pipe on each of its three standard streams, feeds it the whole
 * input, collects both outputs and returns them with the exit status. The helpers that interpret a
 * run work only on its captured standard output: it is cut into lines, each line is tried as JSON,
 * and lines of another shape are passed over. Running a script is the same launch with the
 * headless options and an emptied data folder put in front.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace e2e {

namespace {

// Takes the error number as the return value, the way the posix_spawn family reports it, so errno
// plays no part here.
void Check(int rc, const char* what) {
    if (rc != 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(rc));
}

}  // namespace

std::vector<std::string> GameRun::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<nlohmann::json> GameRun::States() const {
    std::vector<nlohmann::json> states;
    for (const std::string& line : Lines()) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which is no
        // object, so plain text between the states is skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("frame")) states.push_back(std::move(j));
    }
    return states;
}

std::vector<nlohmann::json> GameRun::LogEntries() const {
    std::vector<nlohmann::json> entries;
    for (const std::string& line : Lines()) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        // The size check keeps out any larger object that happens to carry both keys:
        // {"level":1,"text":"a","frame":2} has three and is not a log entry.
        if (j.is_object() && j.contains("level") && j.contains("text") && j.size() == 2)
            entries.push_back(std::move(j));
    }
    return entries;
}

std::vector<std::string> GameRun::LogTexts() const {
    std::vector<std::string> texts;
    for (const auto& e : LogEntries()) texts.push_back(e["text"].get<std::string>());
    return texts;
}

std::string GameBinary() {
    return MB_GAME_BINARY;
}

std::string ScriptPath(const std::string& name) {
    return std::string(MB_E2E_SCRIPTS) + "/" + name;
}

std::string FreshDirectory(const std::string& name) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side apart. Within one process the same
    // name gives the same folder, emptied again, so a test that launches twice over one folder
    // must keep the returned path.
    fs::path dir = fs::temp_directory_path() / ("melonbowl-e2e-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

GameRun RunGame(const std::vector<std::string>& args, const std::string& input,
                const std::vector<std::string>& env) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    Check(posix_spawn_file_actions_init(&actions), "file actions");
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // After the dup2 steps the child needs none of the original ends. If it kept in[1], it would
    // hold its own standard input open and never read end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> all{GameBinary()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so that vector must not change between here
    // and the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envText;
    // The names include "=", so each matches one whole variable name. Dropping the inherited
    // entries first means a "LANG=..." from the caller has no older rival in the list.
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        bool language = false;
        for (std::string_view name : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="})
            language = language || entry.starts_with(name);
        if (!language) envText.emplace_back(entry);
    }
    envText.insert(envText.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed on success and failure alike. While the parent still held out[1]
    // or err[1], the reads below would never report end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        Check(rc, "posix_spawn");
    }

    // Feed the input and drain both outputs together, so no pipe fills up and stalls.
    signal(SIGPIPE, SIG_IGN);
    GameRun run;
    size_t written = 0;
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    } else {
        // A blocking write of a large input could wait for the game while the game waits for its
        // own output to be read.
        fcntl(in[1], F_SETFL, O_NONBLOCK);
    }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        // Streams already closed are left out, so the slots shift: once standard output has ended,
        // standard error sits in slot 0 and the input in slot 1. An index of -1 means not polled
        // this round.
        int outAt = -1, errAt = -1, inAt = -1;
        if (outOpen) fds[outAt = n++] = {out[0], POLLIN, 0};
        if (errOpen) fds[errAt = n++] = {err[0], POLLIN, 0};
        if (in[1] >= 0) fds[inAt = n++] = {in[1], POLLOUT, 0};
        if (poll(fds, nfds_t(n), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        auto drain = [&](int at, int fd, std::string& into, bool& open) {
            // A hang-up also leads to a read, because data may still be waiting in the pipe; only
            // a read that returns nothing marks the stream as ended.
            if (at < 0 || !(fds[at].revents & (POLLIN | POLLHUP | POLLERR))) return;
            ssize_t got = read(fd, buf, sizeof buf);
            if (got > 0)
                into.append(buf, size_t(got));
            else
                open = false;
        };
        drain(outAt, out[0], run.out, outOpen);
        drain(errAt, err[0], run.err, errOpen);
        if (inAt >= 0 && (fds[inAt].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t put = write(in[1], input.data() + written, input.size() - written);
            if (put > 0) written += size_t(put);
            // Closing the pipe after the last byte is what gives the game its end of file.
            if (put < 0 || written == input.size()) {
                close(in[1]);
                in[1] = -1;
            }
        }
    }
    // The game may close both outputs with input still unread. Its pipe has to go before the wait,
    // or a game still reading would never finish.
    if (in[1] >= 0) close(in[1]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

GameRun RunScript(const std::string& name, const std::vector<std::string>& extra) {
    // The default `extra` holds "--play", so a caller that passes its own options replaces it and
    // must repeat it if wanted.
    std::vector<std::string> args{"--headless", "--data-dir", FreshDirectory(name), "--script",
                                  ScriptPath(name)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args);
}

bool Has(const nlohmann::json& list, const std::string& item) {
    // Compares whole elements, so "Mode" does not match "Modes", and elements that are not strings
    // never match.
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace e2e
