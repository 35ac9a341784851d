#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>
#include "fitting/best_fit_ranking.h"
#include "fitting/data_comparison.h"
#include "fitting/fit_pairs.h"
#include "pair_file_fixture.h"
#include "numbers/numbers.h"
#include "numbers/parallel_jobs.h"
#include "precision.h"

namespace {
using Real = long double;

const std::map<char, std::string> Names = {
    {'1', "Linear Fit"}, {'2', "Power Fit"}, {'3', "Exponential Fit"}, {'4', "Logarithm Fit"},
    {'5', "Quadratic Fit"}, {'7', "Hyperbolic Fit"}, {'8', "Modified Geometric Fit"},
    {'9', "Modified Exponential Fit"}, {'A', "Reciprocal Logarithm Fit"}, {'B', "Modified Power Fit"},
    {'C', "Super Geometric Fit"}, {'D', "Reciprocal Hyperbolic Fit"}, {'E', "Reciprocal Quadratic Fit"},
    {'F', "Root Fit"}, {'G', "Reciprocal Linear Fit"},
};

// An independent reference: centred least squares, Gaussian elimination for
// the quadratic, and each model's curve written from its formula.
struct Fit { Real A = 0, B = 0, C = 0, r = 0, se = 0; };

void line(const std::vector<Real>& u, const std::vector<Real>& v, Real& slope, Real& intercept, Real& r) {
    Real n = u.size(), mu = 0, mv = 0;
    for (size_t i = 0; i < u.size(); ++i) { mu += u[i]; mv += v[i]; }
    mu /= n;
    mv /= n;
    Real suu = 0, svv = 0, suv = 0;
    for (size_t i = 0; i < u.size(); ++i) {
        suu += (u[i] - mu) * (u[i] - mu);
        svv += (v[i] - mv) * (v[i] - mv);
        suv += (u[i] - mu) * (v[i] - mv);
    }
    slope = suv / suu;
    intercept = mv - slope * mu;
    r = std::fabs(suv) / std::sqrt(suu * svv);
}

void quadratic(const std::vector<Real>& u, const std::vector<Real>& v, Real& a, Real& b, Real& c, Real& r) {
    Real m[3][4] = {};
    for (size_t i = 0; i < u.size(); ++i) {
        Real p[3] = {1, u[i], u[i] * u[i]};
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) m[j][k] += p[j] * p[k];
            m[j][3] += p[j] * v[i];
        }
    }
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int j = col + 1; j < 3; ++j)
            if (std::fabs(m[j][col]) > std::fabs(m[pivot][col])) pivot = j;
        std::swap(m[col], m[pivot]);
        for (int j = 0; j < 3; ++j) {
            if (j == col) continue;
            Real f = m[j][col] / m[col][col];
            for (int k = col; k < 4; ++k) m[j][k] -= f * m[col][k];
        }
    }
    a = m[0][3] / m[0][0];
    b = m[1][3] / m[1][1];
    c = m[2][3] / m[2][2];
    Real mv = 0, res = 0, tot = 0;
    for (Real vi : v) mv += vi;
    mv /= v.size();
    for (size_t i = 0; i < u.size(); ++i) {
        Real e = v[i] - (a + b * u[i] + c * u[i] * u[i]);
        res += e * e;
        tot += (v[i] - mv) * (v[i] - mv);
    }
    r = std::sqrt(1 - res / tot);
}

Real curve(char key, const Fit& f, Real x) {
    switch (key) {
    case '1': return f.A + f.B * x;
    case '2': return f.A * std::pow(x, f.B);
    case '3': return f.A * std::exp(f.B * x);
    case '4': return f.A + f.B * std::log(x);
    case '5': return f.A + f.B * x + f.C * x * x;
    case '7': return f.A + f.B / x;
    case '8': return f.A * std::pow(x, f.B / x);
    case '9': return f.A * std::exp(f.B / x);
    case 'A': return 1 / (f.A + f.B * std::log(x));
    case 'B': return f.A * std::pow(f.B, x);
    case 'C': return f.A * std::pow(x, f.B * x);
    case 'D': return x / (f.A + f.B * x);
    case 'E': return 1 / (f.A + f.B * x + f.C * x * x);
    case 'F': return std::pow(f.A, 1 / x);
    default: return 1 / (f.A + f.B * x);
    }
}

Fit reference(char key, const Pairs& pairs) {
    std::vector<Real> u, v;
    for (auto [x, y] : pairs) {
        switch (key) {
        case '2': u.push_back(std::log(x)); v.push_back(std::log(y)); break;
        case '3': case 'B': u.push_back(x); v.push_back(std::log(y)); break;
        case '4': u.push_back(std::log(x)); v.push_back(y); break;
        case '7': u.push_back(1 / x); v.push_back(y); break;
        case '8': u.push_back(std::log(x) / x); v.push_back(std::log(y)); break;
        case '9': case 'F': u.push_back(1 / x); v.push_back(std::log(y)); break;
        case 'A': u.push_back(std::log(x)); v.push_back(1 / y); break;
        case 'C': u.push_back(x * std::log(x)); v.push_back(std::log(y)); break;
        case 'D': u.push_back(1 / x); v.push_back(1 / y); break;
        case 'E': case 'G': u.push_back(x); v.push_back(1 / y); break;
        default: u.push_back(x); v.push_back(y); break;
        }
    }
    Fit f;
    Real slope, intercept;
    if (key == '5' || key == 'E') {
        quadratic(u, v, f.A, f.B, f.C, f.r);
    } else {
        line(u, v, slope, intercept, f.r);
        f.A = (key == 'D' || key == 'F') ? slope : intercept;
        f.B = (key == 'D' || key == 'F') ? intercept : slope;
        if (std::string("2389BCF").find(key) != std::string::npos) f.A = std::exp(f.A);
        if (key == 'B') f.B = std::exp(f.B);
        if (key == 'F') f.B = 1;
    }
    Real ss = 0;
    for (auto [x, y] : pairs) ss += (curve(key, f, x) - y) * (curve(key, f, x) - y);
    f.se = std::sqrt(ss / (pairs.size() - 2));
    return f;
}

std::string order(const Ranking& r) {
    std::string keys;
    for (int k = 0; k < r.count; ++k) keys += r.entries[k].key;
    return keys;
}

struct ReferenceCase { const char* name; Pairs pairs; };
void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class AgainstReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(AgainstReference, ListsEveryModelWithItsScoreInOrder) {
    const Pairs& pairs = GetParam().pairs;
    PairSet d = pairSet(pairs);
    const std::string catalogueOrder = "12345789ABCDEFG";
    for (bool bySE : {false, true}) {
        SCOPED_TRACE(bySE ? "standard error" : "correlation");
        Ranking r;
        rankModels(d, bySE, r);
        ASSERT_EQ(r.count, 15);
        const std::string keys = order(r);
        for (int k = 0; k < 15; ++k) {
            const RankingEntry& e = r.entries[k];
            SCOPED_TRACE(e.key);
            Fit f = reference(e.key, pairs);
            double want = static_cast<double>(bySE ? f.se : f.r);
            EXPECT_NEAR(static_cast<double>(e.score), want, 1e-12 * std::max(1.0, std::fabs(want)));
            EXPECT_EQ(e.name, Names.at(e.key));
            EXPECT_EQ(std::count(keys.begin(), keys.end(), e.key), 1);
            if (k == 0) continue;
            // Best first; equal scores in catalogue order.
            const RankingEntry& prev = r.entries[k - 1];
            if (bySE) {
                EXPECT_LE(prev.score, e.score) << keys;
            } else {
                EXPECT_GE(prev.score, e.score) << keys;
            }
            if (prev.score == e.score) {
                EXPECT_LT(catalogueOrder.find(prev.key), catalogueOrder.find(e.key));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Data, AgainstReference, ::testing::Values(
    ReferenceCase{"EightPositive", {{1, 2.1L}, {2, 3.9L}, {3, 6.5L}, {4, 7.7L}, {5, 10.4L},
                                   {6, 11.8L}, {7, 14.6L}, {8, 15.9L}}},
    ReferenceCase{"Decaying", {{0.5L, 9.1L}, {1, 6.2L}, {1.5L, 4.4L}, {2, 3.1L}, {3, 1.6L}, {4, 0.9L}}},
    // N = 3: the standard errors divide by 1.
    ReferenceCase{"ThreePairs", {{1, 3}, {2, 2.5L}, {4, 7}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BestFitRanking, SharedProblemsTieInCatalogueOrder) {
    // "3" and "B" fit ln y on x, "9" and "F" ln y on 1/x: equal correlations.
    PairSet d = pairSet({{1, 2.1L}, {2, 3.9L}, {3, 6.5L}, {4, 7.7L}, {5, 10.4L}});
    Ranking r;
    rankModels(d, false, r);
    std::string keys = order(r);
    for (auto [first, second] : {std::pair{'3', 'B'}, std::pair{'9', 'F'}}) {
        size_t i = keys.find(first), j = keys.find(second);
        ASSERT_NE(i, std::string::npos);
        ASSERT_NE(j, std::string::npos);
        EXPECT_EQ(r.entries[i].score, r.entries[j].score);
        EXPECT_LT(i, j) << keys;
    }
}

TEST(BestFitRanking, ExactLineComesFirstThenQuadraticByBothCriteria) {
    PairSet d = pairSet({{1, 5}, {2, 8}, {3, 11}, {4, 14}, {5, 17}});
    for (bool bySE : {false, true}) {
        Ranking r;
        rankModels(d, bySE, r);
        ASSERT_GE(r.count, 2);
        EXPECT_EQ(order(r).substr(0, 2), "15");
        EXPECT_EQ(r.entries[0].score, bySE ? 0.0L : 1.0L);
    }
}

TEST(BestFitRanking, ZeroAbscissaAndNegativeOrdinatesLeaveFourModels) {
    PairSet d = pairSet({{-2, 3}, {0, 1.5L}, {1, -1}, {3, -4.5L}, {4, 2}});
    for (bool bySE : {false, true}) {
        Ranking r;
        rankModels(d, bySE, r);
        std::string keys = order(r);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, "15EG");
    }
}

TEST(BestFitRanking, FewerThanThreePairsRankNothing) {
    Ranking r;
    r.count = 9;
    rankModels(pairSet({{1, 1}, {2, 2}}), true, r);
    EXPECT_EQ(r.count, 0);
}

TEST(BestFitRanking, DegenerateFitIsLeftOutNotScoredWithLeftovers) {
    // Two distinct X leave both quadratics without a solution. (A
    // coincidence of logarithms, such as ln 2 / 2 = ln 4 / 4 for model "8",
    // would rest on their last bits.)
    PairSet d = pairSet({{2, 1}, {3, 2}, {2, 3}});
    for (bool bySE : {false, true}) {
        Ranking r;
        rankModels(d, bySE, r);
        std::string keys = order(r);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, "1234789ABCDFG");
    }
}

TEST(BestFitRanking, CurveUndefinedAtADataPointGoesLastAsTheFormatShowsIt) {
    // 1/y = 1.5 x fits exactly through 0 at x = 0, so "G" divides by zero there.
    PairSet d = pairSet({{-1, -0.5L}, {0, 1}, {1, 1}});
    Ranking r;
    rankModels(d, true, r);
    ASSERT_EQ(r.count, 4);
    EXPECT_EQ(r.entries[3].key, 'G');
    EXPECT_TRUE(std::isinf(r.entries[3].score));
    EXPECT_EQ(r.entries[2].key, '1');
    rankModels(d, false, r);
    EXPECT_TRUE(std::isfinite(r.entries[3].score));
}

TEST(RankingOrder, UnscoredEntriesNeverBlockTheFiniteOnes) {
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const Real inf = std::numeric_limits<Real>::infinity();
    struct Case { bool bySE; std::vector<Real> scores; const char* order; };
    const Case cases[] = {
        {true, {0.9L, nan, 0.2L, inf, 0.5L, 0.2L}, "cfeabd"},
        {false, {0.2L, nan, 0.9L, -inf, 0.5L, 0.9L}, "cfeabd"},
        {true, {nan, inf, nan}, "abc"},
    };
    for (const Case& c : cases) {
        Ranking r;
        for (Real s : c.scores) {
            r.entries[r.count].key = static_cast<char>('a' + r.count);
            r.entries[r.count].score = s;
            ++r.count;
        }
        sortRanking(r, c.bySE);
        EXPECT_EQ(order(r), c.order);
    }
}

TEST(BestFitRanking, AnyBitPatternRanksWithoutHarm) {
    // A file may hold NaNs and infinities; the ranking still finishes and
    // never lists a finite score after a non-finite one.
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const Real inf = std::numeric_limits<Real>::infinity();
    for (const Pairs& pairs : {Pairs{{1, 2}, {2, nan}, {3, 5}, {4, 4}}, Pairs{{1, 2}, {inf, 3}, {3, 5}},
                               Pairs{{1, 1e4000L}, {2, 2}, {3, -1e-4000L}}}) {
        for (bool bySE : {false, true}) {
            Ranking r;
            rankModels(pairSet(pairs), bySE, r);
            for (int k = 1; k < r.count; ++k)
                EXPECT_FALSE(!std::isfinite(r.entries[k - 1].score) && std::isfinite(r.entries[k].score));
        }
    }
}

}  // namespace

namespace {

std::string order(const DataUnitRanking& r) {
    std::string keys;
    for (int k = 0; k < r.count; ++k) keys += r.entries[k].key;
    return keys;
}

TEST(RankingInDataUnits, EveryModelInTheOrderItsFiguresGive) {
    PairSet d = pairSet({{1, 5.1L}, {2, 6.9L}, {3, 9.2L}, {4, 11.1L}, {5, 12.8L}, {6, 15.3L}});
    for (DataUnitCriterion criterion : {DataUnitCriterion::RSquared, DataUnitCriterion::Aicc}) {
        DataUnitRanking r;
        rankModelsInDataUnits(d, criterion, r);
        ASSERT_EQ(r.count, 16);
        const std::string catalogue = "123456789ABCDEFG";
        for (int k = 0; k < r.count; ++k) {
            const DataUnitEntry& e = r.entries[k];
            // The figures are those of the model's own fit.
            const FitStatistics s = fitStatistics(e.key, d.x, d.y, d.count);
            const Figure mine = criterionFigure(e.figures, criterion), own = criterionFigure(s.data, criterion);
            EXPECT_EQ(mine.defined, own.defined) << e.key;
            if (own.defined) {
                EXPECT_EQ(mine.value, own.value) << e.key;
            }
            if (k == 0) continue;
            // Best first, undefined last, ties in catalogue order.
            const Figure before = criterionFigure(r.entries[k - 1].figures, criterion);
            if (!mine.defined) continue;
            ASSERT_TRUE(before.defined) << order(r);
            if (before.value == mine.value) {
                EXPECT_LT(catalogue.find(r.entries[k - 1].key), catalogue.find(e.key)) << order(r);
            } else {
                EXPECT_EQ(before.value < mine.value, criterion == DataUnitCriterion::Aicc) << order(r);
            }
        }
    }
    // Six pairs on no polynomial of degree 4 or less: the polynomial runs
    // through all of them, leaving no AICc, so it comes last by AICc.
    DataUnitRanking r;
    rankModelsInDataUnits(d, DataUnitCriterion::Aicc, r);
    EXPECT_EQ(r.entries[15].key, '6');
    EXPECT_STREQ(r.entries[15].name, "Polynomial Fit");
    EXPECT_FALSE(r.entries[15].figures.aicc.defined);
}

TEST(RankingInDataUnits, ModelsTakePartAsTheirDataAllow) {
    struct Case { Pairs pairs; const char* keys; };
    const Case cases[] = {
        // Some X = 0 and some Y < 0: the line, both parabolas, the reciprocal line, the polynomial.
        {{{-2, 3}, {0, 1.5L}, {1, -1}, {3, -4.5L}, {4, 2}}, "156EG"},
        // A repeated X keeps the polynomial out; the parabolas cannot be fitted.
        {{{2, 1}, {3, 2}, {2, 3}}, "1234789ABCDFG"},
        {{{1, 1}, {2, 2}}, ""},
    };
    for (const Case& c : cases) {
        DataUnitRanking r;
        rankModelsInDataUnits(pairSet(c.pairs), DataUnitCriterion::RSquared, r);
        std::string keys = order(r);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keys);
    }
}

// Far from zero the quadratic models' standard errors come from their
// centred form: the data's 13 digits, not the power form's 9.
TEST(BestFitRanking, NarrowWindowStandardErrorsKeepTheDataDigits) {
    const FitPairs p = narrowWindowPairs();
    PairSet d;
    for (int i = 1; i <= p.n; ++i) d.x[i] = p.x[i], d.y[i] = p.y[i];
    d.count = static_cast<int16_t>(p.n);
    Ranking r;
    rankModels(d, true, r);
    ASSERT_GE(r.count, 2);
    EXPECT_EQ(r.entries[0].key, '5');
    EXPECT_TRUE(closeTo(r.entries[0].score, sqrtl(NarrowWindowSSres5 / 8), {1e-11L, 0}));
    EXPECT_EQ(r.entries[1].key, 'E');
    EXPECT_TRUE(closeTo(r.entries[1].score, sqrtl(NarrowWindowSSresE / 8), {1e-11L, 0}));
}

// On many pairs the standard errors are summed side by side: each model
// still gets its own, the comparison report's over the same fit (the
// residuals, some 10^-4 of ordinates below 20, lose about 10^-14 of
// themselves to the two formulas' roundings).
TEST(BestFitRanking, StandardErrorsSideBySideBelongToTheirModels) {
    const int n = ParallelPairs + 7;
    std::vector<Real> x(n + 1), y(n + 1);
    for (int i = 1; i <= n; ++i) x[i] = i * 0.013L, y[i] = 3 + i * 0.5e-3L + (i % 7) * 1.1e-4L;
    const PairView d(x.data(), y.data(), n);
    Ranking r;
    rankModels(d, true, r);
    ASSERT_EQ(r.count, 15);
    for (int i = 0; i < r.count; ++i) {
        Real se = 0;
        ASSERT_TRUE(standardError(fitErrors(x.data(), y.data(), n, r.entries[i].fitted), se));
        EXPECT_TRUE(closeTo(r.entries[i].score, se, {1e-9L, 0})) << r.entries[i].key;
        if (i) {
            EXPECT_LE(r.entries[i - 1].score, r.entries[i].score);
        }
    }
}

// On many pairs the models are fitted side by side on shared transforms:
// each entry keeps exactly what its model's own fit gives, the coefficients,
// correlation and residual sums its refusal is checked on included.
TEST(RankingInDataUnits, SideBySideFitsAreEachModelsOwn) {
    const int n = ParallelPairs + 7;
    std::vector<Real> x(n + 1), y(n + 1);
    for (int i = 1; i <= n; ++i) x[i] = i * 0.013L, y[i] = 3 + i * 0.5e-3L + (i % 7) * 1.1e-4L;
    const PairView d(x.data(), y.data(), n);
    DataUnitRanking r;
    rankModelsInDataUnits(d, DataUnitCriterion::RSquared, r);
    ASSERT_EQ(r.count, 15);   // all but the polynomial
    for (int i = 0; i < r.count; ++i) {
        const DataUnitEntry& e = r.entries[i];
        const FitStatistics s = fitStatistics(e.key, x.data(), y.data(), n);
        // The same operations in the same order: the same bits, an unused C's NaN included.
        auto same = [](Real a, Real b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        EXPECT_TRUE(same(e.fitted.a, s.model.a)) << e.key;
        EXPECT_TRUE(same(e.fitted.b, s.model.b)) << e.key;
        EXPECT_TRUE(same(e.fitted.c, s.model.c)) << e.key;
        EXPECT_TRUE(same(e.correlation, s.correlation)) << e.key;
        EXPECT_TRUE(same(e.errors.sumOfSquares, s.errors.sumOfSquares)) << e.key;
        EXPECT_TRUE(same(e.figures.rSquared.value, s.data.rSquared.value)) << e.key;
    }
}

}  // namespace

// An exact fit has no AICc (a zero or rounding-level residual sum under the
// logarithm) yet is the best a model can do: exact fits rank first, in
// catalogue order, by either criterion. A polynomial through every pair has
// nothing left to judge it by and is no exact fit.
TEST(RankingInDataUnits, ExactFitsRankFirst) {
    const struct {
        const char* what;
        PairSet data;
        const char* exactFirst;
    } cases[] = {
        {"y = 2x + 1", pairSet({{1, 3}, {2, 5}, {3, 7}, {4, 9}, {5, 11}, {6, 13}}), "156"},
        {"flat data", pairSet({{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (DataUnitCriterion criterion : {DataUnitCriterion::Aicc, DataUnitCriterion::RSquared}) {
            DataUnitRanking r;
            rankModelsInDataUnits(c.data, criterion, r);
            ASSERT_GT(r.count, 3);
            std::string exact;
            bool pastExact = false;
            for (int k = 0; k < r.count; ++k) {
                if (r.entries[k].figures.exactFit) {
                    EXPECT_FALSE(pastExact) << "an exact fit after an inexact one at " << k;
                    EXPECT_FALSE(r.entries[k].figures.aicc.defined);
                    EXPECT_STREQ(r.entries[k].figures.aicc.reason, "exact fit");
                    exact += r.entries[k].key;
                } else {
                    pastExact = true;
                }
            }
            if (c.exactFirst) {
                EXPECT_EQ(exact.substr(0, 3), c.exactFirst);
            }
            EXPECT_TRUE(std::is_sorted(exact.begin(), exact.end(), [](char a, char b) {
                return std::string("123456789ABCDEFG").find(a) < std::string("123456789ABCDEFG").find(b);
            })) << exact;
        }
    }
    // Five pairs and a degree-4 polynomial through them: n = p, no exact fit.
    DataUnitRanking r;
    rankModelsInDataUnits(pairSet({{1, 1}, {2, 3}, {3, 2}, {4, 5}, {5, 4}}), DataUnitCriterion::Aicc, r);
    for (int k = 0; k < r.count; ++k)
        if (r.entries[k].key == '6') {
            EXPECT_FALSE(r.entries[k].figures.exactFit);
        }
}
