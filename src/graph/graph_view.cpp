#include "graph/graph_view.h"
#include "fitting/catalogue.h"
#include "numbers/safeguards.h"
#include <cmath>

namespace {
bool usableMagnitude(long double v) { return std::isfinite(v) && v > 0; }
}  // namespace

int equationIndex(char modelKey) {
    const ModelDef* model = findModel(modelKey);
    return model ? model->equationSlot : -1;
}

void measureData(const long double X[], const long double Y[], int n,
                 long double& minX, long double& maxAbsX, long double& maxAbsY) {
    // A data file may hold NaN or infinities; they would make the whole view
    // undefined, so the window is measured on the finite values only.
    bool haveX = false, haveY = false;
    minX = 0;
    maxAbsX = 0;
    maxAbsY = 0;
    for (int i = 1; i <= n; ++i) {
        if (std::isfinite(X[i])) {
            if (!haveX || X[i] < minX) minX = X[i];
            if (!haveX || fabsl(X[i]) > maxAbsX) maxAbsX = fabsl(X[i]);
            haveX = true;
        }
        if (std::isfinite(Y[i])) {
            if (!haveY || fabsl(Y[i]) > maxAbsY) maxAbsY = fabsl(Y[i]);
            haveY = true;
        }
    }
}

void initGraphView(int16_t graphMode, long double minX, long double maxAbsX, long double maxAbsY,
                   GraphView& view) {
    view = GraphView{};
    // The record keeps the equations in an order of its own, not the menu's.
    for (const ModelDef& m : ModelCatalogue) view.equationTexts[m.equationSlot] = m.graphEquation;
    view.coefficientLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    view.graphMode = graphMode;
    // All-zero ordinates (or abscissas) would give a zero visible height and
    // an infinite scale: such data are shown as if their magnitude were 1.
    if (!usableMagnitude(maxAbsX)) maxAbsX = 1;
    if (!usableMagnitude(maxAbsY)) maxAbsY = 1;
    view.halfRangeX = view.baseHalfRangeX = 1.25L * maxAbsX;
    view.halfRangeY = view.baseHalfRangeY = 1.25L * maxAbsY;
    view.cursorStepX = maxAbsX / 3;
    view.cursorStepY = maxAbsY / 3;
    view.minX = std::isfinite(minX) ? minX : 0;
}

int32_t pixelColumn(long double scaledOffset) { return clampedRound(scaledOffset); }

int32_t pixelRow(int maxY, long double scaledHeight) {
    // MaxY minus a saturated height can leave the 32-bit range.
    int64_t row = static_cast<int64_t>(maxY) - pixelColumn(scaledHeight);
    if (row > 2147483647) return 2147483647;
    if (row < -2147483647) return -2147483647;
    return static_cast<int32_t>(row);
}

FittedModel fittedModelOf(char modelKey, const GraphView& view) {
    FittedModel m;
    m.modelKey = modelKey;
    m.a = view.coefA;
    m.b = view.coefB;
    m.c = view.coefC;
    for (int k = 1; k <= MaxPolyCoefficients; ++k) m.poly[k] = view.polyCoefficients[k];
    m.polyCount = view.polyCoefficientCount;
    m.newton = view.polyNewton;
    m.centred = view.quadraticCentred;
    return m;
}
