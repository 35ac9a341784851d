#include "fitting/data_comparison.h"
#include "fitting/catalogue.h"
#include <cmath>
#include <limits>
#include "numbers/safeguards.h"

namespace {
// The model's own formula (the polynomial's power form, or its Newton form),
// its row looked up by the caller: once per fit, not once per pair.
long double formulaValue(const ModelDef* def, const FittedModel& m, long double x) {
    if (!def) return std::numeric_limits<long double>::quiet_NaN();
    if (def->kernel == Kernel::Polynomial) {
        int count = m.polyCount < MaxPolyCoefficients ? m.polyCount : MaxPolyCoefficients;
        const PowersOf powers = powersOf(x);
        long double y = m.poly[1], s = fabsl(m.poly[1]);
        for (int k = 2; k <= count; ++k) {
            const long double term = intPower(powers, k - 1) * m.poly[k];
            y = term + y;
            s = s + fabsl(term);
        }
        return stablerValue(y, s, x, &m.newton);
    }
    return def->fitted(m.a, m.b, m.c, x);
}

// A quadratic model with its centred form. Kept apart from the formula so
// that the usual case's code stays as lean as it was (x87 arguments are
// costly to shuffle).
[[gnu::noinline]] long double centredModelValue(const ModelDef* def, const FittedModel& m, long double x) {
    // The quadratic models' formulas are this power form (and its reciprocal).
    if (def && def->kernel == Kernel::Quadratic && def->xPrime == Transform::Same) {
        if (def->yPrime == Transform::Same) return quadraticValue(m.a, m.b, m.c, &m.centred, x);
        if (def->yPrime == Transform::Reciprocal) return 1 / quadraticValue(m.a, m.b, m.c, &m.centred, x);
    }
    return formulaValue(def, m, x);
}
}  // namespace

long double fittedValue(const FittedModel& m, long double x) {
    const ModelDef* def = findModel(m.modelKey);
    return m.centred.formed ? centredModelValue(def, m, x) : formulaValue(def, m, x);
}

void addPairError(FitErrors& errors, long double y, long double fitted) {
    long double e = fabsl(y - fitted);
    ++errors.pairs;
    if (!std::isfinite(e)) {
        errors.notFinite = e * e + errors.notFinite;   // NaN or INF
        return;
    }
    ++errors.counted;
    errors.sumOfSquares = e * e + errors.sumOfSquares;
    if (e > errors.maximum) errors.maximum = e;
}

FitErrors fitErrors(const long double X[], const long double Y[], int n, const FittedModel& model) {
    FitErrors errors;
    // The row and the choice once, outside the loop over the pairs.
    const ModelDef* def = findModel(model.modelKey);
    if (model.centred.formed)
        for (int i = 1; i <= n; ++i) addPairError(errors, Y[i], centredModelValue(def, model, X[i]));
    else
        for (int i = 1; i <= n; ++i) addPairError(errors, Y[i], formulaValue(def, model, X[i]));
    return errors;
}

bool standardError(const FitErrors& errors, long double& value) {
    if (errors.pairs <= 2) return false;
    value = sqrtl((errors.counted == errors.pairs ? errors.sumOfSquares : errors.sumOfSquares + errors.notFinite) /
                  (errors.pairs - 2));
    return true;
}

long double maximumError(const FitErrors& errors) {
    return errors.counted > 0 ? errors.maximum : std::numeric_limits<long double>::quiet_NaN();
}
