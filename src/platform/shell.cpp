#include "platform/shell.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string CommandInterpreterPath() {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        std::string path = Variable(name);
        if (!path.empty()) return path;
    }
    return "/bin/sh";
}

void RunCommandInterpreter(Console& con) {
    std::string path = CommandInterpreterPath();
    // Shown before the hand-over: a terminal without an alternate screen keeps what it shows then.
    con.Present();
    con.Suspend();

    // Like system(): Ctrl-C and Ctrl-\ typed in the shell are for the shell, not for us.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInt {}, oldQuit {};
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    pid_t child = fork();
    if (child == 0) {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
        char* argv[] = {path.data(), nullptr};
        execvp(argv[0], argv);
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }

    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    con.Resume();
}

}  // namespace corvane
