// --refine of fit, rank and plot: the refined result in text, JSON and the
// picture, and nothing that looks like a result when the refinement fails.
#include "cli_test_support.h"

#include "fitting/refinement.h"
#include "graph/model_dispatch.h"

namespace {

// A decay measurement, 860·e^(-0.22x) with noise: the reciprocal models'
// linearised starts put a pole among its abscissas.
const char* const Decay =
    "1,688.63\n2,556.94\n3,443.14\n4,354.82\n5,280.69\n6,228.46\n7,191.04\n8,150.50\n9,124.96\n10,96.78\n"
    "11,78.84\n12,62.48\n13,39.25\n14,44.66\n15,34.76\n16,28.45\n17,10.28\n18,5.93\n19,7.82\n20,7.75\n21,10.31\n";

class CliRefine : public CliDataFileTest {
protected:
    void SetUp() override {
        CliDataFileTest::SetUp();
        useData(Decay);
    }
};

TEST_F(CliRefine, FitPrintsTheRefinedCoefficientsAndHowItEnded) {
    const CliResult r = runCli({"fit", "T.DAT", "3", "--refine"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {"Exponential Fit\nY=A*e^(B*X)\n", "A                         8.588656603",
                             "B                        -2.196289005", "A standard error          6.364527047",
                             "degrees of freedom        19\n", "residual sum of squares   5.444697669",
                             "converged                 relative change", "(cap 200)\n",
                             "correlation matrix of the coefficients:\n                A      B      \n"
                             "A               1.000 \nB              -0.781  1.000 \n",
                             "pairs                     21\n"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    // --stats adds nothing the refined report lacks.
    EXPECT_EQ(runCli({"fit", "T.DAT", "3", "--refine", "--stats"}).out, r.out);
}

TEST_F(CliRefine, JsonHoldsTheSameFigures) {
    const CliResult r = runCli({"fit", "T.DAT", "2", "--refine", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* part : {"\"refined\": true", "\"coefficients\": {\"A\": 790.093108", "\"start\": {\"A\": ",
                             "\"iterationCap\": 200", "\"correlationMatrix\": [[1, -0.63", "\"sumOfSquares\": 88837.238",
                             "\"standardError\": 62.5613"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// Failures go to the error stream with the reason and exit 1; standard
// output stays empty, in text and JSON alike.
TEST_F(CliRefine, AFailedRefinementPrintsNoResult) {
    struct Case {
        const char* model;
        const char* reason;
    } cases[] = {
        {"G", "J'J is singular"},
        {"6", "the polynomial is not a least-squares fit"},
    };
    for (const Case& c : cases) {
        for (bool json : {false, true}) {
            std::vector<std::string> args = {"fit", "T.DAT", c.model, "--refine"};
            if (json) args.push_back("--json");
            const CliResult r = runCli(args);
            EXPECT_EQ(r.code, 1) << c.model;
            EXPECT_EQ(r.out, "") << c.model;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("no result"), std::string::npos) << r.err;
        }
    }
    writeText("two.csv", "1,2\n1,3\n2,5\n2,4\n");
    ASSERT_EQ(runCli({"import", "two.csv", "TWO"}).code, 0);
    const CliResult two = runCli({"fit", "TWO.DAT", "5", "--refine"});
    EXPECT_EQ(two.code, 1);
    EXPECT_NE(two.err.find("fewer distinct abscissas than coefficients"), std::string::npos) << two.err;
}

// Two pairs fix a power law exactly: a result, but nothing to gauge it by.
TEST_F(CliRefine, NoDegreesOfFreedomLeaveTheUncertaintiesUndefined) {
    writeText("two.csv", "1,2\n2,3.9\n");
    ASSERT_EQ(runCli({"import", "two.csv", "TWO"}).code, 0);
    const CliResult r = runCli({"fit", "TWO.DAT", "2", "--refine"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("A standard error          undefined\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("correlation matrix of the coefficients: undefined"), std::string::npos) << r.out;
    const CliResult json = runCli({"fit", "TWO.DAT", "2", "--refine", "--json"});
    EXPECT_NE(json.out.find("\"correlationMatrix\": null"), std::string::npos) << json.out;
}

TEST_F(CliRefine, RankListsTheFailuresAfterTheRanked) {
    const CliResult r = runCli({"rank", "T.DAT", "--by", "aicc", "--refine"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The exponential and its twin A·B^x reach the same minimum (which comes
    // first is up to the last bits) ahead of the rest.
    const size_t exponential = r.out.find("3 Exponential Fit            1.35368272");
    const size_t twin = r.out.find("B Modified Power Fit         1.35368272");
    EXPECT_TRUE((exponential == 0 && twin == 55) || (twin == 0 && exponential == 55)) << r.out;
    EXPECT_LT(twin, r.out.find("Super Geometric Fit"));
    const size_t firstFailure = r.out.find("not refined");
    EXPECT_GT(firstFailure, r.out.find("Reciprocal Hyperbolic Fit"));
    EXPECT_NE(r.out.find("6 Polynomial Fit             not refined: the polynomial", firstFailure - 30),
              std::string::npos);
    EXPECT_NE(r.out.find("G Reciprocal Linear Fit      not refined: "), std::string::npos);
    const CliResult json = runCli({"rank", "T.DAT", "--refine", "--json"});
    EXPECT_NE(json.out.find("\"by\": \"r2\""), std::string::npos);
    EXPECT_NE(json.out.find("\"notRefined\": [{\"model\": \"6\""), std::string::npos) << json.out;
    EXPECT_EQ(runCli({"rank", "T.DAT", "--by", "se", "--refine"}).code, 2);
}

TEST_F(CliRefine, PlotDrawsTheRefinedCurveWithItsRSquared) {
    const CliResult r = runCli({"plot", "T.DAT", "3", "--refine", "-o", "r.svg"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string svg = readBytes("r.svg");
    EXPECT_NE(svg.find(">R-squared: 0.999295</text>"), std::string::npos);
    EXPECT_NE(svg.find(">A: 858.8656603"), std::string::npos);
    EXPECT_EQ(svg.find("correlation coefficient"), std::string::npos);
    // The next picture is the plain one again.
    ASSERT_EQ(runCli({"plot", "T.DAT", "3", "-o", "p.svg"}).code, 0);
    EXPECT_NE(readBytes("p.svg").find(">correlation coefficient: "), std::string::npos);
    EXPECT_FALSE(FixedFit.active);
    const CliResult failed = runCli({"plot", "T.DAT", "G", "--refine", "-o", "g.svg"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_FALSE(std::ifstream("g.svg").good());
}

}  // namespace
