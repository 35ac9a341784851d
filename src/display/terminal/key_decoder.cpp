/*
 * Turns the bytes a terminal sends into PC key codes and into answers to terminal queries. feed is
 * a state machine whose whole memory is the KeyDecoder, so a sequence split between two reads
 * resumes where it stopped. Plain bytes give keys at once; escape sequences gather their
 * parameters in the buffer until a final byte passes them to a dispatch function, which appends to
 * out. A lone Esc looks like the start of a sequence, so the caller must also report quiet time
 * through decodeSilence.
 */
#include "display/terminal/key_decoder.h"
#include "pc/cp437.h"

namespace {
using State = KeyDecoder::State;

constexpr uint8_t ScanUp = scanCode(Key::Up), ScanDown = scanCode(Key::Down);
constexpr uint8_t ScanLeft = scanCode(Key::Left), ScanRight = scanCode(Key::Right);
constexpr uint8_t ScanHome = scanCode(Key::Home), ScanEnd = scanCode(Key::End);
constexpr uint8_t ScanPageUp = scanCode(Key::PageUp), ScanPageDown = scanCode(Key::PageDown);
constexpr uint8_t ScanInsert = scanCode(Key::Insert), ScanDelete = scanCode(Key::Delete);
constexpr uint8_t ScanF1 = scanCode(Key::F1), ScanF11 = scanCode(Key::F11), ScanShiftTab = scanCode(Key::ShiftTab);

// An extended key is code 0 plus a scan code; with any other code the scan is dropped.
void key(std::vector<DecodedInput>& out, uint8_t code, uint8_t scan = 0) {
    DecodedInput in;
    in.key.code = code;
    in.key.scan = code == 0 ? scan : 0;
    out.push_back(in);
}

void extended(std::vector<DecodedInput>& out, uint8_t scan) { key(out, 0, scan); }

// Leaves the UTF-8 fields alone: ground sets them whenever it enters that state.
void reset(KeyDecoder& d, State s) {
    d.state = s;
    d.length = 0;
    d.overflow = false;
}

// A full buffer drops further bytes and sets overflow, so that a cut-off sequence is not acted on
// as if its parameters were whole.
void append(KeyDecoder& d, char c) {
    if (d.length < static_cast<int>(sizeof d.buffer)) d.buffer[d.length++] = c;
    else d.overflow = true;
}

// Numeric parameters of a control sequence; a missing one reads as 0.
struct Params {
    char marker = 0;   // '<', '=', '>' or '?' before the numbers
    int count = 0;
    int value[16] = {};
    int at(int i) const { return i < count ? value[i] : 0; }
    int shifted = 0;   // the first parameter's first sub-parameter (kitty: the shifted key)
};

// Example: "97:65;2" gives value {97, 2}, count 2 and shifted 65.
Params parseParams(const KeyDecoder& d) {
    Params p;
    int i = 0;
    if (d.length > 0 && d.buffer[0] >= '<' && d.buffer[0] <= '?') p.marker = d.buffer[i++];
    if (i >= d.length) return p;
    p.count = 1;
    bool sub = false;   // digits after ':' belong to a sub-parameter
    int subIndex = 0;
    for (; i < d.length; ++i) {
        char c = d.buffer[i];
        if (c == ';') {
            sub = false;
            // Count stops at the array's size, which keeps value[count - 1] in bounds however many
            // parameters arrive.
            if (p.count < 16) ++p.count;
        } else if (c == ':') {
            // An empty sub-parameter still counts: in "97::99" the 99 has subIndex 2 and is not
            // taken for the shifted key.
            subIndex = sub ? subIndex + 1 : 1;
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub) {
            int& v = p.value[p.count - 1];
            // Testing before multiplying caps the value at 999999, so a long run of digits cannot
            // overflow the int.
            if (v < 100000) v = v * 10 + (c - '0');
        } else if (c >= '0' && c <= '9' && p.count == 1 && subIndex == 1) {
            if (p.shifted < 100000) p.shifted = p.shifted * 10 + (c - '0');
        }
    }
    return p;
}

// Keys that CSI and SS3 share: ESC [ A and ESC O A are both the up arrow.
bool commonFinal(char final, std::vector<DecodedInput>& out) {
    // The final letter alone decides, so ESC [ 1 ; 5 A, with a modifier, is still the up arrow.
    switch (final) {
    case 'A': extended(out, ScanUp); return true;
    case 'B': extended(out, ScanDown); return true;
    case 'C': extended(out, ScanRight); return true;
    case 'D': extended(out, ScanLeft); return true;
    case 'H': extended(out, ScanHome); return true;
    case 'F': extended(out, ScanEnd); return true;
    case 'E': key(out, '5'); return true;   // keypad 5: the program's NumLock is on
    case 'P': case 'Q': case 'R': case 'S':
        extended(out, static_cast<uint8_t>(ScanF1 + (final - 'P')));
        return true;
    default: return false;
    }
}

// The numbering skips 16 and 22, hence the separate function key ranges: 15 is F5, 18 gives ScanF1
// + 6, which is F7, and 23 starts again from F11's own scan code.
void tildeKey(int n, std::vector<DecodedInput>& out) {
    switch (n) {
    case 1: case 7: extended(out, ScanHome); break;
    case 4: case 8: extended(out, ScanEnd); break;
    case 2: extended(out, ScanInsert); break;
    case 3: extended(out, ScanDelete); break;
    case 5: extended(out, ScanPageUp); break;
    case 6: extended(out, ScanPageDown); break;
    case 11: case 12: case 13: case 14: extended(out, static_cast<uint8_t>(ScanF1 + n - 11)); break;
    case 15: extended(out, ScanF1 + 4); break;
    case 17: case 18: case 19: case 20: case 21:
        extended(out, static_cast<uint8_t>(ScanF1 + 5 + n - 17));
        break;
    case 23: case 24: extended(out, static_cast<uint8_t>(ScanF11 + n - 23)); break;
    default: break;   // unknown: swallowed
    }
}

// The keypad's own codes in kitty's keyboard protocol, 57399 (KP_0) on, as
// the PC's keypad gives them with its NumLock on: digits and signs.
constexpr char KittyKeypad[] = "0123456789./*-+\r=,468293710.5";
constexpr int KittyKeypadFirst = 57399;

// ESC [ code[:shifted] ; modifiers u: a key spelt by its code. Kitty's
// protocol gives the key itself and the modifiers: a letter is the key with
// Shift alone, whatever the host's CapsLock (the console applies the
// program's own), as in the window.
void codeKey(const Params& p, std::vector<DecodedInput>& out) {
    int code = p.at(0);
    // Modifiers arrive as their bits plus one, so 5 means Ctrl (4), and a missing or zero
    // parameter means none.
    const int mods = p.count > 1 && p.at(1) > 0 ? p.at(1) - 1 : 0;
    constexpr int Shift = 1, Alt = 2, Ctrl = 4;
    // The - 1 leaves out the string's closing NUL. Code 57404 has index 5 and becomes '5'.
    if (code >= KittyKeypadFirst && code < KittyKeypadFirst + static_cast<int>(sizeof KittyKeypad) - 1) {
        code = KittyKeypad[code - KittyKeypadFirst];
    } else if (code == 127 || code == 8) {
        code = 8;
    } else if (code == 10) {
        code = 13;
    } else if (code == 9 && (mods & Shift)) {
        return extended(out, ScanShiftTab);
    } else if ((mods & Shift) && p.shifted > 0 && p.shifted < 127) {
        // The terminal's own shifted key comes first because it follows the keyboard layout:
        // "49:33;2" gives '!' (33). Letters sent without one are raised to capitals below.
        code = p.shifted;
    } else if ((mods & Shift) && code >= 'a' && code <= 'z') {
        code -= 'a' - 'A';
    }
    if (mods & Alt) return;   // Alt with a key, as in the legacy encoding: ignored
    // Both cases fold to the same control code: 'c' (99) and 'C' (67) each give 3.
    if ((mods & Ctrl) && ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))) code &= 31;
    if (code > 0 && code < 127) key(out, static_cast<uint8_t>(code));
}

// Private answers must be sorted out before keys, because they share final letters: ESC [ ? ... S
// reports sixel geometry, while ESC [ S is F4.
void dispatchCsi(const KeyDecoder& d, char final, std::vector<DecodedInput>& out) {
    if (d.overflow) return;
    Params p = parseParams(d);
    if (p.marker == '?' && final == 'c') {
        DecodedInput in;
        in.kind = InputKind::DeviceAttributes;
        // Attribute 4 announces sixel graphics and may stand anywhere in the list.
        for (int i = 0; i < p.count; ++i)
            if (p.value[i] == 4) in.sixel = true;
        out.push_back(in);
        return;
    }
    if (p.marker == '?' && final == 'S') {
        // Only a successful answer about sixel geometry; errors say nothing.
        if (p.count >= 4 && p.at(0) == 2 && p.at(1) == 0) {
            DecodedInput in;
            in.kind = InputKind::SixelLimit;
            in.width = p.at(2);
            in.height = p.at(3);
            out.push_back(in);
        }
        return;
    }
    if (p.marker == '?' && final == 'u') {
        DecodedInput in;
        in.kind = InputKind::KittyKeyboard;
        out.push_back(in);
        return;
    }
    if (p.marker != 0) return;   // mouse reports and other private answers
    // parseParams skips bytes it does not know, so without this test ESC [ 3 $ ~ would pass for
    // Delete.
    for (int i = 0; i < d.length; ++i)
        if (d.buffer[i] < '0' || d.buffer[i] > '?') return;   // intermediates: not a key
    if (final == 't') {
        // This report puts height before width: "4;480;640" is 640 wide and 480 high.
        if (p.at(0) == 4) {
            DecodedInput in;
            in.kind = InputKind::TextAreaPixels;
            in.height = p.at(1);
            in.width = p.at(2);
            out.push_back(in);
        }
        return;
    }
    if (final == '~') return tildeKey(p.at(0), out);
    if (final == 'u') return codeKey(p, out);
    if (final == 'Z') return extended(out, ScanShiftTab);
    commonFinal(final, out);
}

void dispatchSs3(const KeyDecoder& d, char final, std::vector<DecodedInput>& out) {
    // Tried before the overflow test, since these keys do not depend on the buffer.
    if (commonFinal(final, out)) return;
    if (d.overflow) return;
    // Keypad digits in application mode: 'p' is 0, so 'u' gives '5'.
    if (final >= 'p' && final <= 'y') return key(out, static_cast<uint8_t>('0' + (final - 'p')));
    switch (final) {
    case 'M': key(out, 13); break;
    case 'j': key(out, '*'); break;
    case 'k': key(out, '+'); break;
    case 'l': key(out, ','); break;
    case 'm': key(out, '-'); break;
    case 'n': key(out, '.'); break;
    case 'o': key(out, '/'); break;
    case 'X': key(out, '='); break;
    default: break;
    }
}

// ESC _ G <keys> ; <message> ESC \ : kitty's answer to a graphics command.
void dispatchString(const KeyDecoder& d, std::vector<DecodedInput>& out) {
    if (d.length < 1 || d.buffer[0] != 'G') return;
    int semicolon = -1;
    for (int i = 0; i < d.length; ++i)
        if (d.buffer[i] == ';') {
            semicolon = i;
            break;
        }
    if (semicolon < 0) return;
    DecodedInput in;
    // The length test comes first and keeps both reads inside the buffered bytes. In "Gi=1;OK" it
    // is 7 - 4 - 1 = 2; any other message counts as an error.
    bool ok = d.length - semicolon - 1 == 2 && d.buffer[semicolon + 1] == 'O' && d.buffer[semicolon + 2] == 'K';
    in.kind = ok ? InputKind::KittyGraphicsOk : InputKind::KittyGraphicsError;
    out.push_back(in);
}

void ground(KeyDecoder& d, unsigned char b, std::vector<DecodedInput>& out) {
    if (b == 0x1B) return reset(d, State::Escape);
    if (b == 127 || b == 8) return key(out, 8);
    if (b == 13 || b == 10) return key(out, 13);
    if (b == 0) return extended(out, 3);   // Ctrl-Space, as the PC's Ctrl-@
    // Control bytes pass through as their own codes, so Ctrl-C is 3.
    if (b < 0x80) return key(out, b);
    // UTF-8: the character becomes its code page 437 byte, or nothing.
    int more = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    // Stray continuation bytes and invalid lead bytes give nothing.
    if (more == 0) return;
    d.state = State::Utf8;
    d.utf8Left = more;
    d.codePoint = b & (more == 1 ? 0x1F : more == 2 ? 0x0F : 0x07);
}

void feed(KeyDecoder& d, unsigned char b, std::vector<DecodedInput>& out) {
    switch (d.state) {
    case State::Ground:
        ground(d, b, out);
        return;
    case State::Utf8:
        // A broken character is dropped, but the byte that broke it is read afresh, so a key or
        // Esc following it is not lost.
        if ((b & 0xC0) != 0x80) {
            d.state = State::Ground;
            ground(d, b, out);
            return;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 = 233.
        d.codePoint = (d.codePoint << 6) | (b & 0x3F);
        if (--d.utf8Left == 0) {
            d.state = State::Ground;
            int c = unicodeToCp437(d.codePoint);
            if (c > 0) key(out, static_cast<uint8_t>(c));
        }
        return;
    case State::Escape:
        if (b == '[') return reset(d, State::Csi);
        if (b == 'O') return reset(d, State::Ss3);
        if (b == '_') return reset(d, State::String);
        // The state stays Escape, so the second Esc can still open a sequence.
        if (b == 0x1B) return key(out, 27);   // Esc Esc: the first one is a key
        // A control byte cannot continue the sequence, so Esc and that byte are two separate keys,
        // as with Esc then Enter.
        if (b < 0x20 || b == 127) {
            key(out, 27);
            d.state = State::Ground;
            ground(d, b, out);
            return;
        }
        d.state = State::Ground;   // Alt with a character: ignored
        return;
    case State::Csi:
        // The Linux console sends F1 to F5 as ESC [ [ A to ESC [ [ E; the second bracket counts
        // only directly after the first.
        if (b == '[' && d.length == 0) return reset(d, State::CsiLinux);
        if (b >= 0x20 && b <= 0x3F) return append(d, static_cast<char>(b));
        if (b >= 0x40 && b <= 0x7E) {
            // Leaving the state does not clear the buffer, which dispatchCsi still has to read.
            d.state = State::Ground;
            dispatchCsi(d, static_cast<char>(b), out);
            return;
        }
        if (b == 0x1B) return reset(d, State::Escape);
        if (b == 0x18 || b == 0x1A) d.state = State::Ground;   // cancelled
        // Other control bytes are skipped and the sequence goes on.
        return;
    case State::CsiLinux:
        d.state = State::Ground;
        if (b >= 'A' && b <= 'E') extended(out, static_cast<uint8_t>(ScanF1 + (b - 'A')));
        else if (b == 0x1B) reset(d, State::Escape);
        return;
    case State::Ss3:
        if ((b >= '0' && b <= '9') || b == ';') return append(d, static_cast<char>(b));
        if (b >= 0x40 && b <= 0x7E) {
            d.state = State::Ground;
            dispatchSs3(d, static_cast<char>(b), out);
            return;
        }
        if (b == 0x1B) return reset(d, State::Escape);
        d.state = State::Ground;
        return;
    case State::String:
        // This Esc may be the first half of the terminator ESC \, so the string is not given up
        // yet.
        if (b == 0x1B) {
            d.state = State::StringEscape;
        } else if (b == 0x07) {
            d.state = State::Ground;
            if (!d.overflow) dispatchString(d, out);
        } else {
            append(d, static_cast<char>(b));
        }
        return;
    case State::StringEscape:
        if (b == '\\') {
            d.state = State::Ground;
            if (!d.overflow) dispatchString(d, out);
            return;
        }
        // An unterminated string: what follows starts afresh.
        reset(d, State::Escape);
        // The state is now Escape, whose branch never calls feed, so the recursion goes one level
        // deep.
        feed(d, b, out);
        return;
    }
}
}  // namespace

void decodeBytes(KeyDecoder& decoder, std::string_view bytes, std::vector<DecodedInput>& out) {
    // Where char is signed, bytes from 0x80 up would be negative and miss the range tests without
    // this cast.
    for (char c : bytes) feed(decoder, static_cast<unsigned char>(c), out);
}

// Only a waiting Esc becomes a key. Any other unfinished sequence is dropped, so that a string
// without an end cannot swallow later typing.
void decodeSilence(KeyDecoder& decoder, int silentMs, std::vector<DecodedInput>& out) {
    if (decoder.state == State::Ground || silentMs < EscTimeoutMs) return;
    if (decoder.state == State::Escape) key(out, 27);
    reset(decoder, State::Ground);
}

// While this is true, the caller has to keep timing the silence for decodeSilence.
bool decoderPending(const KeyDecoder& decoder) { return decoder.state != State::Ground; }
