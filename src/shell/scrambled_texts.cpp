/*
 * Stores the title and closing lines as doubled character codes, built at compile time, and halves
 * a chosen range of them on each request.
 */
#include <string>
#include "shell/title_screens.h"

namespace {
// Doubled character codes; halving each byte gives the text back.
constexpr unsigned char Doubled(char c) { return static_cast<unsigned char>(c * 2); }
template <size_t N>
struct Scrambled {
    // One byte less than the literal, whose terminating zero is not stored.
    unsigned char bytes[N - 1];
    constexpr Scrambled(const char (&text)[N]) : bytes{} {
        for (size_t i = 0; i + 1 < N; ++i) bytes[i] = Doubled(text[i]);
    }
};
template <size_t N>
std::string unscramble(const unsigned char (&bytes)[N], size_t first, size_t count) {
    std::string out;
    // A range reaching past the table is cut at its end.
    for (size_t i = first; i < first + count && i < N; ++i) out += static_cast<char>(bytes[i] / 2);
    return out;
}

constexpr Scrambled TitleLine("Curve fitting, 80-bit");
// The first text sits at positions 8..20 of its table.
constexpr Scrambled ClosingTable1("Notice:Free software");
constexpr Scrambled ClosingTable2("Goodbye for now");
constexpr Scrambled ClosingTable3("See you soon");
}  // namespace

std::string titleBottomLine() { return unscramble(TitleLine.bytes, 0, 21); }

std::string closingText(int which) {
    switch (which) {
    // "Notice:" fills indexes 0 to 6, so the text starts at 7 and runs for the 13 characters of
    // "Free software".
    case 1: return unscramble(ClosingTable1.bytes, 7, 13);
    case 2: return unscramble(ClosingTable2.bytes, 0, 15);
    default: return unscramble(ClosingTable3.bytes, 0, 12);
    }
}
