#include "terminal/terminal_restore.h"

#include <ncurses.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "terminal/terminal_input.h"

#if defined(__SANITIZE_ADDRESS__)
// ncurses keeps the screen it began before it found TERM unknown, and has no call that frees it;
// LeakSanitizer would report it at every such refusal.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace corvane {

namespace {

// Curses state is per process, and the signal and exit handlers need to reach it.
bool gCursesActive = false;
std::terminate_handler gPreviousTerminate = nullptr;

// While curses owns the terminal, what is written to stderr (a failed check, a sanitizer report)
// would land on the screen and vanish with it; it is kept in a file and shown once curses ended.
int gHeldStderr = -1;    // the terminal's stderr while it is held back, else -1
int gStderrBuffer = -1;  // the unnamed file that collects it

void HoldStderr() {
    if (gHeldStderr >= 0 || !isatty(STDERR_FILENO)) return;
    if (gStderrBuffer < 0) {
        std::FILE* file = std::tmpfile();
        if (file == nullptr) return;
        gStderrBuffer = dup(fileno(file));
        std::fclose(file);
        if (gStderrBuffer < 0) return;
    }
    if (ftruncate(gStderrBuffer, 0) != 0) return;
    lseek(gStderrBuffer, 0, SEEK_SET);
    gHeldStderr = dup(STDERR_FILENO);
    if (gHeldStderr >= 0) dup2(gStderrBuffer, STDERR_FILENO);
}

// Only async-signal-safe calls: this also runs in the signal handler.
void ReleaseStderr() {
    if (gHeldStderr < 0) return;
    dup2(gHeldStderr, STDERR_FILENO);
    close(gHeldStderr);
    gHeldStderr = -1;
    lseek(gStderrBuffer, 0, SEEK_SET);
    char buffer[4096];
    ssize_t got;
    while ((got = read(gStderrBuffer, buffer, sizeof buffer)) > 0)
        if (write(STDERR_FILENO, buffer, static_cast<std::size_t>(got)) != got) break;
}

constexpr int FatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
struct sigaction gPreviousActions[NSIG];

// Puts the terminal back, then lets the signal do what it would have done without us. Ctrl-C at
// the menus, and a first SIGTERM or SIGHUP, are handed to the main flow instead: it can save.
void OnFatalSignal(int signal) {
    if (DeferTermination(signal)) return;
    EndCurses();
    sigaction(signal, &gPreviousActions[signal], nullptr);
    // A fault repeats by itself when the handler returns; the others are raised again.
    if (signal != SIGSEGV && signal != SIGBUS && signal != SIGFPE) raise(signal);
}

void OnTerminate() {
    EndCurses();
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

}  // namespace

void EndCurses() {
    if (!gCursesActive) return;
    gCursesActive = false;
    endwin();
    ReleaseStderr();
}

bool CursesActive() { return gCursesActive; }

void CursesStarted() {
    gCursesActive = true;
    HoldStderr();
}

[[noreturn]] void EndBySignal(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void InstallRestorers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(EndCurses);
    gPreviousTerminate = std::set_terminate(OnTerminate);
    for (int signal : FatalSignals) {
        struct sigaction& previous = gPreviousActions[signal];
        sigaction(signal, nullptr, &previous);
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;  // e.g. nohup
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        // A signal taken over by the main flow must not break off a write to the terminal; the
        // wait for input wakes through its pipe all the same.
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace corvane
