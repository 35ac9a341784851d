#include "graph/curve_plotting.h"
#include <cmath>
#include <utility>
#include "fitting/catalogue.h"
#include "graph/graph_view.h"
#include "graph/pixel_range.h"
#include "pc/graphics_device.h"

namespace {
enum class CurveKind { Family1, Family2, Polynomial };

// Columns are kept this far inside the 16-bit range by cutting the segment
// that leaves it; rows are left to the clipped moves, which know their rule.
constexpr long double ColumnLimit = 32000;
constexpr long double HeightLimit = 4e9;   // beyond either saturation bound

struct Curve {
    CurveKind kind;
    const long double* k;
    int count;
    long double xMin, scaleX, scaleY, yMin;
    int maxX, maxY;
    bool open = false;          // a piece is under way
    bool deviceAtLast = false;  // the device's position is exactly the last point
    long double lastPx = 0, lastH = 0;
    bool lastHKnown = true;     // else lastH is yet to be computed from lastX
    long double lastX = 0;
    bool settleFromBounds = true;   // rows that bounds on the value settle are not computed
    const NewtonForm* newton = nullptr;   // the polynomial's, where formed
};

Curve makeCurve(CurveKind kind, const long double* k, int count, long double xMin,
                long double scaleX, long double scaleY, long double yMin) {
    return Curve{kind, k, count, xMin, scaleX, scaleY, yMin, getMaxX(), getMaxY()};
}

long double curveValue(const Curve& c, long double x) {
    switch (c.kind) {
    case CurveKind::Family1: return familyValue1(c.k, x);
    case CurveKind::Family2: return familyValue2(c.k, x);
    default: return polynomialValue(x, c.k, c.count, c.newton);
    }
}

void deviceMove(const Curve& c, long double px, long double h) {
    plotMoveTo(pixelColumn(px), pixelRow(c.maxY, h));
}
void deviceLine(const Curve& c, long double px, long double h) {
    plotLineTo(pixelColumn(px), pixelRow(c.maxY, h));
}

void moveAt(Curve& c, long double px, long double h) {
    c.deviceAtLast = fabsl(px) <= ColumnLimit;
    deviceMove(c, c.deviceAtLast ? px : copysignl(ColumnLimit, px), h);
    c.open = true;
    c.lastPx = px;
    c.lastH = h;
    c.lastHKnown = true;
}

void lineAt(Curve& c, long double px, long double h) {
    long double x0 = c.lastPx, h0 = c.lastH;
    c.lastPx = px;
    c.lastH = h;
    c.lastHKnown = true;
    if (fabsl(x0) <= ColumnLimit && fabsl(px) <= ColumnLimit) {
        deviceLine(c, px, h);
        c.deviceAtLast = true;
        return;
    }
    // Far outside the columns the device can take: draw the part of the
    // segment that lies within them, or nothing when it lies wholly beyond.
    if ((x0 < -ColumnLimit && px < -ColumnLimit) || (x0 > ColumnLimit && px > ColumnLimit)) {
        c.deviceAtLast = false;
        return;
    }
    long double dx = px - x0, dh = h - h0;
    long double t0 = 0, t1 = 1;
    auto cut = [&](long double from, long double& t) {
        long double bound = copysignl(ColumnLimit, from);
        t = (bound - x0) / dx;
    };
    if (fabsl(x0) > ColumnLimit) cut(x0, t0);
    if (fabsl(px) > ColumnLimit) cut(px, t1);
    if (t0 > 0 || !c.deviceAtLast) deviceMove(c, x0 + t0 * dx, h0 + t0 * dh);
    deviceLine(c, x0 + t1 * dx, h0 + t1 * dh);
    c.deviceAtLast = t1 >= 1;
}

long double limited(long double v) { return v > HeightLimit ? HeightLimit : v < -HeightLimit ? -HeightLimit : v; }

long double heightAt(const Curve& c, long double x) { return (curveValue(c, x) - c.yMin) * c.scaleY; }

// The row of a polynomial point when bounds on its value settle it: every
// value between them gives the same row, as the conversion is monotonic.
// This spares the exponentials of nearly every point; the rest are computed.
bool settledRow(const Curve& c, long double x, int32_t& row) {
    if (!c.settleFromBounds) return false;
    if (!(std::isfinite(c.yMin) && std::isfinite(c.scaleY) && c.scaleY != 0)) return false;
    long double lo, hi;
    if (!polynomialValueBounds(x, c.k, c.count, lo, hi)) return false;
    const int32_t a = pixelRow(c.maxY, limited((lo - c.yMin) * c.scaleY));
    const int32_t b = pixelRow(c.maxY, limited((hi - c.yMin) * c.scaleY));
    row = a;
    return a == b;
}

// A polynomial point whose row is settled, where neither it nor the last
// point needs cutting at the column limit: the move or line the exact value
// would give, with the height left to compute should a later cut need it.
bool settledPoint(Curve& c, long double x, long double px, bool opens) {
    const bool move = opens || !c.open;
    if (c.kind != CurveKind::Polynomial || !(fabsl(px) <= ColumnLimit)) return false;
    if (!move && !(fabsl(c.lastPx) <= ColumnLimit)) return false;
    int32_t row;
    if (!settledRow(c, x, row)) return false;
    if (move) plotMoveTo(pixelColumn(px), row);
    else plotLineTo(pixelColumn(px), row);
    c.open = true;
    c.deviceAtLast = true;
    c.lastPx = px;
    c.lastHKnown = false;
    c.lastX = x;
    return true;
}

// The curve point at x: a move when it opens a piece, a line otherwise. A
// value that cannot be computed ends the piece; the next point opens anew.
void point(Curve& c, long double x, bool opens) {
    long double px = (x - c.xMin) * c.scaleX;
    if (!std::isnan(px) && settledPoint(c, x, limited(px), opens)) return;
    long double h = heightAt(c, x);
    if (std::isnan(px) || std::isnan(h)) {
        c.open = false;
        return;
    }
    px = limited(px);
    h = limited(h);
    if (!c.lastHKnown) {
        c.lastH = limited(heightAt(c, c.lastX));
        c.lastHKnown = true;
    }
    if (opens || !c.open) moveAt(c, px, h);
    else lineAt(c, px, h);
}

bool beyond(int dir, long double x, long double bound) {
    return dir > 0 ? x < bound : bound < x;
}

// One piece: a move at x0 (when it opens with one), then a point at x0,
// x0 + dir * step, ... while the bound holds.
void piece(Curve& c, long double x0, long double bound, long double step, int dir, bool withMove) {
    if (withMove) point(c, x0, true);
    long double count = (dir > 0 ? bound - x0 : x0 - bound) / step;
    if (!(count > MaxExactSweepPoints)) {
        long double x = x0;
        for (long n = 0; n <= static_cast<long>(MaxExactSweepPoints) + 2 && beyond(dir, x, bound); ++n) {
            point(c, x, false);
            x += dir * step;
        }
        return;
    }
    // Longer than the screen can show: visit only the points near the view,
    // at most SweepSamplesPerPixel of them per pixel column. The segments
    // left out lie wholly beside the view, so the picture is the same.
    if (!(std::isfinite(c.scaleX) && c.scaleX > 0 && std::isfinite(x0))) return;
    long double pixel = 1 / c.scaleX;
    long double s = step > pixel / SweepSamplesPerPixel ? step : pixel / SweepSamplesPerPixel;
    long double visLo = c.xMin - pixel, visHi = c.xMin + (c.maxX + 1) * pixel;
    long double k = 0;
    if (dir > 0 && x0 < visLo) k = floorl((visLo - x0) / s);
    if (dir < 0 && x0 > visHi) k = floorl((x0 - visHi) / s);
    long limit = static_cast<long>((c.maxX + 3) * SweepSamplesPerPixel) + 4;
    for (long n = 0; n <= limit; ++n, k += 1) {
        long double x = x0 + dir * k * s;
        if (!beyond(dir, x, bound)) break;
        point(c, x, false);
        if (dir > 0 ? x > visHi : x < visLo) break;
    }
}
}  // namespace

void plotCurveFamily1(const long double k[16], long double pole1, long double pole2,
                      long double xMin, long double xMax, long double scaleX, long double scaleY,
                      long double yMin, long double xStep) {
    Curve c = makeCurve(CurveKind::Family1, k, 0, xMin, scaleX, scaleY, yMin);
    bool inside1 = xMin < pole1 && pole1 < xMax;
    bool inside2 = xMin < pole2 && pole2 < xMax;
    if (!inside1 && !inside2) {
        piece(c, xMin, xMax, xStep, +1, true);
        return;
    }
    long double s1 = inside1 ? pole1 : xMin;
    long double s2 = inside2 ? pole2 : xMax;
    if (s1 > s2) std::swap(s1, s2);
    long double d = xStep / 10000, m = (s1 + s2) / 2;
    piece(c, s1 - d, xMin, xStep, -1, true);
    piece(c, s1 + d, m + xStep, xStep, +1, true);
    piece(c, s2 - d, m - xStep, xStep, -1, true);
    piece(c, s2 + d, xMax, xStep, +1, true);
}

void plotCurveFamily2(const long double k[16], long double pole1,
                      long double xMin, long double xMax, long double scaleX, long double scaleY,
                      long double yMin, long double xStep) {
    Curve c = makeCurve(CurveKind::Family2, k, 0, xMin, scaleX, scaleY, yMin);
    // The family takes logarithms of x: keep the first abscissa positive.
    long double start = xStep > xMin ? xStep / 1000 : xMin;
    if (xMin < pole1 && pole1 < xMax) {
        piece(c, pole1 - xStep / 1000, start, xStep, -1, true);
        piece(c, pole1 + xStep / 1000, xMax, xStep, +1, true);
    } else {
        piece(c, start, xMax, xStep, +1, true);
    }
}

void polynomialFarLeftMove() {
    moveTo(static_cast<int16_t>(-2 * getMaxX()), static_cast<int16_t>(getMaxY() / 2));
}

void plotPolynomialSweep(const long double coef[MaxPolyCoefficients + 1], int count,
                         long double curveStartX, long double xMin, long double xMax,
                         long double scaleX, long double scaleY, long double yMin,
                         long double xStep, bool alongXRange, bool settleFromBounds, const NewtonForm* newton) {
    Curve c = makeCurve(CurveKind::Polynomial, coef, count, xMin, scaleX, scaleY, yMin);
    c.settleFromBounds = settleFromBounds;
    c.newton = newton;
    // Without a move the first segment comes from the far-left position.
    c.open = true;
    c.deviceAtLast = true;
    c.lastPx = -2 * c.maxX;
    c.lastH = c.maxY - c.maxY / 2;
    piece(c, curveStartX, xMax, xStep, +1, alongXRange);
}
