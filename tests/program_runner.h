#pragma once
// Runs one of the built programs without a terminal: standard input from /dev/null, standard
// output and error each into a file of their own, bounded by timeout(1).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace corvane::testing {

// Asks ready again every 10 ms until it holds or limit has passed: whether it came to hold.
template <class Ready>
bool PollUntil(Ready ready, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    for (const auto until = std::chrono::steady_clock::now() + limit;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct ProgramResult {
    int exitCode = -1;   // -1: did not exit normally
    std::string out, err;
};

inline std::string SlurpAndRemove(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    return text;
}

// cwd: where the program runs (empty: here).
inline ProgramResult RunProgram(const std::vector<std::string>& command, const std::string& cwd = {}) {
    namespace fs = std::filesystem;
    std::string script = "cd \"$1\" && shift && exec timeout 30 \"$@\" </dev/null";
    std::vector<std::string> args = {"/bin/sh", "-c", script, "sh", cwd.empty() ? "." : cwd};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const fs::path base = fs::temp_directory_path() / ("corvane-run-" + std::to_string(::getpid()));
    const std::string outPath = base.string() + ".out", errPath = base.string() + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ProgramResult result;
    if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
        }
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = SlurpAndRemove(outPath);
    result.err = SlurpAndRemove(errPath);
    return result;
}

// Starts a program (a path, no shell) that the caller waits for or ends: standard input from
// /dev/null, standard output and error into files of their own. Returns the process, or -1.
inline pid_t SpawnProgram(const std::vector<std::string>& command, const std::string& outPath, const std::string& errPath) {
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace corvane::testing
