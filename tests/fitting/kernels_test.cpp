#include "fitting/kernels.h"

#include "fitting/fit_pairs.h"
#include "precision.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Pairs = FitPairs;

bool near(long double got, long double want, long double tol) {
    return fabsl(got - want) <= tol * (fabsl(want) > 1 ? fabsl(want) : 1);
}

// ---------------------------------------------------------------- the line

struct LineCase {
    const char* what;
    Pairs data;
    long double slope, intercept, r;
};

TEST(LeastSquaresLine, FitsTheLineAndReportsAbsoluteCorrelation) {
    const LineCase cases[] = {
        {"two points", pairsOf({{1, 5}, {3, 9}}), 2, 3, 1},
        {"falling line", pairsOf({{1, 3}, {2, 2}, {3, 1}}), -1, 4, 1},
        {"equal ordinates", pairsOf({{1, 2}, {2, 2}, {3, 2}}), 0, 2, 1},
        {"zero slope, not a line", pairsOf({{-1, 1}, {0, 0}, {1, 1}}), 0, 2.0L / 3, 1},
        // N Sxy - Sx Sy = 16 and N Sxx - Sx^2 = N Syy - Sy^2 = 20
        {"scattered", pairsOf({{0, 0}, {1, 2}, {2, 1}, {3, 3}}), 0.8L, 0.3L, 0.8L},
        {"scattered, falling", pairsOf({{0, 0}, {1, -2}, {2, -1}, {3, -3}}), -0.8L, -0.3L, 0.8L},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        long double slope = 99, intercept = 99, r = 99;
        leastSquaresLine(c.data.x, c.data.y, c.data.n, slope, intercept, r);
        EXPECT_TRUE(near(slope, c.slope, 8 * Eps)) << static_cast<double>(slope);
        EXPECT_TRUE(near(intercept, c.intercept, 8 * Eps)) << static_cast<double>(intercept);
        EXPECT_TRUE(near(r, c.r, 8 * Eps)) << static_cast<double>(r);
    }
}

TEST(LeastSquaresLine, ExactZeroSlopeGivesCorrelationOneExactly) {
    Pairs p = pairsOf({{-1, 1}, {0, 0}, {1, 1}});
    long double slope = 99, intercept = 99, r = 99;
    leastSquaresLine(p.x, p.y, p.n, slope, intercept, r);
    EXPECT_EQ(slope, 0.0L);
    EXPECT_EQ(r, 1.0L);
}

TEST(LeastSquaresLine, EqualAbscissasLeaveOutputsUntouched) {
    Pairs p = pairsOf({{5, 1}, {5, 2}, {5, 7}});
    long double slope = 11, intercept = 12, r = 13;
    leastSquaresLine(p.x, p.y, p.n, slope, intercept, r);
    EXPECT_EQ(slope, 11.0L);
    EXPECT_EQ(intercept, 12.0L);
    EXPECT_EQ(r, 13.0L);
}

TEST(LeastSquaresLine, RoundedAwayDenominatorStillGivesFiniteCorrelation) {
    // Two equal ordinates that rounding turns into a slope of a few 1e-18
    // while N Syy - Sy^2 comes out exactly 0.
    const long double c = 3 / 10.0L + 0.01L;
    Pairs p = pairsOf({{1 * 0.1L, c}, {2 * 0.1L, c}});
    long double slope = 99, intercept = 99, r = 99;
    leastSquaresLine(p.x, p.y, p.n, slope, intercept, r);
    ASSERT_NE(slope, 0.0L) << "fixture no longer reaches the rounded case";
    EXPECT_EQ(r, 1.0L);
}

// ----------------------------------------------------------- the quadratic

TEST(LeastSquaresQuadratic, FitsParabolas) {
    struct Case {
        const char* what;
        Pairs data;
        long double a, b, c, r;
    } cases[] = {
        {"three points", pairsOf({{0, 1}, {1, 2}, {2, 5}}), 1, 0, 1, 1},
        {"falling, five points", pairsOf({{-2, -9}, {-1, -2}, {0, 1}, {1, 0}, {2, -5}}), 1, 1, -2, 1},
        // y = x^3 on -1..2: normal equations 4a+2b+6c = 8, 2a+6b+8c = 18, 6a+8b+18c = 32;
        // SSres = 1.8 and SStot = 50.
        {"scattered", pairsOf({{-1, -1}, {0, 0}, {1, 1}, {2, 8}}), -0.9L, 1.3L, 1.5L, sqrtl(1 - 1.8L / 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long double a = 99, b = 99, cc = 99, r = 99;
        leastSquaresQuadratic(c.data.x, c.data.y, c.data.n, a, b, cc, r);
        EXPECT_TRUE(near(a, c.a, 16 * Eps)) << static_cast<double>(a);
        EXPECT_TRUE(near(b, c.b, 16 * Eps)) << static_cast<double>(b);
        EXPECT_TRUE(near(cc, c.c, 16 * Eps)) << static_cast<double>(cc);
        EXPECT_TRUE(near(r, c.r, 16 * Eps)) << static_cast<double>(r);
    }
}

TEST(LeastSquaresQuadratic, FewerThanThreeAbscissasLeaveOutputsUntouched) {
    const Pairs cases[] = {
        pairsOf({{1, 1}, {1, 2}, {2, 3}}),
        pairsOf({{4, 1}, {4, 2}, {4, 3}, {4, 9}}),
        pairsOf({{1, 1}, {2, 2}}),
    };
    for (const Pairs& p : cases) {
        long double a = 11, b = 12, c = 13, r = 14;
        leastSquaresQuadratic(p.x, p.y, p.n, a, b, c, r);
        EXPECT_EQ(a, 11.0L);
        EXPECT_EQ(b, 12.0L);
        EXPECT_EQ(c, 13.0L);
        EXPECT_EQ(r, 14.0L);
    }
}

TEST(LeastSquaresQuadratic, UndefinedCorrelationComesOutFinite) {
    {
        SCOPED_TRACE("all ordinates equal: r = 1");
        Pairs p = pairsOf({{1, 2}, {2, 2}, {3, 2}, {5, 2}});
        long double a = 0, b = 0, c = 0, r = 99;
        leastSquaresQuadratic(p.x, p.y, p.n, a, b, c, r);
        EXPECT_TRUE(near(a, 2, 64 * Eps));
        EXPECT_EQ(r, 1.0L);
    }
    {
        SCOPED_TRACE("total sum of squares rounded below zero: r = 1");
        const long double v = 8 / 10.0L + 0.01L;
        Pairs p = pairsOf({{0.1L, v}, {0.2L, v}, {0.30000000000000000001L, v}});
        long double sy = 0, syy = 0;
        for (int i = 1; i <= 3; ++i) { sy += p.y[i]; syy += p.y[i] * p.y[i]; }
        ASSERT_LT(syy - sy * sy / 3, 0.0L) << "fixture no longer reaches the rounded case";
        long double a = 0, b = 0, c = 0, r = 99;
        leastSquaresQuadratic(p.x, p.y, p.n, a, b, c, r);
        EXPECT_EQ(r, 1.0L);
    }
    {
        // Raw sums at x = 1001 lose the ulp's rise: their residuals came out
        // above the total and r = 0. About the centre the parabola passes
        // through all three pairs.
        SCOPED_TRACE("an ulp's rise far from zero: fitted exactly, r = 1");
        const long double v = 1 / 10.0L + 0.01L;
        Pairs p = pairsOf({{1001, v}, {1002, nextafterl(v, 10)}, {1003, v}});
        long double a = 0, b = 0, c = 0, r = 99;
        leastSquaresQuadratic(p.x, p.y, p.n, a, b, c, r);
        EXPECT_EQ(r, 1.0L);
        EXPECT_LT(c, 0.0L);
    }
}

// ------------------------------------------- exact reference by rationals

// Signed integers of any size, enough to solve the normal equations exactly.
struct Big {
    bool neg = false;
    std::vector<uint32_t> mag;   // little-endian limbs, no leading zeros

    static Big of(int64_t v) {
        Big b;
        b.neg = v < 0;
        uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        while (m) { b.mag.push_back(static_cast<uint32_t>(m)); m >>= 32; }
        return b;
    }
    bool zero() const { return mag.empty(); }
    void trim() { while (!mag.empty() && mag.back() == 0) mag.pop_back(); if (zero()) neg = false; }
};

int compareMag(const Big& a, const Big& b) {
    if (a.mag.size() != b.mag.size()) return a.mag.size() < b.mag.size() ? -1 : 1;
    for (size_t i = a.mag.size(); i-- > 0;)
        if (a.mag[i] != b.mag[i]) return a.mag[i] < b.mag[i] ? -1 : 1;
    return 0;
}

Big addMag(const Big& a, const Big& b) {
    Big r;
    uint64_t carry = 0;
    for (size_t i = 0; i < std::max(a.mag.size(), b.mag.size()) || carry; ++i) {
        uint64_t s = carry + (i < a.mag.size() ? a.mag[i] : 0) + (i < b.mag.size() ? b.mag[i] : 0);
        r.mag.push_back(static_cast<uint32_t>(s));
        carry = s >> 32;
    }
    r.trim();
    return r;
}

Big subMag(const Big& a, const Big& b) {   // |a| >= |b|
    Big r;
    int64_t borrow = 0;
    for (size_t i = 0; i < a.mag.size(); ++i) {
        int64_t d = static_cast<int64_t>(a.mag[i]) - borrow - (i < b.mag.size() ? b.mag[i] : 0);
        borrow = d < 0;
        r.mag.push_back(static_cast<uint32_t>(d + (borrow << 32)));
    }
    r.trim();
    return r;
}

Big operator-(Big a) { if (!a.zero()) a.neg = !a.neg; return a; }

Big operator+(const Big& a, const Big& b) {
    Big r;
    if (a.neg == b.neg) {
        r = addMag(a, b);
        r.neg = a.neg;
    } else if (compareMag(a, b) >= 0) {
        r = subMag(a, b);
        r.neg = a.neg;
    } else {
        r = subMag(b, a);
        r.neg = b.neg;
    }
    r.trim();
    return r;
}

Big operator-(const Big& a, const Big& b) { return a + (-b); }

Big operator*(const Big& a, const Big& b) {
    Big r;
    r.mag.assign(a.mag.size() + b.mag.size(), 0);
    for (size_t i = 0; i < a.mag.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.mag.size() || carry; ++j) {
            uint64_t cur = r.mag[i + j] + carry + (j < b.mag.size() ? static_cast<uint64_t>(a.mag[i]) * b.mag[j] : 0);
            r.mag[i + j] = static_cast<uint32_t>(cur);
            carry = cur >> 32;
        }
    }
    r.neg = a.neg != b.neg;
    r.trim();
    return r;
}

// v * 2^shift, which the caller makes an integer.
Big scaled(long double v, int shift) {
    int e = 0;
    const long double f = frexpl(fabsl(v), &e);
    uint64_t m = static_cast<uint64_t>(ldexpl(f, 64));
    int up = e - 64 + shift;
    while (up < 0 && m && !(m & 1)) { m >>= 1; ++up; }
    EXPECT_GE(up, 0) << "shift too small for an exact integer";
    Big r;
    while (m) { r.mag.push_back(static_cast<uint32_t>(m)); m >>= 32; }
    Big two = Big::of(2);
    for (int i = 0; i < up; ++i) r = r * two;
    r.neg = v < 0 && !r.zero();
    return r;
}

// Nearest-ish extended value: the top 64 bits, truncated (relative error below 2^-63).
long double approx(const Big& b) {
    if (b.zero()) return 0;
    long double r = 0;
    const size_t n = b.mag.size();
    for (size_t i = n; i-- > 0 && i + 3 >= n;) r += ldexpl(static_cast<long double>(b.mag[i]), 32 * static_cast<int>(i));
    return b.neg ? -r : r;
}

// Smallest shift making every value an integer.
int shiftFor(const long double v[], int n) {
    int shift = 0;
    for (int i = 1; i <= n; ++i) {
        if (v[i] == 0) continue;
        int e = 0;
        const long double f = frexpl(fabsl(v[i]), &e);
        uint64_t m = static_cast<uint64_t>(ldexpl(f, 64));
        int tz = 0;
        while (!(m & 1)) { m >>= 1; ++tz; }
        shift = std::max(shift, 64 - e - tz);
    }
    return shift;
}

bool agreesTo13Digits(long double got, long double exact) {
    return fabsl(got - exact) <= 1e-13L * fabsl(exact);
}

// A deterministic "measurement noise" source.
struct Noise {
    uint32_t s = 12345;
    int next(int spread) { s = s * 1103515245u + 12345u; return static_cast<int>((s >> 8) % (2 * spread + 1)) - spread; }
};

// The exact least-squares line and parabola of the pairs, as rationals.
void exactLine(const Pairs& p, long double& slope, long double& intercept) {
    const int sx_ = shiftFor(p.x, p.n), sy_ = shiftFor(p.y, p.n);
    Big n = Big::of(p.n), Sx, Sy, Sxx, Sxy;
    for (int i = 1; i <= p.n; ++i) {
        Big X = scaled(p.x[i], sx_), Y = scaled(p.y[i], sy_);
        Sx = Sx + X; Sy = Sy + Y; Sxx = Sxx + X * X; Sxy = Sxy + X * Y;
    }
    const Big den = n * Sxx - Sx * Sx;
    slope = ldexpl(approx(n * Sxy - Sx * Sy) / approx(den), sx_ - sy_);
    intercept = ldexpl(approx(Sy * Sxx - Sx * Sxy) / approx(den), -sy_);
}

void exactQuadratic(const Pairs& p, long double exact[3]) {
    const int sx_ = shiftFor(p.x, p.n), sy_ = shiftFor(p.y, p.n);
    Big n = Big::of(p.n), S1, S2, S3, S4, Sy, Sxy, Sx2y;
    for (int i = 1; i <= p.n; ++i) {
        Big X = scaled(p.x[i], sx_), Y = scaled(p.y[i], sy_), XX = X * X;
        S1 = S1 + X; S2 = S2 + XX; S3 = S3 + XX * X; S4 = S4 + XX * XX;
        Sy = Sy + Y; Sxy = Sxy + X * Y; Sx2y = Sx2y + XX * Y;
    }
    auto det3 = [](const Big m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
             + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const Big M[3][3] = {{n, S1, S2}, {S1, S2, S3}, {S2, S3, S4}};
    const Big rhs[3] = {Sy, Sxy, Sx2y};
    const Big det = det3(M);
    for (int col = 0; col < 3; ++col) {
        Big Mc[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) Mc[i][j] = j == col ? rhs[i] : M[i][j];
        exact[col] = ldexpl(approx(det3(Mc)) / approx(det), col * sx_ - sy_);
    }
}

// y = 5 + 0.3t - 2t² plus noise of about 0.01, t running from -0.5 to 0.5
// across [x0, x1], both written with 6 decimals as a data file holds them.
Pairs narrowWindow(long double x0, long double x1, int n) {
    Pairs p;
    Noise noise;
    for (int i = 0; i < n; ++i) {
        const long double x = roundl((x0 + (x1 - x0) * i / (n - 1)) * 1e6L) / 1e6L;
        const long double t = (x - (x0 + x1) / 2) / (x1 - x0);
        p.add(x, roundl((5 + 0.3L * t - 2 * t * t) * 1e6L + noise.next(10000)) / 1e6L);
    }
    return p;
}

// Far from zero beside their spread the raw sums of x⁴ hold 10¹² and more and
// the fit lives in their last digits (these cases came out with 0 to 6
// correct digits from them). Each data set allows at least 14.5 digits: the
// exact fits of the pairs and of the pairs moved by one ulp agree that far.
TEST(LeastSquaresPrecision, AbscissasFarFromZeroKeepTheDigitsTheDataAllow) {
    const struct {
        const char* what;
        long double x0, x1;
        int n;
    } cases[] = {
        {"years 1990 to 2020", 1990, 2020, 31},
        {"100.1 to 101.0", 100.1L, 101.0L, 10},
        {"1000.01 to 1000.10", 1000.01L, 1000.10L, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pairs p = narrowWindow(c.x0, c.x1, c.n);
        long double exact[3];
        exactQuadratic(p, exact);
        long double a = 0, b = 0, q = 0, r = 0;
        leastSquaresQuadratic(p.x, p.y, p.n, a, b, q, r);
        EXPECT_TRUE(closeTo(a, exact[0], {1e-14L, 0}));
        EXPECT_TRUE(closeTo(b, exact[1], {1e-14L, 0}));
        EXPECT_TRUE(closeTo(q, exact[2], {1e-14L, 0}));
        EXPECT_GT(r, 0.99L);

        long double slope = 0, intercept = 0, exactSlope = 0, exactIntercept = 0;
        exactLine(p, exactSlope, exactIntercept);
        leastSquaresLine(p.x, p.y, p.n, slope, intercept, r);
        EXPECT_TRUE(closeTo(slope, exactSlope, {1e-15L, 0}));
        EXPECT_TRUE(closeTo(intercept, exactIntercept, {1e-15L, 0}));
    }
}

// The raw sums stand, bit for bit, while n·κx·√κy <= 2^20 for the line
// (κ = mean(v²) / variance); beyond it the fit is taken about the centre.
// Both sides against the raw formulas and the exact line.
TEST(LeastSquaresPrecision, RawSumsStandWhereTheirBoundHolds) {
    // Ten abscissas c + 0..9: κx = 1 + c² / 8.25 and √κy is about 12, so
    // c = 100 gives a bound near 150 000 and c = 400 one near 2.3 million.
    for (const long double c : {100.0L, 400.0L}) {
        SCOPED_TRACE(static_cast<double>(c));
        Pairs p;
        Noise noise;
        for (int i = 0; i < 10; ++i) p.add(c + i, 3 + 0.1L * i + noise.next(50) / 1000.0L);
        long double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int i = 1; i <= p.n; ++i) {
            sx += p.x[i]; sy += p.y[i]; sxx += p.x[i] * p.x[i]; sxy += p.x[i] * p.y[i];
        }
        const long double mx = sx / 10, my = sy / 10;
        const long double rawSlope = (sxy / 10 - mx * my) / (sxx / 10 - mx * mx);
        long double slope = 0, intercept = 0, r = 0, exactSlope = 0, exactIntercept = 0;
        leastSquaresLine(p.x, p.y, p.n, slope, intercept, r);
        exactLine(p, exactSlope, exactIntercept);
        if (c < 200) {
            EXPECT_EQ(slope, rawSlope);
            EXPECT_EQ(intercept, my - rawSlope * mx);
        } else {
            EXPECT_NE(slope, rawSlope) << "fixture no longer reaches the centred fit";
            EXPECT_TRUE(closeTo(slope, exactSlope, roundings(64)));
        }
    }
}

TEST(LeastSquaresPrecision, NearPerfectLineAgreesWithExactSolution) {
    // 36 readings on a near-perfect line, entered with one decimal as a user would type them.
    Pairs p;
    Noise noise;
    for (int i = 0; i < 36; ++i) {
        const int xt = 5 + i * 247 + noise.next(30);                       // tenths, up to about 890
        const int yt = -3 + (xt * 10021) / 10000 + noise.next(3);          // tenths
        p.add(xt / 10.0L, yt / 10.0L);
    }
    long double slope = 0, intercept = 0, r = 0;
    leastSquaresLine(p.x, p.y, p.n, slope, intercept, r);

    const int sx_ = shiftFor(p.x, p.n), sy_ = shiftFor(p.y, p.n);
    Big n = Big::of(p.n), Sx, Sy, Sxx, Syy, Sxy;
    for (int i = 1; i <= p.n; ++i) {
        Big X = scaled(p.x[i], sx_), Y = scaled(p.y[i], sy_);
        Sx = Sx + X; Sy = Sy + Y; Sxx = Sxx + X * X; Syy = Syy + Y * Y; Sxy = Sxy + X * Y;
    }
    // Y = a 2^sy + b 2^(sy - sx) X in the scaled integers.
    const Big den = n * Sxx - Sx * Sx;
    const Big slopeNum = n * Sxy - Sx * Sy;
    const Big interceptNum = Sy * Sxx - Sx * Sxy;
    const long double exactSlope = ldexpl(approx(slopeNum) / approx(den), sx_ - sy_);
    const long double exactIntercept = ldexpl(approx(interceptNum) / approx(den), -sy_);
    const long double exactR2 = approx(slopeNum * slopeNum) / approx(den * (n * Syy - Sy * Sy));

    EXPECT_TRUE(agreesTo13Digits(slope, exactSlope)) << static_cast<double>(slope / exactSlope - 1);
    EXPECT_TRUE(agreesTo13Digits(intercept, exactIntercept)) << static_cast<double>(intercept / exactIntercept - 1);
    EXPECT_TRUE(agreesTo13Digits(r * r, exactR2)) << static_cast<double>(r * r / exactR2 - 1);
    EXPECT_GT(r, 0.99999L);
}

TEST(LeastSquaresPrecision, QuadraticOverMillionsAgreesWithExactSolution) {
    // Deflection-style readings: loads from one to three million, each taken twice,
    // a small curvature and readings to five decimals.
    Pairs p;
    Noise noise;
    for (int rep = 0; rep < 2; ++rep)
        for (int k = 1; k <= 20; ++k) {
            const long double x = 1000000.0L + 100000.0L * k;
            const long double model = 0.0067L + 7.32e-7L * x - 3.16e-15L * x * x;
            const long double y = roundl(model * 1e5L + noise.next(2)) / 1e5L;
            p.add(x, y);
        }
    long double a = 0, b = 0, c = 0, r = 0;
    leastSquaresQuadratic(p.x, p.y, p.n, a, b, c, r);

    const int sx_ = shiftFor(p.x, p.n), sy_ = shiftFor(p.y, p.n);
    Big n = Big::of(p.n), S1, S2, S3, S4, Sy, Sxy, Sx2y, Syy;
    for (int i = 1; i <= p.n; ++i) {
        Big X = scaled(p.x[i], sx_), Y = scaled(p.y[i], sy_), XX = X * X;
        S1 = S1 + X; S2 = S2 + XX; S3 = S3 + XX * X; S4 = S4 + XX * XX;
        Sy = Sy + Y; Sxy = Sxy + X * Y; Sx2y = Sx2y + XX * Y; Syy = Syy + Y * Y;
    }
    auto det3 = [](const Big m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
             + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const Big M[3][3] = {{n, S1, S2}, {S1, S2, S3}, {S2, S3, S4}};
    const Big rhs[3] = {Sy, Sxy, Sx2y};
    const Big det = det3(M);
    long double exact[3];
    for (int col = 0; col < 3; ++col) {
        Big Mc[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) Mc[i][j] = j == col ? rhs[i] : M[i][j];
        // Y = a 2^sy + b 2^(sy - sx) X + c 2^(sy - 2 sx) X^2 in the scaled integers.
        exact[col] = ldexpl(approx(det3(Mc)) / approx(det), col * sx_ - sy_);
    }
    EXPECT_TRUE(agreesTo13Digits(a, exact[0])) << static_cast<double>(a / exact[0] - 1);
    EXPECT_TRUE(agreesTo13Digits(b, exact[1])) << static_cast<double>(b / exact[1] - 1);
    EXPECT_TRUE(agreesTo13Digits(c, exact[2])) << static_cast<double>(c / exact[2] - 1);
    EXPECT_GT(r, 0.9999L);
}

// The centred form is formed only where the raw sums lose digits, and taken
// over the power form only where the power form's terms cancel beyond
// PowerFormCancellation; elsewhere the power form's value stands bit for bit.
TEST(LeastSquaresPrecision, CentredFormOnlyWhereThePowerFormCancels) {
    auto power = [](long double a, long double b, long double c, long double x) { return (b * x + a) + (x * x) * c; };
    long double a = 0, b = 0, c = 0, r = 0;
    CentredQuadratic form;

    // Ordinary abscissas: the raw sums stand and no centred form is made.
    const Pairs near = narrowWindow(1, 10, 10);
    leastSquaresQuadratic(near.x, near.y, near.n, a, b, c, r, &form);
    EXPECT_FALSE(form.formed);
    for (int i = 1; i <= near.n; ++i) EXPECT_EQ(quadraticValue(a, b, c, &form, near.x[i]), power(a, b, c, near.x[i]));

    const Pairs far = narrowWindow(1000.01L, 1000.10L, 10);
    leastSquaresQuadratic(far.x, far.y, far.n, a, b, c, r, &form);
    ASSERT_TRUE(form.formed);
    // At x = 0 the value is A alone: nothing cancels, the power form stands.
    EXPECT_EQ(quadraticValue(a, b, c, &form, 0), power(a, b, c, 0));
    // At the pairs the terms are 5e7 times the value: the centred form
    // serves, and agrees with the power form as far as that form keeps digits.
    for (int i = 1; i <= far.n; ++i) {
        const long double x = far.x[i], v = quadraticValue(a, b, c, &form, x);
        EXPECT_EQ(v, centredValue(form, x));
        const long double terms = fabsl(a) + fabsl(b * x) + fabsl(c * x * x);
        EXPECT_TRUE(closeTo(v, power(a, b, c, x), ofSum({terms}, 8)));
    }
    // Without the form the power form is all there is.
    EXPECT_EQ(quadraticValue(a, b, c, nullptr, far.x[1]), power(a, b, c, far.x[1]));
}

}  // namespace
