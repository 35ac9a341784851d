#include "fitting/consistency_check.h"
#include "fitting/catalogue.h"

namespace {
// The range of the abscissas taken together with 0 is empty: no pairs, or every X is 0.
bool noSpreadFromZero(PairView d) {
    long double lo = 0, hi = 0;
    for (int i = 1; i <= d.count; ++i) {
        if (d.x[i] < lo) lo = d.x[i];
        if (d.x[i] > hi) hi = d.x[i];
    }
    return lo == hi;
}

}  // namespace

bool abscissasSpreadFromZero(PairView d) { return !noSpreadFromZero(d); }

bool dataSuitsModel(char key, PairView d) {
    if (noSpreadFromZero(d)) return false;
    const ModelDef* model = findModel(key);
    return !model || meetsRequirement(*model, d.x, d.y, d.count);
}
