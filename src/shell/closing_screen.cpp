/*
 * Paints the program's closing page on the text console. The colours are set before the screen is
 * cleared, the rows are then written downwards one after another, and last three short texts are
 * placed at fixed positions below them. The first of these also appears inside the paragraph, so
 * it is fetched once at the start.
 */
#include "pc/console.h"
#include "shell/model_texts.h"
#include "shell/title_screens.h"

namespace {
void row(const std::string& text) {
    writeText(text);
    writeLineEnd();
}
}  // namespace

void showClosingScreen() {
    const std::string text1 = closingText(1);
    hideCursor();
    setTextColor(LightGray);
    setTextBackground(Black);
    clearScreen();
    row("                             TARQUENEL");
    row("                             ---------");
    row("                    Version 3.15  January 28 1993");
    row("");
    row("  A keyboard-driven curve-fitting program: " + modelCountWord() + " models fitted by least");
    row("  squares or Newton polynomials, in 80-bit arithmetic. This is " + text1 + ".");
    row("  You may use, copy and change it; it comes with no warranty of any kind.");
    row("");
    row("  Data files are the *.DAT files of the folder you start it from.");
    row("  Run 'tarquenel --help' for the options; README.md lists every key.");
    row("");
    row("  The graph's stroked fonts are the Hershey fonts, designed by Dr. A. V.");
    row("  Hershey at the U.S. National Bureau of Standards.");
    row("  Problems and questions: ask whoever gave you this copy, or read the");
    row("  README, which explains the data file format byte by byte.");
    row("");
    row("");
    // The 17 rows above end with two blank ones, and this goes back to the second of them. A row
    // added above would shift the paragraph down towards these fixed positions.
    gotoXY(27, 17);
    writeText(text1);
    gotoXY(27, 18);
    writeText(closingText(2));
    gotoXY(27, 19);
    writeText(closingText(3));
    // Leaves the cursor below the last text, so later output does not overwrite the page.
    gotoXY(1, 21);
}
