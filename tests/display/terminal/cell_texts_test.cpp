// Texts on cells: colliding texts, vertical labels, labels too dense for
// the rows, drawn through the whole renderer as the graph draws them.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "display/terminal/cells_test_support.h"

TEST(CellTexts, CollidingTextsNeverShowHalfOfOne) {
    struct Case {
        const char* name;
        void (*draw)();
        std::vector<std::pair<int, std::string>> rows;   // row, what it starts with from column 4
    };
    const Case cases[] = {
        {"lines 10 pixels apart keep their order on rows of their own",
         [] {
             text(35, 55, "A: 1.5");
             text(35, 65, "B: 2.5");
             text(35, 75, "C: 3.5");
         },
         {{3, "  A: 1.5 "}, {4, "  B: 2.5 "}, {5, "  C: 3.5 "}}},
        {"at the bottom edge the earlier line moves up",
         [] {
             text(35, 459, "correlation coefficient: 0.998000");
             text(35, 469, "PRESS H FOR HOTKEYS");
         },
         {{23, "  correlation coefficient: 0.998000 "}, {24, "  PRESS H FOR HOTKEYS "}}},
        {"a number touching an earlier one is left out",
         [] {
             text(35, 100, "12.50");
             text(60, 100, "13.75");
         },
         {{5, "  12.50       "}}},
        {"a word over a number wins, and no digit is left",
         [] {
             text(40, 100, "-12.50");
             text(35, 100, "Zoom: 2X");
         },
         {{5, "  Zoom: 2X    "}}},
        {"a number over a word wins whole",
         [] {
             text(35, 100, "GRID");
             text(44, 100, "0.25");
         },
         {{5, "   0.25       "}}},
    };
    for (const Case& c : cases) {
        const CellPicture p = cellsOf(c.draw);
        for (const auto& [row, want] : c.rows) EXPECT_EQ(rowText(p, row).substr(3, want.size()), want) << c.name;
    }
}

// The X axis's labels, drawn upwards from the axis, read across as cells:
// one row below the axis line (or above it, clear of the data points), a
// free cell between neighbours, every k-th one where they are too dense.
TEST(CellTexts, AxisLabelsReadAcrossInEvenStepsClearOfThePoints) {
    const auto labels = [](bool pointsBelow) {
        return cellsOf([pointsBelow] {
            if (pointsBelow)
                for (int x = 100; x < 460; x += 40) circle(static_cast<int16_t>(x), 262, 5);
            setTextStyle(SmallFont, VerticalDirection, 4);
            for (int i = 0; i < 15; ++i) text(100 + 24 * i, 240, (std::to_string(10 + i) + ".0").c_str());
        });
    };
    for (bool pointsBelow : {false, true}) {
        const CellPicture p = labels(pointsBelow);
        const int row = pointsBelow ? 11 : 13;   // the axis stands on row 12
        const std::string text = rowText(p, row);
        std::vector<int> values;
        for (size_t at = text.find_first_not_of(" #"); at != std::string::npos;
             at = text.find_first_not_of(" #", text.find(' ', at))) {
            values.push_back(std::stoi(text.substr(at)));
            EXPECT_EQ(text.substr(at + 4, 1), " ") << "merged with its neighbour: " << text;
        }
        ASSERT_GE(values.size(), 5u) << text;
        for (size_t i = 1; i < values.size(); ++i) EXPECT_EQ(values[i] - values[i - 1], 2) << text;
        EXPECT_EQ(rowText(p, pointsBelow ? 13 : 11).find_first_of("0123456789"), std::string::npos);
    }
}

TEST(CellTexts, LabelsTooDenseForTheRowsKeepEvenSteps) {
    const CellPicture p = cellsOf([] {
        for (int i = 1; i <= 30; ++i) text(100, 470 - 15 * i, (std::to_string(i) + ".0").c_str());
    });
    std::vector<int> shown;
    for (int r = 0; r < p.rows; ++r) {
        const std::string row = rowText(p, r);
        if (row.find_first_not_of(' ') != std::string::npos) shown.push_back(std::stoi(row.substr(13)));
    }
    ASSERT_GE(shown.size(), 12u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i] % 2, 0) << shown[i];
        if (i > 0) {
            EXPECT_EQ(shown[i - 1] - shown[i], 2);   // top down, none missing
        }
    }
}

// A low terminal: three lines 10 pixels apart on 20-pixel rows all stay, in
// order; a line ending where a label begins moves off that row.
TEST(CellTexts, CrowdedLinesKeepEveryLineAndNoneRunsIntoALabel) {
    const CellPicture p = cellsOf([] {
        text(35, 38, "Y=A+B*X");
        text(35, 55, "A: 1.5");
        text(35, 65, "B: 2.5");
        text(35, 75, "C: 3.5");
    }, 80, 24);
    std::string order;
    for (int r = 0; r < p.rows; ++r)
        for (const char* line : {"Y=A+B*X", "A: 1.5", "B: 2.5", "C: 3.5"})
            if (rowText(p, r).find(line) != std::string::npos) order += line[0];
    EXPECT_EQ(order, "YABC");

    const CellPicture q = cellsOf([] {
        text(323, 446, "-14.0");
        text(35, 459, "correlation coefficient: 0.999139");
        text(35, 469, "PRESS H FOR HOTKEYS");
    }, 73, 23);
    for (int r = 0; r < q.rows; ++r)
        EXPECT_EQ(rowText(q, r).find("0.999139-"), std::string::npos) << rowText(q, r);
    EXPECT_NE(rowText(q, 21).find("-14.0"), std::string::npos);
}
