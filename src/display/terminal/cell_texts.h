#pragma once
// Texts placed on character cells: each at the cell nearest its place, no
// two overlapping, labels thinned to even steps where they are too dense.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text as characters: `fixed` is its row (horizontal) or column
// (vertical), `begin` its first cell along the text.
struct TextItem {
    std::string chars;
    bool vertical = false;
    int fixed = 0, begin = 0;
    double across = 0;     // pixel centre across the text, to order neighbours
    uint8_t colour = 15;
    bool number = false;   // a number stays where it points; words may step aside
    double value = 0;      // a number's value
    int64_t series = 0;    // numbers sharing an anchor line: the labels of one axis
    int otherFixed = -1;   // the row on the axis's other side a label may take instead
    bool alive = true;
};

// Text that is one number: digits with sign, point or exponent.
bool isNumberText(std::string_view s);

class TextLayout {
public:
    TextLayout(int columns, int rows) : columns_(columns), rows_(rows), owner_(static_cast<size_t>(columns * rows), -1) {}

    void add(TextItem t);

    // Cells that texts with another row to go to should leave free (the
    // data points), one flag a cell, row by row.
    void avoid(std::vector<uint8_t> cells) { avoid_ = std::move(cells); }

    // Places every text, in the order drawn.
    void finish();

    template <class Put>
    void forEachCell(Put&& put) const {
        for (const TextItem& t : items_)
            if (t.alive)
                for (size_t k = 0; k < t.chars.size(); ++k) {
                    const int along = t.begin + static_cast<int>(k);
                    put(t.vertical ? t.fixed : along, t.vertical ? along : t.fixed, t.chars[k], t.colour);
                }
    }

    // Each number standing across: its row and its first and last column.
    template <class Put>
    void forEachNumberAcross(Put&& put) const {
        for (const TextItem& t : items_)
            if (t.alive && t.number && !t.vertical) put(t.fixed, t.begin, t.begin + static_cast<int>(t.chars.size()) - 1);
    }

private:
    int extentAlong(const TextItem& t) const { return t.vertical ? rows_ : columns_; }
    int extentAcross(const TextItem& t) const { return t.vertical ? columns_ : rows_; }

    // Two labels of one axis that would overlap or touch.
    static bool touching(const TextItem& a, const TextItem& b);

    // Labels too dense for the cells keep every second (third...) one:
    // those at a multiple of two (three...) steps, so that the scale reads
    // in round, even steps.
    void thinSeries();

    // A series of labels over more avoided cells than its other row would
    // cover moves there whole, so that it stays one straight row.
    void sideStepSeries();
    int avoidedUnder(const TextItem& t, int fixed) const;

    // Keeps the text inside the area, shifted along. Only a text longer
    // than the area is cut, and a number then not shown at all.
    bool fit(TextItem& t) const;

    size_t cellOf(const TextItem& t, size_t k) const;

    std::vector<int> conflicts(const TextItem& t) const;

    void mark(const TextItem& t, int who);

    // Whether the mover may stand at `across`: only words, and numbers
    // drawn after it, stand in its way; earlier numbers give way to it.
    bool freeFor(const TextItem& t, int across, int self) const;

    // Marks the text as standing where it is; what it covers is gone.
    void settle(int index);

    bool moveAside(int index, int step);

    // Numbers keep a free cell between them (vertical ones a free column),
    // so that neighbouring labels never read as one.
    bool touchesNumber(const TextItem& t) const;
    // Whether a number stands right before or after the text on `row`.
    bool abutsNumber(const TextItem& t, int row) const;

    // A number that would touch an earlier one is left out, so a dense
    // row of labels keeps every second one. A later text wins over earlier
    // ones it overlaps; but a word that meets another word first tries the
    // row beside it, or moves that word aside, keeping the two in order.
    void place(int index);

    int columns_, rows_;
    std::vector<int> owner_;
    std::vector<TextItem> items_;
    std::vector<uint8_t> avoid_;
};
