// tarquenel rank NAME.DAT [--by r|se|r2|aicc] [--json]: the best-fit ranking of
// the curve-fit menu, or every model ranked in the data's own units. Every
// model is named: those that cannot be ranked follow the ranked ones, each
// with the reason.
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "fitting/best_fit_ranking.h"
#include "fitting/catalogue.h"
#include "fitting/consistency_check.h"
#include "fitting/fit_refusal.h"
#include "shell/cli.h"
#include "shell/cli_refine.h"
#include "numbers/numbers.h"
#include "numbers/parallel_jobs.h"

namespace {

// A model without a place in the ranking, with the reason to print. The name is borrowed from the
// model's catalogue entry, not copied.
struct Unranked {
    char key;
    const char* name;
    std::string reason;
};

// The ranking name is optional; a model without one is listed under its graph title.
const char* rankingNameOf(const ModelDef& m) { return m.rankingName ? m.rankingName : m.graphTitle; }

// A correlation or standard error that is not finite ranks nothing.
std::string scoreProblem(const RankingEntry& e) {
    // As with the refusals, an empty string means there is no objection. The overload for
    // DataUnitEntry lets unrankedModels treat both kinds of entry alike.
    return std::isfinite(e.score) ? "" : "the score is not finite";
}
// Undefined figures in the data's units are ranked last, with their reasons.
std::string scoreProblem(const DataUnitEntry&) { return ""; }

// Why the command line refuses a ranked model. A ranked entry's fit meets
// its model's requirement and carries its coefficients, so only the spread
// of the abscissas is left to check before the fit's own figures: on many
// pairs that spares a second fit of every model.
std::string entryRefusal(PairView data, bool spread, const RankingEntry& e) {
    // The spread belongs to the data, not to the model, so the caller works it out once and passes
    // it to every entry's check.
    if (!spread) return UnsuitedData;
    // A RankingEntry carries no errors, so they are computed here over all the pairs. This is the
    // costly part of the check, and the spread test above comes first to avoid it.
    return suitedFitRefusal(e.key, data, e.fitted, e.correlation, fitErrors(data.x, data.y, data.count, e.fitted));
}
// A data-unit entry takes part only within the polynomial's limit, so the
// same holds for it.
std::string entryRefusal(PairView data, bool spread, const DataUnitEntry& e) {
    if (!spread) return UnsuitedData;
    return suitedFitRefusal(e.key, data, e.fitted, e.correlation, e.errors);
}

// The models of `keys` that no entry ranks, and ranked ones that the command
// line refuses, taken out of `ranked` (keys in ranked order).
template <typename Entry>
std::vector<Unranked> unrankedModels(PairView data, const char* keys, Entry* entries, int& count) {
    // Three steps: find each entry's refusal, close the gaps the refused ones leave in `entries`,
    // then walk `keys` and give a reason for every model not left in the ranking.
    std::vector<Unranked> out;
    int kept = 0;
    std::vector<std::pair<char, std::string>> refused;
    const bool spread = abscissasSpreadFromZero(data);
    // One slot per entry, made before the jobs start: each job writes its own string only, so no
    // lock is needed and the vector never moves under them.
    std::vector<std::string> refusals(static_cast<size_t>(count));
    auto check = [&](int i) { refusals[static_cast<size_t>(i)] = entryRefusal(data, spread, entries[i]); };
    // The pair count is passed only for RankingEntry, whose check runs over the pairs in
    // fitErrors. A DataUnitEntry brings its errors along, so 0 goes in instead.
    eachInParallel(count, std::is_same_v<Entry, RankingEntry> ? data.count : 0, check);
    // The results are gathered in ranked order after the jobs, so the outcome does not depend on
    // which job ended first.
    for (int i = 0; i < count; ++i) {
        std::string refusal = std::move(refusals[static_cast<size_t>(i)]);
        // A refusal takes precedence; the score is looked at only when the fit itself is
        // acceptable.
        if (refusal.empty()) refusal = scoreProblem(entries[i]);
        // Entries close up in place and keep their order. With three entries and the second
        // refused, the third moves to index 1 and kept ends at 2. Since kept never exceeds i, no
        // entry is overwritten before it has been read.
        if (refusal.empty()) entries[kept++] = entries[i];
        else refused.push_back({entries[i].key, refusal});
    }
    // The count must shrink before the walk below, or the search for listed models would still
    // find refused entries left past the end.
    count = kept;
    // The unranked models come out in the order of `keys`, not in the order of their scores.
    for (const char* k = keys; *k; ++k) {
        std::string reason;
        for (const auto& [key, why] : refused)
            if (key == *k) reason = why;
        bool listed = false;
        for (int i = 0; i < count; ++i) listed = listed || entries[i].key == *k;
        if (listed) continue;
        // The reason is sought in three stages: the refusal noted above, then fitRefusal for a
        // model that never had an entry, then a plain "no score". The reason is therefore never
        // empty.
        if (reason.empty()) reason = fitRefusal(*k, data);
        if (reason.empty()) reason = "no score";
        out.push_back({*k, rankingNameOf(*findModel(*k)), reason});
    }
    return out;
}

std::string unrankedJson(const std::vector<Unranked>& unranked) {
    // The text starts with a comma because it follows the closed ranking array; the caller closes
    // the object. With nothing unranked it still gives an empty array, so the member is present in
    // every JSON ranking.
    std::string text = ", \"unranked\": [";
    for (size_t i = 0; i < unranked.size(); ++i)
        text += std::string(i ? ", " : "") + "{\"model\": " + jsonString(std::string(1, unranked[i].key)) +
                ", \"name\": " + jsonString(unranked[i].name) + ", \"reason\": " + jsonString(unranked[i].reason) + "}";
    return text + "]";
}

void printUnrankedText(const CliStreams& io, const std::vector<Unranked>& unranked) {
    // The same key and 27-column name as in the ranked rows, so the reasons stand under the
    // scores.
    for (const Unranked& u : unranked) std::fprintf(io.out, "%c %-27snot ranked: %s\n", u.key, u.name, u.reason.c_str());
}

void printRanking(const CliStreams& io, const std::string& file, const Ranking& ranking, bool byStandardError,
                  const std::vector<Unranked>& unranked, bool json) {
    if (json) {
        std::string text = "{\"file\": " + jsonString(file) + ", \"by\": \"" + (byStandardError ? "se" : "r") +
                           "\", \"ranking\": [";
        for (int i = 0; i < ranking.count; ++i) {
            const RankingEntry& e = ranking.entries[i];
            text += std::string(i ? ", " : "") + "{\"model\": " + jsonString(std::string(1, e.key)) +
                    ", \"name\": " + jsonString(e.name) + ", \"score\": " + jsonNumber(e.score) + "}";
        }
        // The first "]" closes the ranking array, then comes the unranked member with its own
        // brackets, and "}" closes the object.
        std::fprintf(io.out, "%s]%s}\n", text.c_str(), unrankedJson(unranked).c_str());
    } else {
        // As the ranking screen lists them: the key, names in 27 columns, the score as shown there.
        for (int i = 0; i < ranking.count; ++i)
            std::fprintf(io.out, "%c %-27s%s\n", ranking.entries[i].key, ranking.entries[i].name,
                         formatReal(ranking.entries[i].score, 5, 6).c_str());
        printUnrankedText(io, unranked);
    }
}

void printDataUnitRanking(const CliStreams& io, const std::string& file, const DataUnitRanking& ranking,
                          DataUnitCriterion criterion, const std::string& by, const std::vector<Unranked>& unranked,
                          bool json) {
    if (json) {
        std::string text = "{\"file\": " + jsonString(file) + ", \"by\": " + jsonString(by) + ", \"ranking\": [";
        // The entries come without brackets, because the refined ranking puts the same list into a
        // different object.
        text += dataUnitEntriesJson(ranking, criterion);
        std::fprintf(io.out, "%s]%s}\n", text.c_str(), unrankedJson(unranked).c_str());
    } else {
        printDataUnitEntries(io, ranking, criterion);
        printUnrankedText(io, unranked);
    }
}

}  // namespace

int runRank(const std::vector<std::string>& args, const CliStreams& io) {
    // byGiven tells a typed "--by r" from the default "r". Without it, --refine could not change
    // the default while still refusing an explicit r.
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
            // Both spellings end up here. "--by" as the last word and "--by=" with nothing after
            // it leave an empty string, which the check below refuses like any other wrong value.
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
    // "--refine" alone ranks by r2, while "--refine --by r" keeps r and is refused by the next
    // check, wherever the two options stand on the line.
    if (refine && !byGiven) by = "r2";
    if (refine && by != "r2" && by != "aicc")
        return cliUsageError(io, "--refine ranks in the data's units: --by r2 or --by aicc");
    const std::string file = resolveDataFile(words[0]);
    CommandPairs pairs;
    if (!loadForCommand(file, pairs, io, text)) return CliBadData;
    if (pairs.count < 3)
        return cliError(io, CliBadData, "%s: the ranking needs at least 3 pairs, the file has %d", file.c_str(),
                        pairs.count);
    // The refined ranking does its own fitting, listing and error messages, so nothing below
    // applies to it. The minimum of three pairs has been checked for it here.
    if (refine) return runRefinedRank(file, pairs, by == "aicc", json, io);
    if (by == "r" || by == "se") {
        Ranking ranking;
        rankModels(pairs.view(), by == "se", ranking);
        const std::vector<Unranked> unranked =
            unrankedModels(pairs.view(), rankedModelKeys(), ranking.entries, ranking.count);
        // The count is tested only after unrankedModels, which may have taken out the last entry.
        if (ranking.count == 0) return cliError(io, CliBadData, "%s: no model can be fitted to these data", file.c_str());
        printRanking(io, file, ranking, by == "se", unranked, json);
    } else {
        const DataUnitCriterion criterion = by == "r2" ? DataUnitCriterion::RSquared : DataUnitCriterion::Aicc;
        DataUnitRanking ranking;
        rankModelsInDataUnits(pairs.view(), criterion, ranking);
        const std::vector<Unranked> unranked =
            unrankedModels(pairs.view(), modelKeys(), ranking.entries, ranking.count);
        // Here a positive count is not enough, since entries with undefined figures stay in the
        // list. At least one must have a defined figure for the criterion or be an exact fit. An
        // empty list also leaves this false.
        bool anyRanked = false;
        for (int i = 0; i < ranking.count; ++i)
            anyRanked = anyRanked || ranking.entries[i].figures.exactFit ||
                        criterionFigure(ranking.entries[i].figures, criterion).defined;
        if (!anyRanked) return cliError(io, CliBadData, "%s: no model can be ranked on these data", file.c_str());
        printDataUnitRanking(io, file, ranking, criterion, by, unranked, json);
    }
    return CliOk;
}

// Gives the array's elements with commas between them and no brackets; no entries give an empty
// string. Only key, name and figures are read, so the refined ranking may leave an entry's other
// fields unset.
std::string dataUnitEntriesJson(const DataUnitRanking& ranking, DataUnitCriterion criterion) {
    std::string text;
    for (int i = 0; i < ranking.count; ++i) {
        const DataUnitEntry& e = ranking.entries[i];
        text += std::string(i ? ", " : "") + "{\"model\": " + jsonString(std::string(1, e.key)) +
                ", \"name\": " + jsonString(e.name) +
                ", \"score\": " + jsonFigure(criterionFigure(e.figures, criterion)) + ", " +
                dataUnitJson(e.figures) + "}";
    }
    return text;
}

void printDataUnitEntries(const CliStreams& io, const DataUnitRanking& ranking, DataUnitCriterion criterion) {
    for (int i = 0; i < ranking.count; ++i) {
        const DataUnitEntry& e = ranking.entries[i];
        const Figure f = criterionFigure(e.figures, criterion);
        // An exact fit may leave the criterion undefined, and then the words take the figure's
        // place. The leading space makes up for the name's 26 columns, so they line up with "not
        // ranked:" after a 27-column name.
        std::string score = e.figures.exactFit && !f.defined ? " exact fit" : figureText(f);
        // When the figure is defined as well, it stays and the remark follows it.
        if (e.figures.exactFit && f.defined) score += "  exact fit";
        std::fprintf(io.out, "%c %-26s%s\n", e.key, e.name, score.c_str());
    }
}
