#pragma once
// The text console: 80 x 25 colour text screen, keyboard with extended keys
// and lock states, speaker and cursor. Columns and rows count from 1.
#include <string>
#include <string_view>
#include "platform/display.h"

void clearScreen();
void clearToLineEnd();
void gotoXY(int column, int row);
void setTextColor(int colour);        // 0..15, +128 blinking
void setTextBackground(int colour);   // 0..7
void writeText(std::string_view text);
void writeChar(char c);
void writeInteger(long value);
void writeReal(long double x, int width, int decimals);
void writeLineEnd();
std::string readLine(int maxLength);
bool keyPressed();
int readKey();
void flushKeyboard();
void waitForKey();
void soundOn(int hz);
void delayMs(int ms);
void soundOff();
void showCursor();
void hideCursor();
void setNumLock();
void setCapsLock();
std::string getEnv(const std::string& name);
int whereX();
int whereY();

// Platform side.
void attachDisplay(Display* display);     // nullptr detaches
Display* attachedDisplay();
TextScreen& consoleScreen();
void resetConsole();                      // fresh screen, colours, locks, queue (tests)
// Shows the text screen or the framebuffer, whichever is visible, if it changed.
void presentScreen();
// Graphics mode on shows the framebuffer instead of the text screen.
void setGraphicsVisible(bool on);
bool graphicsVisible();
// The window's close button: the program ends at once with exit code 0.
// Set by the program; tests leave it unset (then the request is ignored).
void setQuitHandler(void (*handler)());
