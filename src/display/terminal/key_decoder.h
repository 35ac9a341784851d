#pragma once
// Turns the bytes a terminal sends (xterm, tmux, kitty, the Linux console)
// into PC keys. Pure: bytes and the length of a silence go in, events come
// out; the caller owns the file descriptor and the clock.
#include <cstdint>
#include <string_view>
#include <vector>
#include "pc/display.h"

// A lone Esc is only an Esc once this much silence followed it.
constexpr int EscTimeoutMs = 50;

// Besides keys, the decoder recognises the terminal's answers to the
// queries the display sends, so they never reach the program as keys.
enum class InputKind {
    Key,
    DeviceAttributes,   // ESC [ ? p1 ; p2 ... c
    TextAreaPixels,     // ESC [ 4 ; height ; width t
    SixelLimit,         // ESC [ ? 2 ; 0 ; width ; height S (the largest sixel image)
    KittyKeyboard,      // ESC [ ? flags u: the terminal speaks kitty's keyboard protocol
    KittyGraphicsOk,    // ESC _ G ... ;OK ESC backslash
    KittyGraphicsError, // ESC _ G ... ;<anything else> ESC backslash
};

struct DecodedInput {
    InputKind kind = InputKind::Key;
    PcKey key;
    bool sixel = false;          // DeviceAttributes: parameter 4 present
    int width = 0, height = 0;   // TextAreaPixels, SixelLimit
};

struct KeyDecoder {
    enum class State : uint8_t { Ground, Escape, Csi, CsiLinux, Ss3, String, StringEscape, Utf8 };
    State state = State::Ground;
    char buffer[64] = {};   // the sequence so far, after ESC [ / ESC O / ESC _
    int length = 0;
    bool overflow = false;
    uint32_t codePoint = 0; // UTF-8 character being collected
    int utf8Left = 0;
};

// Feeds bytes; completed events are appended to out.
void decodeBytes(KeyDecoder& decoder, std::string_view bytes, std::vector<DecodedInput>& out);
// Tells the decoder that silentMs passed since the last byte. A pending Esc
// becomes the Esc key once EscTimeoutMs passed; an unfinished sequence is dropped.
void decodeSilence(KeyDecoder& decoder, int silentMs, std::vector<DecodedInput>& out);
// True while bytes wait for more (then the caller should report silence).
bool decoderPending(const KeyDecoder& decoder);
