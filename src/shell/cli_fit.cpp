// tarquenel fit NAME.DAT MODEL [--stats] [--json]: the graph screen's fit of
// one model with the comparison report's standard and maximum error; --stats
// adds how sure the coefficients are and how well the curve meets the data.
#include <cmath>
#include <string>
#include "fitting/catalogue.h"
#include "fitting/data_comparison.h"
#include "fitting/fit_refusal.h"
#include "fitting/fit_statistics.h"
#include "graph/graph_view.h"
#include "shell/cli.h"
#include "shell/cli_refine.h"
#include "numbers/numbers.h"

namespace {

struct Line {
    std::string label;
    long double value;
    bool present;
};

void printText(const CliStreams& io, const GraphView& view, const std::vector<Line>& lines, int pairs) {
    std::fprintf(io.out, "%s\n%s\n", view.fitTitle.c_str(), view.equationText.c_str());
    for (const Line& l : lines)
        std::fprintf(io.out, "%-25s%s\n", l.label.c_str(),
                     l.present ? formatReal(l.value, 26, -1).c_str() : " --------");
    std::fprintf(io.out, "%-26s%d\n", "pairs", pairs);
}

void printJson(const CliStreams& io, const std::string& file, char key, const GraphView& view,
               const std::vector<Line>& coefficients, const std::vector<Line>& results, int pairs,
               const std::string& stats) {
    std::string json = "{\"file\": " + jsonString(file) + ", \"model\": " + jsonString(std::string(1, key)) +
                       ", \"title\": " + jsonString(view.fitTitle) + ", \"equation\": " + jsonString(view.equationText) +
                       ", \"pairs\": " + std::to_string(pairs) + ", \"coefficients\": {";
    for (size_t i = 0; i < coefficients.size(); ++i)
        json += (i ? ", " : "") + jsonString(coefficients[i].label) + ": " + jsonNumber(coefficients[i].value);
    json += "}";
    const char* names[] = {"correlation", "standardError", "maximumError"};
    const char* why[] = {"the polynomial has none", "2 pairs or fewer", "no pair"};
    std::string reasons;
    for (size_t i = 0; i < results.size(); ++i) {
        json += std::string(", \"") + names[i] + "\": " + (results[i].present ? jsonNumber(results[i].value) : "null");
        if (!results[i].present)
            reasons += std::string(reasons.empty() ? "" : ", ") + "\"" + names[i] + "\": \"" + why[i] + "\"";
    }
    std::fprintf(io.out, "%s, \"reasons\": {%s}%s}\n", json.c_str(), reasons.c_str(), stats.c_str());
}

// Each coefficient's standard error and interval, then the figures in the data's units.
void printStatsText(const CliStreams& io, const FitStatistics& s, const std::vector<Line>& coefficients) {
    auto line = [&](const std::string& label, const Figure& f) {
        std::fprintf(io.out, "%-25s%s\n", label.c_str(), figureText(f).c_str());
    };
    for (int i = 0; i < s.coefficientCount && i < static_cast<int>(coefficients.size()); ++i) {
        const std::string& name = coefficients[i].label;
        line(name + " standard error", s.coefficients[i].standardError);
        line(name + " 95% lower bound", s.coefficients[i].lower);
        line(name + " 95% upper bound", s.coefficients[i].upper);
    }
    if (s.polynomialDegree >= 0) std::fprintf(io.out, "%-26s%d\n", "degree", s.polynomialDegree);
    std::fprintf(io.out, "%-26s%d%s\n", "degrees of freedom", s.data.degreesOfFreedom,
                 s.data.degreesOfFreedom > 0 ? ""
                 : s.polynomialDegree >= 0   ? " (none left: the polynomial passes through every pair)"
                                             : " (none left)");
    if (s.polynomialDegree < 0) line("t quantile (97.5%)", s.tQuantile);
    line("residual sum of squares", s.data.sumOfSquares);
    line("R-squared", s.data.rSquared);
    line("root mean square error", s.data.rootMeanSquareError);
    if (s.data.exactFit) std::fprintf(io.out, "%-26s%s\n", "AICc", "undefined (exact fit)");
    else line("AICc", s.data.aicc);
}

std::string statsJson(const FitStatistics& s, const std::vector<Line>& coefficients) {
    std::string json = ", \"stats\": {";
    if (s.polynomialDegree >= 0) {
        json += "\"degree\": " + std::to_string(s.polynomialDegree) + ", ";
    } else {
        json += "\"tQuantile\": " + jsonFigure(s.tQuantile) + ", \"coefficients\": {";
        for (int i = 0; i < s.coefficientCount && i < static_cast<int>(coefficients.size()); ++i) {
            const CoefficientUncertainty& u = s.coefficients[i];
            json += (i ? ", " : "") + jsonString(coefficients[i].label) + ": {\"standardError\": " +
                    jsonFigure(u.standardError) + ", \"lower\": " + jsonFigure(u.lower) +
                    ", \"upper\": " + jsonFigure(u.upper) + ", " +
                    jsonReasons({{"standardError", &u.standardError}, {"lower", &u.lower}, {"upper", &u.upper}}) + "}";
        }
        json += "}, ";
        if (!s.tQuantile.defined) json += "\"tQuantileReason\": \"no degrees of freedom\", ";
    }
    return json + dataUnitJson(s.data) + "}";
}

}  // namespace

int runFit(const std::vector<std::string>& args, const CliStreams& io) {
    bool json = false, stats = false, refine = false;
    std::vector<std::string> words;
    TextOptions text;
    for (size_t i = 1; i < args.size(); ++i) {
        if (const int taken = takeTextOption(args, i, text, io)) {
            if (taken < 0) return CliBadUsage;
            continue;
        }
        if (args[i] == "--json") json = true;
        else if (args[i] == "--stats") stats = true;
        else if (args[i] == "--refine") refine = true;
        else if (args[i].size() > 1 && args[i][0] == '-') return cliUsageError(io, "unknown option '%s'", args[i].c_str());
        else words.push_back(args[i]);
    }
    if (words.size() != 2) return cliUsageError(io, "fit takes a data file and a model");
    const char key = parseModelKey(words[1]);
    if (!key) return cliUsageError(io, "unknown model '%s' (models are %s)", words[1].c_str(), modelKeyList().c_str());
    const std::string file = resolveDataFile(words[0]);
    CommandPairs pairs;
    if (!loadForModel(file, key, pairs, io, text)) return CliBadData;
    if (refine) return runRefinedFit(file, pairs, key, json, io);

    GraphView view;
    fitFirstGraphView(pairs, key, view);
    std::vector<Line> coefficients;
    const ModelDef& model = *findModel(key);
    const bool polynomial = model.kernel == Kernel::Polynomial;
    if (polynomial) {
        for (int k = 1; k <= view.polyCoefficientCount && k <= MaxPolyCoefficients; ++k)
            coefficients.push_back({std::string(1, view.coefficientLetters[k - 1]), view.polyCoefficients[k], true});
    } else {
        coefficients.push_back({"A", view.coefA, true});
        coefficients.push_back({"B", view.coefB, true});
        if (model.kernel == Kernel::Quadratic) coefficients.push_back({"C", view.coefC, true});
    }
    // A fit whose own figures are not numbers, or that the abscissas leave
    // undetermined, is no result.
    const FittedModel fitted = fittedModelOf(key, view);
    const FitErrors errors = fitErrors(pairs.x.data(), pairs.y.data(), pairs.count, fitted);
    const std::string refusal = fittedRefusal(key, pairs.view(), fitted, view.correlation, errors);
    if (!refusal.empty())
        return cliError(io, CliBadData, "%s, model %c (%s): the model cannot be fitted to these data (%s)",
                        file.c_str(), key, view.fitTitle.c_str(), refusal.c_str());
    long double se = 0;
    const bool hasSe = standardError(errors, se);
    const long double maxError = maximumError(errors);
    std::vector<Line> results = {{"correlation coefficient", view.correlation, !polynomial},
                                 {"standard error", se, hasSe},
                                 {"maximum error", maxError, errors.counted > 0}};
    FitStatistics statistics;
    if (stats) statistics = fitStatistics(key, pairs.x.data(), pairs.y.data(), pairs.count, &errors);
    if (json) {
        printJson(io, file, key, view, coefficients, results, pairs.count,
                  stats ? statsJson(statistics, coefficients) : "");
    } else {
        std::vector<Line> lines = coefficients;
        for (const Line& r : results)
            if (r.present || r.label != "correlation coefficient") lines.push_back(r);
        printText(io, view, lines, pairs.count);
        if (stats) printStatsText(io, statistics, coefficients);
    }
    return CliOk;
}
