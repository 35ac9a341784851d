#include "fitting/best_fit_ranking.h"
#include <cmath>
#include <limits>
#include "fitting/catalogue.h"
#include "numbers/parallel_jobs.h"
#include "numbers/safeguards.h"

namespace {

// Finite scores come first, ordered by the criterion; a comparison never
// involves a NaN, so equal or unscored neighbours stay in catalogue order.
bool outOfOrder(long double first, long double second, bool byStandardError) {
    bool firstFinite = std::isfinite(first), secondFinite = std::isfinite(second);
    if (!firstFinite || !secondFinite) return !firstFinite && secondFinite;
    return byStandardError ? first > second : first < second;
}

// Sum of (yhat - y)^2 by the model's row, its constant hoisted once per fit.
// lnX holds ln x of every pair for the models that need X > 0.
long double residualSum(const ModelDef& m, long double A, long double B, long double C, PairView d,
                        const long double lnX[]) {
    if (!m.rankingResidual) return std::numeric_limits<long double>::quiet_NaN();
    const long double k = m.rankingHoist == Hoist::LnA ? logl(A) : m.rankingHoist == Hoist::LnB ? logl(B) : 0;
    return m.rankingResidual({A, B, C, k}, d.x, d.y, lnX, d.count);
}

// The quadratic models' residuals by their centred form, where the kernel
// formed one (the power form's terms cancel at the pairs there).
long double centredResidualSum(char key, long double A, long double B, long double C, const CentredQuadratic& q,
                               const long double x[], const long double y[], int n) {
    long double ss = 0;
    for (int i = 1; i <= n; ++i) {
        const long double v = quadraticValue(A, B, C, &q, x[i]);
        const long double e = (key == 'E' ? 1.0L / v : v) - y[i];
        ss += e * e;
    }
    return ss;
}
}  // namespace

void sortRanking(Ranking& r, bool byStandardError) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int k = 0; k + 1 < r.count; ++k) {
            if (outOfOrder(r.entries[k].score, r.entries[k + 1].score, byStandardError)) {
                RankingEntry t = r.entries[k];
                r.entries[k] = r.entries[k + 1];
                r.entries[k + 1] = t;
                swapped = true;
            }
        }
    }
}

void rankModels(PairView data, bool byStandardError, Ranking& ranking) {
    ranking.count = 0;
    const int n = data.count;
    if (n < 3) return;
    // The models' own requirements decide which take part; with three pairs
    // or more, the line and the parabola always do.
    uint8_t asked = 0;
    const char* const rankedKeys = rankedModelKeys();
    for (const char* key = rankedKeys; *key; ++key) asked |= findModel(*key)->requirement;
    const uint8_t unmet = unmetRequirements(data.x, data.y, n, asked);
    const long double unset = std::numeric_limits<long double>::quiet_NaN();
    PreparedPairs pairs;   // its arrays freed on return
    preparePairs(pairs, data.x, data.y, n);
    // ln x, shared with the fits, for the five models that use it; they all need X > 0.
    const long double* lnX =
        byStandardError && !(unmet & NeedsXPositive) ? preparedSide(pairs, 0, Transform::Ln) : nullptr;
    for (const char* key = rankedKeys; *key; ++key) {
        const ModelDef* def = findModel(*key);
        if (def->requirement & unmet) continue;
        if (ranking.count == MaxRankingEntries) break;   // the ranking screen's rows
        // A kernel that meets its degenerate case writes nothing: A and r then
        // stay unset instead of carrying the previous model's values along.
        long double A = unset, B = unset, C = unset, r = unset;
        CentredQuadratic centred;
        fitModel(*key, pairs, A, B, C, r, &centred);
        if (std::isnan(A) && std::isnan(r)) continue;
        RankingEntry& e = ranking.entries[ranking.count++];
        e.key = *key;
        e.name = def->rankingName ? def->rankingName : "";
        e.fitted = FittedModel{};
        e.fitted.modelKey = *key;
        e.fitted.a = A;
        e.fitted.b = B;
        e.fitted.c = C;
        e.fitted.centred = centred;
        e.correlation = r;
        e.score = r;
    }
    // The residuals only matter to the standard error; each model's sum runs
    // over every pair and needs no other's.
    if (byStandardError)
        eachInParallel(ranking.count, n, [&](int i) {
            RankingEntry& e = ranking.entries[i];
            const FittedModel& f = e.fitted;
            e.score = sqrtl((f.centred.formed ? centredResidualSum(e.key, f.a, f.b, f.c, f.centred, data.x, data.y, n)
                                              : residualSum(*findModel(e.key), f.a, f.b, f.c, data, lnX)) /
                            static_cast<long double>(n - 2));
        });
    sortRanking(ranking, byStandardError);
}

Figure criterionFigure(const DataUnitFigures& f, DataUnitCriterion criterion) {
    return criterion == DataUnitCriterion::RSquared ? f.rSquared : f.aicc;
}

void rankModelsInDataUnits(PairView data, DataUnitCriterion criterion, DataUnitRanking& ranking) {
    ranking.count = 0;
    const int n = data.count;
    if (n < 3) return;
    // Beyond its limit the polynomial takes no part (nor its check of equal abscissas).
    auto takesPart = [&](const ModelDef& m) { return m.kernel != Kernel::Polynomial || n <= MaxPolynomialPairs; };
    uint8_t asked = 0;
    for (const ModelDef& m : ModelCatalogue)
        if (takesPart(m)) asked |= m.requirement;
    const uint8_t unmet = unmetRequirements(data.x, data.y, n, asked);
    PreparedPairs pairs;   // each transform taken once for every model; freed on return
    preparePairs(pairs, data.x, data.y, n);
    bool fits[ModelCount] = {}, sideBySide[ModelCount] = {}, together = true;
    for (int i = 0; i < ModelCount; ++i) {
        const ModelDef& m = ModelCatalogue[i];
        fits[i] = takesPart(m) && !(m.requirement & unmet);
        if (!fits[i] || m.kernel == Kernel::Polynomial) continue;
        // The logarithms and the reciprocal ordinates (the only other transform
        // of y) are built once before the jobs start, and only read by them; the
        // abscissas' other transform is rebuilt per model, so those models fit
        // in turn, in one job of their own.
        const Transform sides[2] = {m.xPrime, m.yPrime};
        for (int side = 0; side < 2; ++side) {
            const Transform t = sides[side];
            if (t == Transform::Ln || t == Transform::LnOverX || t == Transform::LnTimesX)
                preparedSide(pairs, side, Transform::Ln);
        }
        if (m.yPrime == Transform::Reciprocal) preparedSide(pairs, 1, Transform::Reciprocal);
        sideBySide[i] = m.xPrime == Transform::Same || m.xPrime == Transform::Ln;
        // Any other transform of y would be rebuilt under the readers: all in turn then.
        if (m.yPrime == Transform::LnOverX || m.yPrime == Transform::LnTimesX) together = false;
    }
    FitStatistics stats[ModelCount];
    auto fit = [&](int i) { stats[i] = fitStatistics(ModelCatalogue[i].key, data.x, data.y, n, nullptr, &pairs); };
    int jobs[ModelCount + 1], jobCount = 0;
    jobs[jobCount++] = -1;   // the models fitted in turn
    for (int i = 0; i < ModelCount; ++i)
        if (sideBySide[i]) jobs[jobCount++] = i;
    // The polynomial, then the models grouped by their transform of x, so each is built once.
    auto inTurn = [&] {
        for (const Transform t : {Transform::Same, Transform::Reciprocal, Transform::LnOverX, Transform::LnTimesX})
            for (int i = 0; i < ModelCount; ++i)
                if (fits[i] && !sideBySide[i] && ModelCatalogue[i].xPrime == t) fit(i);
    };
    // Each model's sums run over every pair in their own order: the figures
    // are those of one thread.
    eachInParallel(jobCount, together ? n : 0, [&](int j) {
        if (jobs[j] >= 0) return fit(jobs[j]);
        inTurn();
    });
    for (int i = 0; i < ModelCount; ++i) {
        const ModelDef& m = ModelCatalogue[i];
        const FitStatistics& s = stats[i];
        if (!fits[i] || !s.fitted) continue;
        DataUnitEntry& e = ranking.entries[ranking.count++];
        e.key = m.key;
        e.name = m.rankingName ? m.rankingName : m.graphTitle;
        e.figures = s.data;
        e.fitted = s.model;
        e.correlation = s.correlation;
        e.errors = s.errors;
    }
    sortDataUnitRanking(ranking, criterion);
}

void sortDataUnitRanking(DataUnitRanking& ranking, DataUnitCriterion criterion) {
    // A stable bubble sort, as the ranking screen's.
    const bool largestFirst = criterion == DataUnitCriterion::RSquared;
    // Exact fits first (in catalogue order), then the defined figures, then the rest.
    auto rankClass = [&](const DataUnitFigures& f) { return f.exactFit ? 0 : criterionFigure(f, criterion).defined ? 1 : 2; };
    auto outOfOrderFigures = [&](const DataUnitFigures& fa, const DataUnitFigures& fb) {
        const int ca = rankClass(fa), cb = rankClass(fb);
        if (ca != cb) return ca > cb;
        if (ca != 1) return false;
        const Figure a = criterionFigure(fa, criterion), b = criterionFigure(fb, criterion);
        return largestFirst ? a.value < b.value : a.value > b.value;
    };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int k = 0; k + 1 < ranking.count; ++k) {
            if (outOfOrderFigures(ranking.entries[k].figures, ranking.entries[k + 1].figures)) {
                const DataUnitEntry t = ranking.entries[k];
                ranking.entries[k] = ranking.entries[k + 1];
                ranking.entries[k + 1] = t;
                swapped = true;
            }
        }
    }
}
