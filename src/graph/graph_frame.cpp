#include "graph/graph_frame.h"
#include <cmath>
#include <string>
#include "fitting/catalogue.h"
#include "fitting/data_comparison.h"
#include "graph/model_dispatch.h"
#include "fitting/polynomial.h"
#include "graph/curve_plotting.h"
#include "graph/grid.h"
#include "graph/pixel_range.h"
#include "pc/graphics_device.h"
#include "numbers/numbers.h"

namespace {
int16_t narrow(int32_t v) { return static_cast<int16_t>(v); }

// |p| at a sample is at most `upper` and, when bounds are known, at least
// `lower`; false when the value is to be computed.
bool magnitudeBounds(const GraphView& v, bool settle, long double t, long double& lower, long double& upper) {
    long double lo, hi;
    if (!settle) return false;
    if (!polynomialValueBounds(t, v.polyCoefficients, v.polyCoefficientCount, lo, hi)) return false;
    upper = fmaxl(fabsl(lo), fabsl(hi));
    lower = lo > 0 ? lo : hi < 0 ? -hi : 0;
    return true;
}

// Widens halfRangeY to hold the polynomial over the data's X range.
void widenForPolynomial(GraphView& v, long double xStep, bool settle) {
    long double t0 = v.minX, end = v.baseHalfRangeX / 1.25L;
    // The scan's cost grows with zoom and refinement; past a fixed number of
    // samples it is spread evenly over the range instead.
    long double step = xStep;
    if (!((end - t0) / step <= MaxFullScaleSamples)) step = (end - t0) / MaxFullScaleSamples;
    auto scan = [&](auto visit) {
        long double t = t0;
        for (long n = 0; n <= static_cast<long>(MaxFullScaleSamples) + 2 && t < end; ++n) {
            visit(t);
            t = t + step;
        }
    };
    // The widest magnitude is the same in any order, so a first pass with
    // bounds finds a level the result reaches; only samples that may pass
    // it have their value computed.
    long double reached = v.halfRangeY;
    scan([&](long double t) {
        long double lower, upper;
        if (magnitudeBounds(v, settle, t, lower, upper) && reached < lower) reached = lower;
    });
    scan([&](long double t) {
        long double lower, upper;
        if (magnitudeBounds(v, settle, t, lower, upper) && upper < reached) return;
        long double p = fabsl(polynomialValue(t, v.polyCoefficients, v.polyCoefficientCount, &v.polyNewton));
        if (std::isfinite(p) && v.halfRangeY < p) v.halfRangeY = p;
    });
}

void text(int x, int y, const std::string& s) {
    drawText(static_cast<int16_t>(x), static_cast<int16_t>(y), s);
}

void drawOverlay(const GraphView& v, char key, int maxX, int maxY) {
    setColor(White);
    setTextStyle(TriplexFont, HorizontalDirection, 4);
    text(35, 5, v.fitTitle);
    setTextStyle(SmallFont, HorizontalDirection, 6);
    text(35, 38, v.equationText);
    setTextStyle(SmallFont, HorizontalDirection, 4);
    const ModelDef* model = findModel(key);
    const bool catalogued = model != nullptr;
    const bool polynomial = model && model->kernel == Kernel::Polynomial;
    if (polynomial) {
        for (int k = 1; k <= v.polyCoefficientCount && k <= MaxPolyCoefficients; ++k)
            text(35, 55 + 8 * (k - 1),
                 std::string(1, v.coefficientLetters[k - 1]) + ": " + formatReal(v.polyCoefficients[k], 20, 38));
    } else if (model && model->kernel == Kernel::Quadratic) {
        text(35, 55, "A: " + formatReal(v.coefA, 3, 7));
        text(35, 65, "B: " + formatReal(v.coefB, 3, 7));
        text(35, 75, "C: " + formatReal(v.coefC, 3, 7));
    } else if (catalogued) {
        text(35, 55, "A: " + formatReal(v.coefA, 3, 16));
        text(35, 65, "B: " + formatReal(v.coefB, 3, 16));
    }
    if (catalogued && !polynomial) {
        setTextStyle(SmallFont, HorizontalDirection, 4);
        const bool fixed = FixedFit.active && FixedFit.modelKey == v.modelKey;
        text(35, maxY - 20, (fixed ? FixedFit.figureLabel : "correlation coefficient: ") + formatReal(v.correlation, 2, 6));
    }
    if (v.showHints) {
        setColor(Green);
        setTextStyle(SmallFont, HorizontalDirection, 4);
        text(35, maxY - 10, "PRESS H FOR HOTKEYS");
    }
    setColor(White);
    setTextStyle(SmallFont, HorizontalDirection, 4);
    if (v.zoom >= 1) text(maxX - 150, 40, "Zoom: " + formatReal(v.zoom, 2, 0) + "X");
    else text(maxX - 150, 40, "Zoomed Out: " + formatReal(1 / v.zoom, 2, 0) + "X");
}
}  // namespace

void drawGraphFrame(const GraphFrameInputs& in, GraphView& v) {
    const long double* X = in.X;
    const long double* Y = in.Y;
    const int n = in.n;
    const char modelKey = in.modelKey;
    v.pointCount = n;
    v.modelKey = modelKey;
    if (!v.showGrid && !v.showLabels) v.gridExponentShiftX = v.gridExponentShiftY = 0;
    v.lineThickness = v.thickLines ? 3 : 1;

    int maxX = getMaxX(), maxY = getMaxY(), m = v.screenMargin;
    clearDevice();
    setViewport(narrow(m), narrow(m), narrow(maxX - m), narrow(maxY - m), true);
    setColor(in.curveColor);
    setLineStyle(SolidLine, 0, v.lineThickness);
    moveTo(-400, 0);
    v.aspectRatio = static_cast<long double>(maxX) / maxY;

    long double xMin = v.centerX - v.halfRangeX / v.zoom;
    long double xMax = v.centerX + v.halfRangeX / v.zoom;
    long double yMin = v.centerY - v.halfRangeY / v.zoom;
    long double yMax = v.centerY + v.halfRangeY / v.zoom;
    long double xStep = (xMax - xMin) / (v.stepRefinement * 200);
    v.scaleX = maxX / (xMax - xMin);
    v.scaleY = maxY / (yMax - yMin);

    const ModelDef* model = findModel(modelKey);
    if (v.fullScale && model && model->kernel == Kernel::Polynomial) {
        widenForPolynomial(v, xStep, in.settleFullScaleFromBounds);
        yMin = v.centerY - v.halfRangeY / v.zoom;
        yMax = v.centerY + v.halfRangeY / v.zoom;
        v.scaleY = maxY / (yMax - yMin);
        v.cursorStepY = v.halfRangeY / 3;
    }
    if (v.equalScales && !v.fullScale) {
        long double h = ((xMax - xMin) / v.aspectRatio) / 2;
        yMin = v.centerY - h;
        yMax = v.centerY + h;
        v.halfRangeY = v.halfRangeX;
        v.cursorStepY = v.cursorStepX;
        v.scaleY = v.scaleX;
    }

    long double curveStartX = xMin;
    if (v.alongXRange) {
        curveStartX = v.minX;
        xMax = v.baseHalfRangeX / 1.25L;
        xStep = (xMax - curveStartX) / (v.stepRefinement * 200);
    }
    fitCurrentModel(X, Y, v, xMin, xMax, v.scaleX, v.scaleY, yMin, xStep, curveStartX);
    xMax = v.centerX + v.halfRangeX / v.zoom;

    int32_t axisColumn = pixelColumn((0 - xMin) * v.scaleX);
    int32_t axisRow = pixelRow(maxY, (0 - yMin) * v.scaleY);
    setColor(White);
    setLineStyle(SolidLine, 0, 1);
    if (inScreenWindow(axisColumn, v.zeroCoordinate))
        line(narrow(axisColumn), 0, narrow(axisColumn), narrow(maxY));
    if (inScreenWindow(v.zeroCoordinate, axisRow))
        line(0, narrow(axisRow), narrow(maxX), narrow(axisRow));

    if (v.circlePoints) {
        for (int i = 1; i <= n; ++i) {
            // A pair that is not a finite point has no place on the graph.
            if (!std::isfinite(X[i]) || !std::isfinite(Y[i])) continue;
            int32_t px = pixelColumn((X[i] - xMin) * v.scaleX);
            int32_t py = pixelRow(maxY, (Y[i] - yMin) * v.scaleY);
            if (inScreenWindow(px, py)) circle(narrow(px), narrow(py), 5);
        }
    }

    GridArguments g{axisColumn, axisRow, xMin, xMax, yMax, yMin, v.scaleX, v.scaleY,
                    v.halfRangeX, v.halfRangeY, v.gridExponentShiftX, v.gridExponentShiftY,
                    v.halveGridX, v.halveGridY, v.showTitles};
    if (v.showGrid) drawGrid(g);
    if (v.showLabels) drawGridLabels(g);
    if (v.zoomWindow) drawZoomWindow(narrow(maxX), narrow(maxY));
    if (v.showTitles) drawOverlay(v, modelKey, maxX, maxY);
}
