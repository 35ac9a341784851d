#pragma once
// Every control sequence the terminal display sends, by name. Sequences with
// numbers in them are written as their fixed parts around the numbers.

namespace esc {
// Alternate screen, keypad application mode (keypad keys arrive as digits),
// no autowrap (the last cell never scrolls), underline cursor as on the PC,
// cursor hidden.
inline constexpr char Enter[] = "\x1b[?1049h\x1b=\x1b[?7l\x1b[3 q\x1b[?25l";
// Reset colours, autowrap, cursor shape, keypad; leave the alternate screen.
inline constexpr char Leave[] = "\x1b[0m\x1b[?7h\x1b[0 q\x1b>\x1b[?1049l";

inline constexpr char ShowCursor[] = "\x1b[?25h";
inline constexpr char HideCursor[] = "\x1b[?25l";
inline constexpr char ResetColours[] = "\x1b[0m";
inline constexpr char ClearScreen[] = "\x1b[2J";
inline constexpr char Home[] = "\x1b[H";
inline constexpr char Bell[] = "\a";
// CSI: the start of a cursor move ("row;column" H), a colour (SGR, m), a
// window operation (t).
inline constexpr char Csi[] = "\x1b[";
inline constexpr char MoveEnd = 'H';
inline constexpr char ColourEnd = 'm';
// Resize the window to rows;columns (xterm window operation 8).
inline constexpr char GrowPrefix[] = "\x1b[8;";
inline constexpr char GrowEnd = 't';

// Questions; the answers come back as input.
inline constexpr char AskTextAreaPixels[] = "\x1b[14t";
// Kitty's keyboard protocol: the question, and the mode pushed where it is
// answered (1 disambiguate, 4 the shifted key too, 8 every key as a code)
// and popped on the way out.
inline constexpr char AskKittyKeyboard[] = "\x1b[?u";
inline constexpr char KittyKeysOn[] = "\x1b[>13u";
inline constexpr char KittyKeysOff[] = "\x1b[<u";
// XTSMGRAPHICS: the largest sixel image the terminal shows.
inline constexpr char AskSixelLimit[] = "\x1b[?2;1;0S";
inline constexpr char AskDeviceAttributes[] = "\x1b[c";   // everyone answers this one
inline constexpr char AskKittyGraphics[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

// Images: sixel's device control string, kitty's application program
// command, both closed by the string terminator.
inline constexpr char SixelStart[] = "\x1bP0;1;0q";
// Sixel scrolling on (DECSDM reset): the image stands at the cursor, not in
// the top left corner, so that it can be centred.
inline constexpr char SixelAtCursor[] = "\x1b[?80l";
inline constexpr char KittyStart[] = "\x1b_G";
inline constexpr char StringEnd[] = "\x1b\\";
// Kitty: delete every image (images outlive the alternate screen there).
inline constexpr char KittyDeleteAll[] = "\x1b_Ga=d,d=A,q=2\x1b\\";

template <unsigned N>
constexpr unsigned length(const char (&)[N]) { return N - 1; }
}  // namespace esc
