// tarquenel rank NAME.DAT [--by r|se|r2|aicc] [--json]: the best-fit ranking of
// the curve-fit menu, or every model ranked in the data's own units.
#include <string>
#include "fitting/best_fit_ranking.h"
#include "shell/cli.h"
#include "shell/cli_refine.h"
#include "shell/program_state.h"
#include "numbers/numbers.h"

namespace {

void printRanking(const CliStreams& io, const std::string& file, const Ranking& ranking, bool byStandardError,
                  bool json) {
    if (json) {
        std::string text = "{\"file\": " + jsonString(file) + ", \"by\": \"" + (byStandardError ? "se" : "r") +
                           "\", \"ranking\": [";
        for (int i = 0; i < ranking.count; ++i) {
            const RankingEntry& e = ranking.entries[i];
            text += std::string(i ? ", " : "") + "{\"model\": " + jsonString(std::string(1, e.key)) +
                    ", \"name\": " + jsonString(e.name) + ", \"score\": " + jsonNumber(e.score) + "}";
        }
        std::fprintf(io.out, "%s]}\n", text.c_str());
    } else {
        // As the ranking screen lists them: names in 27 columns, the score as shown there.
        for (int i = 0; i < ranking.count; ++i)
            std::fprintf(io.out, "%-27s%s\n", ranking.entries[i].name,
                         formatReal(ranking.entries[i].score, 5, 6).c_str());
    }
}

void printDataUnitRanking(const CliStreams& io, const std::string& file, const DataUnitRanking& ranking,
                          DataUnitCriterion criterion, const std::string& by, bool json) {
    if (json) {
        std::string text = "{\"file\": " + jsonString(file) + ", \"by\": " + jsonString(by) + ", \"ranking\": [";
        for (int i = 0; i < ranking.count; ++i) {
            const DataUnitEntry& e = ranking.entries[i];
            text += std::string(i ? ", " : "") + "{\"model\": " + jsonString(std::string(1, e.key)) +
                    ", \"name\": " + jsonString(e.name) +
                    ", \"score\": " + jsonFigure(criterionFigure(e.figures, criterion)) + ", " +
                    dataUnitJson(e.figures) + "}";
        }
        std::fprintf(io.out, "%s]}\n", text.c_str());
    } else {
        for (int i = 0; i < ranking.count; ++i)
            std::fprintf(io.out, "%-26s%s\n", ranking.entries[i].name,
                         figureText(criterionFigure(ranking.entries[i].figures, criterion)).c_str());
    }
}

}  // namespace

int runRank(const std::vector<std::string>& args, const CliStreams& io) {
    bool json = false, refine = false, byGiven = false;
    std::string by = "r";
    std::vector<std::string> words;
    TextOptions text;
    for (size_t i = 1; i < args.size(); ++i) {
        if (const int taken = takeTextOption(args, i, text, io)) {
            if (taken < 0) return CliBadUsage;
            continue;
        }
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--refine") {
            refine = true;
        } else if (args[i] == "--by" || args[i].rfind("--by=", 0) == 0) {
            by = args[i] == "--by" ? (i + 1 < args.size() ? args[++i] : "") : args[i].substr(5);
            byGiven = true;
            if (by != "r" && by != "se" && by != "r2" && by != "aicc")
                return cliUsageError(io, "--by takes r (correlation coefficient), se (standard error), "
                                         "r2 (R-squared) or aicc (AICc)");
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return cliUsageError(io, "unknown option '%s'", args[i].c_str());
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.size() != 1) return cliUsageError(io, "rank takes one data file");
    if (refine && !byGiven) by = "r2";
    if (refine && by != "r2" && by != "aicc")
        return cliUsageError(io, "--refine ranks in the data's units: --by r2 or --by aicc");
    const std::string file = resolveDataFile(words[0]);
    if (!loadForCommand(file, io, text)) return CliBadData;
    if (Program.dataSet.count < 3)
        return cliError(io, CliBadData, "%s: the ranking needs at least 3 pairs, the file has %d", file.c_str(),
                        Program.dataSet.count);
    if (refine) return runRefinedRank(file, by == "aicc", json, io);
    if (by == "r" || by == "se") {
        Ranking ranking;
        rankModels(Program.dataSet, by == "se", ranking);
        if (ranking.count == 0) return cliError(io, CliBadData, "%s: no model can be fitted to these data", file.c_str());
        printRanking(io, file, ranking, by == "se", json);
    } else {
        const DataUnitCriterion criterion = by == "r2" ? DataUnitCriterion::RSquared : DataUnitCriterion::Aicc;
        DataUnitRanking ranking;
        rankModelsInDataUnits(Program.dataSet, criterion, ranking);
        if (ranking.count == 0) return cliError(io, CliBadData, "%s: no model can be fitted to these data", file.c_str());
        printDataUnitRanking(io, file, ranking, criterion, by, json);
    }
    return CliOk;
}
