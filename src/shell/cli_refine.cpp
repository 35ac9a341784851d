/*
 * Runs the least-squares refinement on loaded pairs and turns the result into a report on one
 * model, a ranking of the whole catalogue, or a curve for the graph. All three ways call refineFit
 * and put the result through failed() before using its figures, so a run that did not converge
 * yields a reason and no numbers on the output stream. The curve travels through the shared
 * FixedFit, which stays set until releaseRefinedCurve; the caller must draw between the two calls.
 */
#include "shell/cli_refine.h"
#include "fitting/best_fit_ranking.h"
#include "fitting/catalogue.h"
#include "fitting/fit_refusal.h"
#include "fitting/refinement.h"
#include "graph/model_dispatch.h"
#include "numbers/numbers.h"

namespace {

// Indexed like coefficient() below and the arrays in Refinement, so the three orders must stay the
// same.
const char* const Letters[3] = {"A", "B", "C"};

// Any j other than 0 and 1 gives c. The callers keep j below the model's number of parameters.
long double coefficient(const FittedModel& m, int j) {
    return j == 0 ? m.a : j == 1 ? m.b : m.c;
}

// Convergence alone is not enough: without a defined sum of squares there is nothing to report or
// rank.
bool failed(const Refinement& r) {
    return r.end != RefineEnd::Converged || !r.data.sumOfSquares.defined;
}

// Meant for a refinement that failed() has turned down. If its end is Converged, the undefined sum
// of squares is the only cause left, hence the fixed text.
const char* reasonOf(const Refinement& r) {
    return r.end == RefineEnd::Converged ? "the refined curve cannot be evaluated at every pair" : refineEndText(r.end);
}

// A refinement without a result: the reason, and for a run stopped at its
// cap how far SSres fell (four digits, past the sign's column), on the
// error stream only.
int refused(const std::string& file, char key, const Refinement& r, const CliStreams& io) {
    const char* title = findModel(key)->graphTitle;
    if (r.end == RefineEnd::IterationCap)
        return cliError(io, CliBadData,
                        "%s, model %c (%s): not refined: %s of %d iterations (SSres fell from %s to %s); no result",
                        file.c_str(), key, title, reasonOf(r), RefineIterationCap,
                        formatReal(r.startSumOfSquares, 12, -1).c_str() + 1,
                        formatReal(r.sumOfSquares, 12, -1).c_str() + 1);
    // The result is the exit code: runRefinedFit hands it on, while fixRefinedCurve drops it and
    // returns false.
    return cliError(io, CliBadData, "%s, model %c (%s): not refined: %s; no result", file.c_str(), key, title,
                    reasonOf(r));
}

// The label takes 25 columns, one fewer than in the rows printed directly with 26, which leaves a
// figure's text one more column in front. Change the two widths together.
void line(const CliStreams& io, const std::string& label, const Figure& f) {
    std::fprintf(io.out, "%-25s%s\n", label.c_str(), figureText(f).c_str());
}

void printText(const CliStreams& io, const ModelDef& m, const Refinement& r, int pairs) {
    std::fprintf(io.out, "%s\n%s\n", m.graphTitle, m.graphEquation);
    std::fprintf(io.out, "%-26s%s\n", "fit", "least squares in the data's units");
    const int p = r.parameters;
    // The coefficients are bare numbers, so each is wrapped as a defined Figure to go through
    // line(). A model with two parameters gets no rows for C.
    for (int j = 0; j < p; ++j) line(io, Letters[j], {coefficient(r.model, j), true});
    for (int j = 0; j < p; ++j) {
        line(io, std::string(Letters[j]) + " standard error", r.coefficients[j].standardError);
        line(io, std::string(Letters[j]) + " 95% lower bound", r.coefficients[j].lower);
        line(io, std::string(Letters[j]) + " 95% upper bound", r.coefficients[j].upper);
    }
    std::fprintf(io.out, "%-26s%d%s\n", "degrees of freedom", r.data.degreesOfFreedom,
                 r.data.degreesOfFreedom > 0 ? "" : " (none left)");
    line(io, "t quantile (97.5%)", r.tQuantile);
    line(io, "residual sum of squares", r.data.sumOfSquares);
    line(io, "R-squared", r.data.rSquared);
    line(io, "root mean square error", r.data.rootMeanSquareError);
    line(io, "AICc", r.data.aicc);
    line(io, "linearised fit's SSres", {r.startSumOfSquares, true});
    std::fprintf(io.out, "%-26s%s\n", "converged", r.criterion);
    std::fprintf(io.out, "%-26s%d (cap %d)\n", "iterations", r.iterations, RefineIterationCap);
    // With as many coefficients as pairs no scatter is left to estimate the matrix from. This
    // branch returns early, so it prints the closing "pairs" row itself.
    if (!r.correlationDefined) {
        std::fprintf(io.out, "correlation matrix of the coefficients: undefined (no degrees of freedom left)\n");
        std::fprintf(io.out, "%-26s%d\n", "pairs", pairs);
        return;
    }
    // As gnuplot prints it: the lower triangle, three decimals.
    std::fprintf(io.out, "correlation matrix of the coefficients:\n%-16s", "");
    // The heading's letters start after 16 blanks and are 7 columns apart. A row has 15 columns
    // and then cells of 6 digits' width and a space, so each letter stands over the first digit of
    // its column and a minus sign falls just left of it.
    for (int j = 0; j < p; ++j) std::fprintf(io.out, "%-7s", Letters[j]);
    std::fprintf(io.out, "\n");
    for (int j = 0; j < p; ++j) {
        std::fprintf(io.out, "%-15s", Letters[j]);
        // The entries are long double, and "%f" takes a double, so the cast is required. k stops
        // at j because the matrix is symmetric.
        for (int k = 0; k <= j; ++k) std::fprintf(io.out, "%6.3f ", static_cast<double>(r.correlation[j][k]));
        std::fprintf(io.out, "\n");
    }
    std::fprintf(io.out, "%-26s%d\n", "pairs", pairs);
}

// Serves both the refined and the starting coefficients, so the two objects have the same members
// in the same order.
std::string coefficientsJson(const FittedModel& m, int p) {
    std::string json = "{";
    for (int j = 0; j < p; ++j) json += std::string(j ? ", " : "") + "\"" + Letters[j] + "\": " + jsonNumber(coefficient(m, j));
    return json + "}";
}

void printJson(const CliStreams& io, const std::string& file, const ModelDef& m, const Refinement& r, int pairs) {
    const int p = r.parameters;
    std::string json = "{\"file\": " + jsonString(file) + ", \"model\": " + jsonString(std::string(1, m.key)) +
                       ", \"title\": " + jsonString(m.graphTitle) + ", \"equation\": " + jsonString(m.graphEquation) +
                       ", \"pairs\": " + std::to_string(pairs) + ", \"refined\": true, \"coefficients\": " +
                       coefficientsJson(r.model, p) + ", \"start\": " + coefficientsJson(r.start, p) +
                       ", \"startSumOfSquares\": " + jsonNumber(r.startSumOfSquares) +
                       ", \"converged\": {\"criterion\": " + jsonString(r.criterion) +
                       ", \"iterations\": " + std::to_string(r.iterations) +
                       ", \"iterationCap\": " + std::to_string(RefineIterationCap) + "}";
    // The "stats" object opened here stays open to the end of the function, where the data-unit
    // figures are added to it.
    json += ", \"stats\": {\"tQuantile\": " + jsonFigure(r.tQuantile) + ", \"coefficients\": {";
    for (int j = 0; j < p; ++j) {
        const CoefficientUncertainty& u = r.coefficients[j];
        json += std::string(j ? ", " : "") + "\"" + Letters[j] + "\": {\"standardError\": " +
                jsonFigure(u.standardError) + ", \"lower\": " + jsonFigure(u.lower) + ", \"upper\": " +
                jsonFigure(u.upper) + "}";
    }
    json += "}, \"correlationMatrix\": ";
    if (r.correlationDefined) {
        json += "[";
        for (int j = 0; j < p; ++j) {
            json += j ? ", [" : "[";
            // The whole square is written here, not the text report's lower triangle, so a reader
            // can index it either way.
            for (int k = 0; k < p; ++k) json += std::string(k ? ", " : "") + jsonNumber(r.correlation[j][k]);
            json += "]";
        }
        json += "]";
    } else {
        // The member is kept with a null, so a reader finds the same keys whether or not degrees
        // of freedom are left.
        json += "null";
    }
    // dataUnitJson supplies bare members for "stats"; the first brace closes that object and the
    // second the whole report.
    std::fprintf(io.out, "%s, %s}}\n", json.c_str(), dataUnitJson(r.data).c_str());
}

}  // namespace

int runRefinedFit(const std::string& file, const CommandPairs& pairs, char key, bool json, const CliStreams& io) {
    // The key must be one from the catalogue, since the result is dereferenced at once.
    const ModelDef& m = *findModel(key);
    // The pointers go to slot 0 of the arrays, while the pairs are numbered from 1, as
    // loadTextForCommand fills them.
    const Refinement r = refineFit(key, pairs.x.data(), pairs.y.data(), pairs.count);
    if (failed(r)) return refused(file, key, r, io);
    if (json) printJson(io, file, m, r, pairs.count);
    else printText(io, m, r, pairs.count);
    return CliOk;
}

int runRefinedRank(const std::string& file, const CommandPairs& pairs, bool byAicc, bool json, const CliStreams& io) {
    const DataUnitCriterion criterion = byAicc ? DataUnitCriterion::Aicc : DataUnitCriterion::RSquared;
    DataUnitRanking ranking;
    struct NotRefined {
        char key;
        const char* name;
        std::string reason;
    } notRefined[MaxDataUnitEntries];
    // Each model of the catalogue goes exactly once either into notRefined or into the ranking, so
    // the two counts together equal the catalogue's size.
    int failures = 0;
    const int n = pairs.count;
    for (const ModelDef& m : ModelCatalogue) {
        const char* name = m.rankingName ? m.rankingName : m.graphTitle;
        // The polynomial, no least-squares fit, is not checked pair by pair.
        if (!m.gradient && n > MaxPolynomialPairs) {
            // A model without a gradient on more pairs than MaxPolynomialPairs is settled here,
            // before any test that runs through the pairs.
            notRefined[failures++] = {m.key, name, refineEndText(RefineEnd::NotLeastSquares)};
            continue;
        }
        // Every model is named: one the data do not suit, with the reason.
        if (!meetsRequirement(m, pairs.x.data(), pairs.y.data(), n)) {
            // The requirement and the refusal text are separate tests, so a model may fail the
            // first and get no words from the second; the general sentence then fills in.
            std::string why = fitRefusal(m.key, pairs.view());
            notRefined[failures++] = {m.key, name, why.empty() ? "the data do not suit the model" : why};
            continue;
        }
        const Refinement r = refineFit(m.key, pairs.x.data(), pairs.y.data(), n);
        if (failed(r)) {
            notRefined[failures++] = {m.key, name, reasonOf(r)};
            continue;
        }
        // The count grows only for a refinement that succeeded, so failed models leave no gap.
        // Just the fields that the sort's criterion and the two listing functions need are filled.
        DataUnitEntry& e = ranking.entries[ranking.count++];
        e.key = m.key;
        e.name = name;
        e.figures = r.data;
    }
    // The entries were added in catalogue order, so they must be sorted before printing. The
    // models not refined keep the catalogue's order.
    sortDataUnitRanking(ranking, criterion);
    // As the plain ranking does, nothing to rank is no result.
    if (ranking.count == 0)
        return cliError(io, CliBadData, "%s: no model can be refined on these data", file.c_str());
    if (json) {
        std::string text = "{\"file\": " + jsonString(file) + ", \"by\": " + jsonString(byAicc ? "aicc" : "r2") +
                           ", \"refined\": true, \"ranking\": [";
        text += dataUnitEntriesJson(ranking, criterion);
        text += "], \"notRefined\": [";
        for (int i = 0; i < failures; ++i)
            text += std::string(i ? ", " : "") + "{\"model\": " + jsonString(std::string(1, notRefined[i].key)) +
                    ", \"name\": " + jsonString(notRefined[i].name) + ", \"reason\": " +
                    jsonString(notRefined[i].reason) + "}";
        std::fprintf(io.out, "%s]}\n", text.c_str());
    } else {
        // The ranked rows share their layout with the unrefined data-unit ranking; the rows below
        // use the same 26-column name and a space to match it.
        printDataUnitEntries(io, ranking, criterion);
        for (int i = 0; i < failures; ++i)
            std::fprintf(io.out, "%c %-26s not refined: %s\n", notRefined[i].key, notRefined[i].name, notRefined[i].reason.c_str());
    }
    return CliOk;
}

bool fixRefinedCurve(const std::string& file, const CommandPairs& pairs, char key, const CliStreams& io) {
    const Refinement r = refineFit(key, pairs.x.data(), pairs.y.data(), pairs.count);
    if (failed(r)) {
        refused(file, key, r, io);
        return false;
    }
    // The picture shows R-squared in place of the correlation coefficient, so a curve that
    // converged but has no defined R-squared is refused too.
    if (!r.data.rSquared.defined) {
        cliError(io, CliBadData, "%s, model %c (%s): R-squared of the refined curve is undefined; no picture",
                 file.c_str(), key, findModel(key)->graphTitle);
        return false;
    }
    // Set only after both checks, so a false return leaves FixedFit as it was. The key is stored
    // with the coefficients, as they mean nothing without their model.
    FixedFit = {true, key, r.model.a, r.model.b, r.model.c, r.data.rSquared.value, "R-squared: "};
    return true;
}

void releaseRefinedCurve() {
    // Back to the default state, so that later frames draw the program's own fit again.
    FixedFit = {};
}
