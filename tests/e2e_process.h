#pragma once
// Starting the real programs of the end-to-end tests: no shell, standard input from /dev/null,
// standard output and error into one file, and an environment of our choosing; and telling when
// one of them waits.

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_runner.h"

extern char** environ;

namespace corvane::testing {

// This process's environment without the variables whose entries start with one of dropped
// ("NAME="), then the entries of added.
inline std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& dropped,
                                                   const std::vector<std::string>& added) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool drop = false;
        for (const std::string& prefix : dropped) drop = drop || entry.starts_with(prefix);
        if (!drop) env.push_back(entry);
    }
    env.insert(env.end(), added.begin(), added.end());
    return env;
}

// Starts args[0], looked up on PATH, with env as its whole environment; its output and errors go
// to output, opened with outputFlags (and O_WRONLY). extraFd, if not -1, becomes its fd 3.
// Returns the process, or -1 if it did not start.
inline pid_t SpawnWithOutput(std::vector<std::string> args, std::vector<std::string> env,
                             const std::filesystem::path& output, int outputFlags, int extraFd = -1) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | outputFlags, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// No thread of the process is running or in the disk's wait: each sleeps (for input, a timer,
// room to write, a child), or it is stopped, or the process is gone. A program that waits so has
// written all it had to write.
inline bool ProcessWaits(pid_t pid) {
    if (pid <= 0) return true;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (std::filesystem::directory_iterator task(tasks, error), end; !error && task != end; task.increment(error)) {
        std::ifstream stat(task->path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size()) continue;
        if (line[close + 2] == 'R' || line[close + 2] == 'D') return false;
    }
    return true;
}

// Waits until the process is gone, or a zombie (it runs no more either way); false when it still
// runs after limit.
inline bool WaitForExit(int pid, std::chrono::milliseconds limit) {
    return PollUntil(
        [pid] {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            if (!std::getline(stat, line)) return true;
            const std::size_t close = line.rfind(')');
            return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
        },
        limit);
}

}  // namespace corvane::testing
