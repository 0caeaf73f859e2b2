// Process signals that concern scripts. The thread that takes them (or a handler) only records them; the main thread
// acts when it next waits, or between two statements. What the main thread does is program/signals.cpp's.

#pragma once

// Records an interruption (SIGHUP, SIGINT, SIGQUIT, SIGABRT), SIGTERM, SIGUSR1, SIGUSR2 or SIGCHLD and wakes the
// wait. Safe in a signal handler, on any thread.
void VxSignalRecord(int signalNumber);

// Notes ended child processes, raises the interrupt flag, and turns a termination signal into a quit request.
void VxDispatchSystemSignals();

// The same, and sends "signal" to the current card once for each user signal received.
void VxDispatchPendingSignals();
