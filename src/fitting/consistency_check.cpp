#include "fitting/consistency_check.h"
#include <cstring>
#include "fitting/curve_fit_menu.h"
#include "platform/console.h"

namespace {
bool inSet(char key, const char* members) { return key != 0 && std::strchr(members, key) != nullptr; }

bool someX(const PairSet& d, bool (*test)(long double)) {
    for (int i = 1; i <= d.count; ++i)
        if (test(d.x[i])) return true;
    return false;
}
bool someY(const PairSet& d, bool (*test)(long double)) {
    for (int i = 1; i <= d.count; ++i)
        if (test(d.y[i])) return true;
    return false;
}
bool notPositive(long double v) { return v <= 0; }
bool isZero(long double v) { return v == 0; }

bool repeatedX(const PairSet& d) {
    for (int i = 1; i <= d.count; ++i)
        for (int j = i + 1; j <= d.count; ++j)
            if (d.x[i] == d.x[j]) return true;
    return false;
}

// The range of the abscissas taken together with 0 is empty: no pairs, or every X is 0.
bool noSpreadFromZero(const PairSet& d) {
    long double lo = 0, hi = 0;
    for (int i = 1; i <= d.count; ++i) {
        if (d.x[i] < lo) lo = d.x[i];
        if (d.x[i] > hi) hi = d.x[i];
    }
    return lo == hi;
}

void showRejection() {
    setTextBackground(15);
    setTextColor(4 + 128);
    clearScreen();
    soundOn(430);
    delayMs(500);
    soundOff();
    gotoXY(21, 12);
    writeText("DATA INCONSISTENT WITH SELECTED CURVE FIT!");
    waitForKey();
}
}  // namespace

bool dataSuitsModel(char key, const PairSet& d) {
    bool ok = true;
    if (inSet(key, "28C") && (someX(d, notPositive) || someY(d, notPositive))) ok = false;
    if (inSet(key, "4A") && someX(d, notPositive)) ok = false;
    if (inSet(key, "ADEG") && someY(d, isZero)) ok = false;
    if (inSet(key, "789DF") && someX(d, isZero)) ok = false;
    if (key == '5' && d.count < 3) ok = false;
    if (inSet(key, "39BF") && someY(d, notPositive)) ok = false;
    if (key == '6' && repeatedX(d)) ok = false;
    if (noSpreadFromZero(d)) ok = false;
    return ok;
}

bool checkDataConsistency(char modelKey) {
    if (dataSuitsModel(modelKey, DataSet)) return true;
    showRejection();
    return false;
}
