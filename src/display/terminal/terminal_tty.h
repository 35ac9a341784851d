#pragma once
// The controlling terminal as a device: raw mode, the signals that concern
// it, the bytes that restore it. Process-wide, one terminal at a time.
#include <cstddef>
#include <string>

// Opens the controlling terminal (or standard input when it is one) and
// saves its settings. False when there is no terminal.
bool openTty();
// Raw mode and the handlers armed; `restore` (the bytes that give the screen
// back) is written by every way out: exit, a fatal signal, a stop.
void takeTty(const char* restore, size_t length);
// Puts bytes before the restore string (kitty's image delete).
void prependToRestore(const char* bytes, size_t length);
// The saved settings back, the handlers removed, the terminal closed.
void releaseTty();

int ttyFd();
// Readable when a signal asks for the display's attention.
int ttyWakeFd();
void drainTtyWake();
// Writes everything, retrying on interruption; gives up on an error.
void ttyWrite(const char* data, size_t length);
inline void ttyWrite(const std::string& s) { ttyWrite(s.data(), s.size()); }

// The terminal was resized / continued after a stop since last asked.
bool resizePending();
bool resumePending();
bool takeResized();
bool takeResumed();
// The restore for the at-once end (async-signal-safe).
void restoreTtyFromSignal();
