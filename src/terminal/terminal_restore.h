#pragma once
// Giving the terminal back whatever way the program ends: at exit, on an uncaught exception and
// on a fatal signal, curses is ended first, and what was written to stderr meanwhile is shown.

namespace corvane {

// Once, before curses starts: it would otherwise put in handlers of its own that exit with code 1.
void InstallRestorers();
// Curses owns the terminal from now on (started, or taken back after a suspension); stderr is held
// back until it ends, so that nothing written there lands on the screen and vanishes with it.
void CursesStarted();
bool CursesActive();
// Ends curses if it runs and shows what stderr held. Safe in a signal handler.
void EndCurses();
// Ends the program as the signal does when nothing catches it, even one that was ignored.
[[noreturn]] void EndBySignal(int signal);

}  // namespace corvane
