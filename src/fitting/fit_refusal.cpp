/*
 * Decides whether a model's fit to a set of pairs may be reported, returning an empty string when
 * it stands and a sentence naming the cause when it does not. fitRefusal makes the fit itself and
 * passes it to fittedRefusal, which hands on to suitedFitRefusal; a caller that already holds a
 * fit can enter at either of those two. The checks run in a fixed order, and the first to fail
 * supplies the text: key, polynomial limit, suitability of the data, abscissas, coefficients,
 * correlation, standard error. Nothing is kept between calls.
 */
#include "fitting/fit_refusal.h"
#include <cfloat>
#include <cmath>
#include <limits>
#include "fitting/catalogue.h"
#include "fitting/consistency_check.h"
#include "fitting/fit_statistics.h"

const char* const UnsuitedData = "DATA INCONSISTENT WITH SELECTED CURVE FIT!";

namespace {

// In units of ε relative to the largest magnitude: abscissas near 2000 must spread over more than
// about 1.4e-14.
constexpr long double SpreadRoundings = 64;

// Fewer than `wanted` distinct values among v[1..n], or all of them within
// `roundings` ε of their magnitude.
bool degenerate(const long double v[], int n, int wanted, long double roundings = SpreadRoundings) {
    // Three slots, so `wanted` may be at most 3; the line asks for 2 and the parabola for 3.
    long double seen[3];
    int distinct = 0;
    long double lo = v[1], hi = v[1], magnitude = 0;
    for (int i = 1; i <= n; ++i) {
        // Once `wanted` values are found nothing more is stored, but the loop runs on so that the
        // extremes cover every value.
        bool fresh = distinct < wanted;
        for (int j = 0; j < distinct && fresh; ++j) fresh = v[i] != seen[j];
        if (fresh) seen[distinct++] = v[i];
        if (v[i] < lo) lo = v[i];
        if (v[i] > hi) hi = v[i];
        if (fabsl(v[i]) > magnitude) magnitude = fabsl(v[i]);
    }
    if (distinct < wanted) return true;
    // With an infinite magnitude the right side would be infinite too and any infinite spread
    // would pass as rounding, hence the guard.
    return std::isfinite(magnitude) && hi - lo <= roundings * LDBL_EPSILON * magnitude;
}

// ln x and 1/x keep the order of the abscissas, and a relative spread of
// 2^-40 in x leaves one of at least about 2^-40 in ln x or 1/x, far above
// the rounding level of either (ln x is at most 11 357 in magnitude): where
// x passes that test the transformed values need not be formed.
bool transformedDegenerate(const ModelDef& m, PairView data, int wanted) {
    const int n = data.count;
    const bool monotone = m.xPrime == Transform::Same || m.xPrime == Transform::Ln || m.xPrime == Transform::Reciprocal;
    // Dividing by ε cancels the factor inside degenerate, so the threshold there is 2^-40 of the
    // magnitude. Failing this coarse test refuses nothing; it only leads to the exact test on the
    // transformed values.
    if (monotone && !degenerate(data.x, n, wanted, 0x1p-40L / LDBL_EPSILON)) return false;
    PreparedPairs pairs;   // its arrays freed on return
    preparePairs(pairs, data.x, data.y, n);
    return degenerate(preparedSide(pairs, 0, m.xPrime), n, wanted);
}

}  // namespace

std::string polynomialLimitRefusal(char key, int pairs) {
    const ModelDef* def = findModel(key);
    // An unknown key also gives the empty string, so callers look the key up first to report it.
    if (!def || def->kernel != Kernel::Polynomial || pairs <= MaxPolynomialPairs) return "";
    return "the polynomial is built from at most " + std::to_string(MaxPolynomialPairs) + " pairs; these data have " +
           std::to_string(pairs);
}

std::string fittedRefusal(char key, PairView data, const FittedModel& fitted, long double r,
                          const FitErrors& errors) {
    const ModelDef* def = findModel(key);
    if (!def) return "no such model";
    if (std::string limit = polynomialLimitRefusal(key, data.count); !limit.empty()) return limit;
    if (!dataSuitsModel(key, data)) return UnsuitedData;
    return suitedFitRefusal(key, data, fitted, r, errors);
}

std::string suitedFitRefusal(char key, PairView data, const FittedModel& fitted, long double r,
                             const FitErrors& errors) {
    const ModelDef* def = findModel(key);
    if (!def) return "no such model";
    const int n = data.count;
    if (def->kernel == Kernel::Polynomial) {
        // Coefficients are stored from index 1, so k = 1 is named A and k = 3 is named C.
        for (int k = 1; k <= fitted.polyCount && k <= MaxPolyCoefficients; ++k)
            if (!std::isfinite(fitted.poly[k]))
                return std::string("coefficient ") + static_cast<char>('A' + k - 1) +
                       (std::isnan(fitted.poly[k]) ? " is not a number" : " is not finite");
    } else {
        // n < 1 must be tested first, because degenerate reads v[1] before its loop.
        if (n < 1 || transformedDegenerate(*def, data, fittedParameters(key, 0)))
            return "the abscissas leave the fit undetermined: too few distinct values, or a spread at the "
                   "rounding level";
        const long double c[3] = {fitted.a, fitted.b, fitted.c};
        const int count = def->kernel == Kernel::Quadratic ? 3 : 2;
        const char* names = "ABC";
        for (int i = 0; i < count; ++i) {
            // B is set to 1 here, so its value says nothing about the fit.
            if (i == 1 && (def->backTransform & BIsOne)) continue;
            // NaN goes first: coefficientOutOfRange is true for it as well and would word it as
            // not finite.
            if (std::isnan(c[i])) return std::string("coefficient ") + names[i] + " is not a number";
            if (coefficientOutOfRange(*def, i, c[i]))
                return std::string("coefficient ") + names[i] +
                       (std::isfinite(c[i]) ? " underflows the 80-bit range" : " is not finite");
        }
        if (!std::isfinite(r)) return "the correlation coefficient is not finite";
    }
    long double se = 0;
    // With two pairs or fewer no standard error is demanded.
    if (n > 2 && (!standardError(errors, se) || !std::isfinite(se))) return "the standard error is not finite";
    return "";
}

std::string fitRefusal(char key, PairView data) {
    const ModelDef* def = findModel(key);
    if (!def) return "no such model";
    if (std::string limit = polynomialLimitRefusal(key, data.count); !limit.empty()) return limit;
    if (!dataSuitsModel(key, data)) return UnsuitedData;
    FittedModel m;
    m.modelKey = key;
    const long double unset = std::numeric_limits<long double>::quiet_NaN();
    // Stays NaN for the polynomial, whose branch in suitedFitRefusal does not look at r.
    long double r = unset;
    if (def->kernel == Kernel::Polynomial) {
        int16_t count = 0;
        newtonPolynomial(data.x, data.y, data.count, m.poly, count, &m.newton);
        m.polyCount = count;
    } else {
        // A kernel that writes nothing leaves the NaNs.
        m.a = m.b = m.c = unset;
        fitModel(key, data.x, data.y, data.count, m.a, m.b, m.c, r, &m.centred);
    }
    return fittedRefusal(key, data, m, r, fitErrors(data.x, data.y, data.count, m));
}
