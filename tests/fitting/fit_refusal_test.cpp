#include "fitting/fit_refusal.h"

#include <gtest/gtest.h>

#include <string>

#include "pair_file_fixture.h"

namespace {

// What the command line refuses, where a screen would still draw a fit.
TEST(FitRefusal, NamesWhyAFitIsNoResult) {
    const struct {
        const char* what;
        PairSet data;
        char key;
        const char* reason;   // a part of it; empty: the fit stands
    } cases[] = {
        {"an ordinary line", pairSet({{1, 2.1L}, {2, 3.9L}, {3, 6.5L}}), '1', ""},
        {"the polynomial through three pairs", pairSet({{1, 2.1L}, {2, 3.9L}, {3, 6.5L}}), '6', ""},
        {"x <= 0 for ln x", pairSet({{-1, 2}, {2, 3}, {3, 5}}), '4', UnsuitedData},
        {"all X equal", pairSet({{5, 1}, {5, 2}, {5, 3}}), '4', "undetermined"},
        {"one pair", pairSet({{2, 3}}), '3', "undetermined"},
        {"two abscissas for a parabola", pairSet({{1, 1}, {2, 2}, {1, 3}, {2, 5}}), '5', "undetermined"},
        {"a spread at the rounding level", pairSet({{1, 1}, {1 + 0x1p-62L, 2}, {1 + 0x1p-61L, 4}}), '1',
         "undetermined"},
        {"INF coefficients", pairSet({{1, 1e4000L}, {2, 3e4000L}, {3, 2e4001L}}), '1', "not finite"},
        {"a NaN ordinate", pairSet({{1, 1}, {2, __builtin_nanl("")}, {3, 2}}), '1', "not a number"},
        {"the Root fit's e^(-10^6)",
         pairSet({{100, 1.25490374589e-4343L}, {200, 4.1157537269e-2172L}, {300, 2.24764122538e-1448L},
                  {400, 2.02873204906e-1086L}}),
         'F', "coefficient A underflows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string why = fitRefusal(c.key, c.data);
        if (*c.reason == 0) {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
    }
}

}  // namespace
