#pragma once
// SIGINT, SIGTERM and SIGHUP end the program between two of its steps, never
// inside one: the handler only notes the signal and wakes the display's wait,
// and the console ends the program at its next key wait or delay, when no
// data file is being written. A second such signal while the first is still
// pending ends the program at once (it is stuck), through the emergency
// restore. The exit status is 128 + the signal's number, as shells expect.
#include <csignal>

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Every other catchable signal whose default action ends the process (the
// real-time ones included), but SIGXFSZ, which the program ignores so that
// a write past the file size limit fails as on a full disk. Whoever catches
// them puts things right and ends by the signal itself, re-raised.
constexpr int FatalSignalRoom = 64;
int fatalSignals(int (&out)[FatalSignalRoom]);

// Installs the handlers; the display that takes the screen calls it.
void catchStopSignals();
// Puts the previous handlers back and forgets a pending signal.
void releaseStopSignals();
// The signal that asked the program to end, or 0.
int pendingStopSignal();
// Readable once a stop signal has come, for a display's poll; -1 when the
// handlers are not installed.
int stopSignalWakeFd();
// Async-signal-safe restore of the screen for the at-once end; nullptr: none.
void setEmergencyRestore(void (*restore)());
