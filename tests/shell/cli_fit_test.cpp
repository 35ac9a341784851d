// fit and rank print what the graph screen, its comparison and coefficient
// screens and the ranking screens show for the same file.
#include "cli_test_support.h"

#include <map>
#include <sys/stat.h>
#include "numbers/decimal_conversion.h"
#include "shell/curve_fit_menu.h"
#include "pc/graphics_device.h"
#include "numbers/numbers.h"
#include "shell/program.h"
#include "permissions_bind.h"
#include "test_support.h"
#include "shell/program_state.h"

namespace {

using Strings = std::vector<std::string>;

// "key": value pairs of a flat JSON text (nested braces ignored), values as written.
std::map<std::string, std::string> jsonFields(const std::string& json) {
    std::map<std::string, std::string> fields;
    for (size_t p = json.find('"'); p != std::string::npos; p = json.find('"', p)) {
        size_t end = json.find('"', p + 1);
        std::string name = json.substr(p + 1, end - p - 1);
        p = end + 1;
        if (json.compare(p, 2, ": ") != 0) continue;
        p += 2;
        if (name == "reasons") {   // texts, not figures: kept out of the map
            p = json.find('}', p);
            continue;
        }
        if (json[p] == '{') continue;
        size_t stop = json[p] == '"' ? json.find('"', p + 1) + 1 : json.find_first_of(",}", p);
        fields[name] = json.substr(p, stop - p);
        p = stop;
    }
    return fields;
}

long double number(const std::string& text) {
    ExtendedBits bits;
    EXPECT_TRUE(decimalToExtended(text, bits)) << text;
    return fromExtendedBits(bits);
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The value after `label` on the first line of the command's text output that starts with it.
std::string textValue(const std::string& out, const std::string& label) {
    size_t p = out.find("\n" + label + " ");
    if (p == std::string::npos) return "(no " + label + ")";
    size_t end = out.find('\n', p + 1);
    return trimmed(out.substr(p + 1 + label.size(), end - p - 1 - label.size()));
}

const TextScreen* screenWith(const HeadlessDisplay& d, const std::string& text) {
    for (const TextScreen& sc : d.textScreens)
        if (screenDump(sc).find(text) != std::string::npos) return &sc;
    return nullptr;
}

std::string afterOnScreen(const TextScreen& sc, const std::string& label) {
    for (int row = 1; row <= 25; ++row) {
        std::string line = screenLine(sc, row);
        size_t p = line.find(label);
        if (p != std::string::npos) return trimmed(line.substr(p + label.size()));
    }
    return "(no " + label + ")";
}

class CliFitAgainstScreens : public CliDataFileTest {
protected:
    void SetUp() override {
        CliDataFileTest::SetUp();
        useData("x,y\n1,5.1\n2,6.9\n3,9.2\n4,11.1\n5,12.8\n6,15.3\n");
        Program.rankByStandardError = false;
    }
};

TEST_F(CliFitAgainstScreens, EveryModelShowsTheSameNumbers) {
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G"}) {
        SCOPED_TRACE(key);
        CliResult text = runCli({"fit", "T.DAT", key});
        CliResult json = runCli({"fit", "T.DAT", key, "--json"});
        ASSERT_EQ(text.code, 0) << text.err;
        ASSERT_EQ(json.code, 0) << json.err;
        std::map<std::string, std::string> f = jsonFields(json.out);

        // The graph, its comparison report (D) and coefficient screen (C), then back to the menu.
        HeadlessSession s(std::string("\"") + key + "\" \"D\" \"x\" \"C\" \"x\" \"Q\" \"M\"");
        enterGraphMode(2);
        startRecording();
        showCurveFitMenu();
        std::vector<std::string> shown;
        for (const GraphicsCall& c : stopRecording())
            if (c.op == GraphicsOp::DrawText) shown.push_back(c.text);
        auto drawn = [&](const std::string& t) { return std::find(shown.begin(), shown.end(), t) != shown.end(); };

        const std::string title = text.out.substr(0, text.out.find('\n'));
        EXPECT_TRUE(drawn(title)) << title;
        EXPECT_EQ(f["title"], "\"" + title + "\"");
        const char key0 = key[0];
        const bool poly = key0 == '6', quadratic = key0 == '5' || key0 == 'E';
        const long double a = number(f["A"]), b = number(f["B"]);
        if (poly) {
            EXPECT_TRUE(drawn("A: " + formatReal(a, 20, 38)));
            EXPECT_TRUE(drawn("B: " + formatReal(b, 20, 38)));
            EXPECT_EQ(f["correlation"], "null");
        } else {
            const int decimals = quadratic ? 7 : 16;
            EXPECT_TRUE(drawn("A: " + formatReal(a, 3, decimals)));
            EXPECT_TRUE(drawn("B: " + formatReal(b, 3, decimals)));
            if (quadratic) {
                EXPECT_TRUE(drawn("C: " + formatReal(number(f["C"]), 3, decimals)));
            }
            EXPECT_TRUE(drawn("correlation coefficient: " + formatReal(number(f["correlation"]), 2, 6)));
        }

        const TextScreen* report = screenWith(s.display, "MAXIMUM ERROR");
        ASSERT_TRUE(report);
        const long double se = number(f["standardError"]), maxError = number(f["maximumError"]);
        EXPECT_EQ(afterOnScreen(*report, "STANDARD ERROR  : "), trimmed(formatReal(se, 3, decimalsFor(se))));
        EXPECT_EQ(afterOnScreen(*report, "MAXIMUM ERROR   : "), trimmed(formatReal(maxError, 3, decimalsFor(maxError))));
        EXPECT_EQ(textValue(text.out, "standard error"), trimmed(formatReal(se, 26, -1)));
        EXPECT_EQ(textValue(text.out, "maximum error"), trimmed(formatReal(maxError, 26, -1)));

        // The coefficient screen writes the command's own format, 18 digits.
        const TextScreen* coefficients = screenWith(s.display, key0 >= '1' && key0 <= '4' ? "M: " : "A: ");
        if (key0 >= '1' && key0 <= '6') {
            ASSERT_TRUE(coefficients);
            const bool lettered = key0 == '5' || poly;
            EXPECT_EQ(afterOnScreen(*coefficients, lettered ? "A: " : "M: "), textValue(text.out, "A"));
            EXPECT_EQ(afterOnScreen(*coefficients, "B: "), textValue(text.out, "B"));
            if (!lettered) {
                EXPECT_EQ(afterOnScreen(*coefficients, "R: "), textValue(text.out, "correlation coefficient"));
            }
        }
    }
}

TEST_F(CliFitAgainstScreens, RankListsTheRankingScreensLines) {
    HeadlessSession s("\"H\" \"x\" \"I\" \"x\" \"M\"");
    showCurveFitMenu();
    std::vector<const TextScreen*> rankings;
    for (const TextScreen& sc : s.display.textScreens)
        if (textAt(sc, 35, 1, 8) == "BEST FIT") rankings.push_back(&sc);
    ASSERT_EQ(rankings.size(), 2u);
    const Strings commands[] = {{"rank", "T.DAT"}, {"rank", "T.DAT", "--by", "se"}};
    for (int i = 0; i < 2; ++i) {
        CliResult r = runCli(commands[i]);
        ASSERT_EQ(r.code, 0) << r.err;
        // The screen's lines, each after its model's key.
        std::string screen, withoutKeys;
        for (int row = 6; row <= 25; ++row) {
            std::string line = screenLine(*rankings[i], row).substr(22);
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty()) screen += line + "\n";
        }
        for (size_t p = 0; p < r.out.size();) {
            const size_t end = r.out.find('\n', p);
            withoutKeys += r.out.substr(p + 2, end - p - 1);
            p = end + 1;
        }
        EXPECT_EQ(withoutKeys, screen);
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 15);
    }
    CliResult json = runCli({"rank", "T.DAT", "--by=se", "--json"});
    ASSERT_EQ(json.code, 0);
    EXPECT_EQ(json.out.rfind("{\"file\": \"T.DAT\", \"by\": \"se\", \"ranking\": [{\"model\": \"5\", \"name\": \"Quadratic Fit\", \"score\": ", 0), 0u)
        << json.out;
}

class CliFit : public CliFolderTest {};

TEST_F(CliFit, UnsuitableDataMissingFilesAndWrongUsage) {
    writeText("neg.csv", "-1,2\n1,-3\n2,5\n");
    ASSERT_EQ(runCli({"import", "neg.csv"}).code, 0);
    writeText("two.csv", "1,2\n2,3\n");
    ASSERT_EQ(runCli({"import", "two.csv"}).code, 0);
    writeText("nan.csv", "1,nan\n2,inf\n3,-inf\n");
    ASSERT_EQ(runCli({"import", "nan.csv"}).code, 0);
    struct Case { Strings args; int code; const char* message; };
    const Case cases[] = {
        {{"fit", "neg.DAT", "2"}, 1, "DATA INCONSISTENT WITH SELECTED CURVE FIT!"},
        {{"fit", "two.DAT", "5"}, 1, "DATA INCONSISTENT"},
        {{"plot", "neg.DAT", "a", "-o", "p.png"}, 1, "DATA INCONSISTENT"},
        {{"fit", "none.DAT", "1"}, 1, "cannot open none.DAT"},
        {{"rank", "two"}, 1, "at least 3 pairs"},
        {{"rank", "nan.DAT"}, 1, "no model can be fitted"},
        // A NaN in the data leaves no coefficient a number: refused as the ranking refuses it.
        {{"fit", "nan.DAT", "1"}, 1, "model 1 (Linear Fit): the model cannot be fitted to these data"},
        {{"fit", "nan.DAT", "6", "--json"}, 1, "coefficient A is not a number"},
        {{"fit", "neg.DAT", "H"}, 2, "unknown model 'H'"},
        {{"fit", "neg.DAT"}, 2, "fit takes"},
        {{"fit", "neg.DAT", "1", "--xml"}, 2, "unknown option"},
        {{"rank", "neg.DAT", "--by", "x"}, 2, "--by takes"},
        {{"rank", "neg.DAT", "--by"}, 2, "--by takes"},
        {{"plot", "neg.DAT", "1"}, 2, "plot takes"},
        {{"plot", "neg.DAT", "1", "-o", "p.jpg"}, 2, ".png or .svg"},
    };
    for (const Case& c : cases) {
        CliResult r = runCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.args[1];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The model key in either case, the name with ".DAT" left off.
    CliResult lower = runCli({"fit", "neg", "e"});
    EXPECT_EQ(lower.code, 0) << lower.err;
    EXPECT_EQ(lower.out.substr(0, 21), "Reciprocal Quadratic\n");
    EXPECT_EQ(files(), (Strings{"nan.DAT", "nan.csv", "neg.DAT", "neg.csv", "two.DAT", "two.csv"}));
}

TEST_F(CliFit, EveryPairOfALargeFileIsUsedAndThePolynomialKeepsItsLimit) {
    // Flat for the first 250 pairs, rising after them: a fit of the first
    // 250 alone would find slope 0.
    std::string csv;
    for (int i = 1; i <= 1000; ++i) csv += std::to_string(i) + "," + std::to_string(i <= 250 ? 5 : 5 + (i - 250)) + "\n";
    writeText("big.csv", csv);
    ASSERT_EQ(runCli({"import", "big.csv"}).code, 0);
    for (const char* file : {"big.csv", "big.DAT"}) {
        CliResult line = runCli({"fit", file, "1"});
        ASSERT_EQ(line.code, 0) << line.err;
        EXPECT_EQ(line.err, "");
        EXPECT_EQ(textValue(line.out, "pairs"), "1000");
        EXPECT_GT(std::stold(textValue(line.out, "B")), 0.5L);

        CliResult polynomial = runCli({"fit", file, "6"});
        EXPECT_EQ(polynomial.code, 1);
        EXPECT_NE(polynomial.err.find("at most 250 pairs; these data have 1000"), std::string::npos) << polynomial.err;
        EXPECT_EQ(polynomial.out, "");

        CliResult byR2 = runCli({"rank", file, "--by", "r2"});
        ASSERT_EQ(byR2.code, 0) << byR2.err;
        EXPECT_NE(byR2.out.find("6 Polynomial Fit             not ranked: the polynomial is built from at most 250 pairs"),
                  std::string::npos) << byR2.out;
        CliResult byR = runCli({"rank", file});
        ASSERT_EQ(byR.code, 0) << byR.err;
        EXPECT_EQ(std::count(byR.out.begin(), byR.out.end(), '\n'), 15);
        EXPECT_EQ(byR.err, "");
    }
}

// The figures come from the fit alone: no frame is drawn for them.
TEST_F(CliFit, FitsWithoutDrawing) {
    writeText("line.csv", "1,5\n2,8\n3,11\n4,14.5\n");
    for (const char* key : {"1", "6", "E"}) {
        startRecording();
        const CliResult r = runCli({"fit", "line.csv", key, "--stats"});
        const std::vector<GraphicsCall> calls = stopRecording();
        EXPECT_EQ(r.code, 0) << r.err;
        // The adapter is asked which mode it has, as a frame's view is set up for it; nothing more.
        for (const GraphicsCall& c : calls) EXPECT_EQ(c.op, GraphicsOp::DetectAdapter) << key;
    }
}

TEST_F(CliFit, TwoPairsHaveNoStandardError) {
    writeText("two.csv", "1,2\n2,3\n");
    ASSERT_EQ(runCli({"import", "two.csv"}).code, 0);
    CliResult r = runCli({"fit", "two.DAT", "1"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(textValue(r.out, "standard error"), "--------");
    EXPECT_NE(runCli({"fit", "two.DAT", "1", "--json"}).out.find("\"standardError\": null"), std::string::npos);
}

// Reading is all these need: a file the user may not write is read.
TEST_F(CliFit, ReadOnlyFilesAreRead) {
    writeText("line.csv", "1,5\n2,8\n3,11\n4,14\n");
    ASSERT_EQ(runCli({"import", "line.csv"}).code, 0);
    ASSERT_EQ(chmod("line.DAT", 0444), 0);
    PermissionsBind bind;
    const Strings commands[] = {
        {"fit", "line.DAT", "1"}, {"rank", "line.DAT"}, {"plot", "line.DAT", "1", "-o", "line.png"}, {"export", "line.DAT"}};
    for (const Strings& args : commands) {
        CliResult r = runCli(args);
        EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
    }
}

}  // namespace

namespace {

// The value of the first member `name` at or after `from`, as written.
std::string member(const std::string& json, const std::string& name, size_t from = 0) {
    size_t p = json.find("\"" + name + "\": ", from);
    if (p == std::string::npos) return "(no " + name + ")";
    p += name.size() + 4;
    return json.substr(p, json.find_first_of(",}", p) - p);
}

// A JSON figure as the text prints it.
std::string asText(const std::string& jsonValue) {
    return jsonValue == "null" ? "undefined" : trimmed(formatReal(number(jsonValue), 26, -1));
}

class CliStats : public CliDataFileTest {};

TEST_F(CliStats, TextAndJsonCarryTheSameFiguresForEveryModel) {
    useData("x,y\n1,5.1\n2,6.9\n3,9.2\n4,11.1\n5,12.8\n6,15.3\n");
    const std::pair<const char*, const char*> figures[] = {
        {"residual sum of squares", "sumOfSquares"}, {"R-squared", "rSquared"},
        {"root mean square error", "rmse"}, {"AICc", "aicc"}};
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G"}) {
        SCOPED_TRACE(key);
        const CliResult plain = runCli({"fit", "T.DAT", key}), text = runCli({"fit", "T.DAT", key, "--stats"});
        const CliResult plainJson = runCli({"fit", "T.DAT", key, "--json"});
        const CliResult json = runCli({"fit", "T.DAT", key, "--stats", "--json"});
        ASSERT_EQ(text.code, 0) << text.err;
        ASSERT_EQ(json.code, 0) << json.err;
        // --stats only adds to what fit prints.
        EXPECT_EQ(text.out.rfind(plain.out, 0), 0u);
        EXPECT_EQ(json.out.rfind(plainJson.out.substr(0, plainJson.out.size() - 2), 0), 0u);
        EXPECT_EQ(plainJson.out.find("stats"), std::string::npos);
        const size_t stats = json.out.find("\"stats\": ");
        ASSERT_NE(stats, std::string::npos);
        for (auto [label, name] : figures) EXPECT_EQ(textValue(text.out, label), asText(member(json.out, name, stats)));
        if (key[0] == '6') {
            EXPECT_EQ(textValue(text.out, "degree"), member(json.out, "degree", stats));
            continue;
        }
        for (const char* coefficient : {"A", "B"}) {
            const size_t at = json.out.find(std::string("\"") + coefficient + "\": {", stats);
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(textValue(text.out, std::string(coefficient) + " standard error"),
                      asText(member(json.out, "standardError", at)));
            EXPECT_EQ(textValue(text.out, std::string(coefficient) + " 95% upper bound"),
                      asText(member(json.out, "upper", at)));
        }
        // The root fit sets B to 1: nothing to be unsure of.
        EXPECT_EQ(textValue(text.out, "B standard error") == "undefined", key[0] == 'F');
    }
}

TEST_F(CliStats, NoDegreesOfFreedomLeftIsSaidNotDividedBy) {
    useData("1,2\n2,3\n3,5\n");
    const CliResult poly = runCli({"fit", "T.DAT", "6", "--stats"});
    ASSERT_EQ(poly.code, 0) << poly.err;
    EXPECT_EQ(textValue(poly.out, "degree"), "2");
    EXPECT_EQ(textValue(poly.out, "degrees of freedom"), "0 (none left: the polynomial passes through every pair)");
    EXPECT_EQ(textValue(poly.out, "root mean square error"), "undefined");
    EXPECT_EQ(textValue(poly.out, "AICc"), "undefined");
    const CliResult json = runCli({"fit", "T.DAT", "6", "--stats", "--json"});
    EXPECT_EQ(member(json.out, "degreesOfFreedom"), "0");
    EXPECT_EQ(member(json.out, "rmse"), "null");
    EXPECT_EQ(json.out.find("nan"), std::string::npos);
    // A line through two pairs: no standard error, no interval.
    writeText("two.csv", "1,2\n2,3\n");
    ASSERT_EQ(runCli({"import", "two.csv"}).code, 0);
    const CliResult line = runCli({"fit", "two.DAT", "1", "--stats"});
    EXPECT_EQ(textValue(line.out, "A standard error"), "undefined");
    EXPECT_EQ(textValue(line.out, "B 95% lower bound"), "undefined");
    EXPECT_EQ(textValue(line.out, "t quantile (97.5%)"), "undefined");
    EXPECT_EQ(textValue(line.out, "degrees of freedom"), "0 (none left)");
}

TEST_F(CliStats, RankInTheDataUnitsOrdersTheModelsAsTheirFiguresSay) {
    useData("x,y\n1,5.1\n2,6.9\n3,9.2\n4,11.1\n5,12.8\n6,15.3\n");
    struct Criterion { const char* by; const char* name; bool smallestFirst; };
    for (const Criterion& c : {Criterion{"aicc", "aicc", true}, Criterion{"r2", "rSquared", false}}) {
        SCOPED_TRACE(c.by);
        const CliResult json = runCli({"rank", "T.DAT", "--by", c.by, "--json"});
        const CliResult text = runCli({"rank", "T.DAT", "--by", c.by});
        ASSERT_EQ(json.code, 0) << json.err;
        std::string keys, lines;
        bool undefinedSeen = false;
        long double previous = 0;
        for (size_t at = json.out.find("{\"model\": "); at != std::string::npos;
             at = json.out.find("{\"model\": ", at + 1)) {
            const std::string key = member(json.out, "model", at).substr(1, 1);
            const std::string score = member(json.out, "score", at);
            keys += key;
            // The score is the figure that fit --stats gives the model.
            const CliResult fit = runCli({"fit", "T.DAT", key, "--stats", "--json"});
            EXPECT_EQ(score, member(fit.out, c.name, fit.out.find("\"stats\""))) << key;
            EXPECT_EQ(score, member(json.out, c.name, at)) << key;
            if (score == "null") {
                undefinedSeen = true;
            } else {
                EXPECT_FALSE(undefinedSeen) << "a figure after an undefined one: " << keys;
                const long double v = number(score);
                if (keys.size() > 1) {
                    EXPECT_TRUE(c.smallestFirst ? previous <= v : previous >= v) << keys;
                }
                previous = v;
            }
            const std::string name = member(json.out, "name", at);
            char line[128];
            std::snprintf(line, sizeof line, "%s %-26s%s\n", key.c_str(), name.substr(1, name.size() - 2).c_str(),
                          score == "null" ? " undefined" : formatReal(number(score), 26, -1).c_str());
            lines += line;
        }
        std::string sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "123456789ABCDEFG");
        EXPECT_EQ(text.out, lines);
    }
}

}  // namespace
