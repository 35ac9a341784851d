#pragma once
// Shared helpers for screen tests: a fresh console on a headless display.
#include <memory>
#include <string>
#include "platform/console.h"
#include "platform/headless_display.h"

struct HeadlessSession {
    HeadlessDisplay display;
    explicit HeadlessSession(const std::string& script = "") : display(script) {
        resetConsole();
        attachDisplay(&display);
    }
    ~HeadlessSession() { attachDisplay(nullptr); }
    // The screen as the program last drew it (shown or not).
    const TextScreen& screen() const { return consoleScreen(); }
};
