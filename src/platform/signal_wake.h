#pragma once
// The signals that the program's main flow answers itself reach every wait on descriptors through
// one pipe: a handler records what it has to say, then writes a byte, and a wait that polls the
// pipe's read end beside its own descriptors wakes. The key input waits so, and so does a capture
// read from a pipe, which gives up once the program is asked to end.

namespace corvane {

// Makes the pipe, once; both ends are non-blocking and closed on exec.
void OpenSignalWake();
// The end to poll beside a wait's own descriptors; -1 until OpenSignalWake.
int SignalWakeFd();
// Wakes every wait. Safe in a signal handler.
void WakeWaits();
// Empties the pipe. What woke a wait is told by the flags the handlers set, never by the bytes.
void DrainSignalWake();

// Records a termination signal (SIGTERM, SIGHUP, ...) that the main flow is to end the program
// for, and wakes the waits: true for the first one, false when one waits already. Safe in a
// signal handler.
bool RequestEnd(int signal);
// The termination signal recorded, or 0.
int EndRequested();

}  // namespace corvane
