#include "display/terminal/cell_texts.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

bool isNumberText(std::string_view s) {
    bool digit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '.' && c != '-' && c != '+' && c != 'E' && c != 'e') return false;
    }
    return digit;
}

namespace {
int64_t nextRoundStep(int64_t k) {
    int64_t decade = 1;
    while (k >= 10 * decade) decade *= 10;
    const int64_t digit = k / decade;
    return digit == 1 ? 2 * decade : digit == 2 ? 5 * decade : 10 * decade;
}
}  // namespace

void TextLayout::add(TextItem t) {
    if (fit(t)) items_.push_back(std::move(t));
}

void TextLayout::finish() {
    sideStepSeries();
    thinSeries();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].alive) place(static_cast<int>(i));
}

bool TextLayout::touching(const TextItem& a, const TextItem& b) {
    const int gap = a.vertical ? 1 : 0;
    const int aEnd = a.begin + static_cast<int>(a.chars.size()), bEnd = b.begin + static_cast<int>(b.chars.size());
    return std::abs(a.fixed - b.fixed) <= gap && a.begin <= bEnd && b.begin <= aEnd;
}

void TextLayout::thinSeries() {
    std::vector<std::vector<size_t>> groups;
    std::vector<int64_t> keys;
    for (size_t i = 0; i < items_.size(); ++i) {
        const TextItem& t = items_[i];
        if (!t.number) continue;
        const int64_t key = t.series * 2 + (t.vertical ? 1 : 0);
        size_t g = 0;
        while (g < keys.size() && keys[g] != key) ++g;
        if (g == keys.size()) {
            keys.push_back(key);
            groups.emplace_back();
        }
        groups[g].push_back(i);
    }
    // Labels that may change rows (the X axis's) come last and also keep
    // clear of the other axis's labels, so that both keep even steps where
    // they meet at the origin.
    std::stable_partition(groups.begin(), groups.end(),
                          [&](const std::vector<size_t>& g) { return items_[g[0]].otherFixed < 0; });
    for (std::vector<size_t>& g : groups) {
        const bool yielding = items_[g[0]].otherFixed >= 0;
        auto clearOfOthers = [&](size_t i) {
            if (!yielding) return true;
            for (size_t j = 0; j < items_.size(); ++j) {
                const TextItem& o = items_[j];
                if (o.alive && o.number && o.series != items_[i].series && touching(o, items_[i])) return false;
            }
            return true;
        };
        if (g.size() < 2 && (g.empty() || clearOfOthers(g[0]))) continue;
        std::stable_sort(g.begin(), g.end(), [&](size_t a, size_t b) { return items_[a].value < items_[b].value; });
        double step = 0;
        for (size_t i = 1; i < g.size(); ++i) {
            const double d = items_[g[i]].value - items_[g[i - 1]].value;
            if (d > 0 && (step == 0 || d < step)) step = d;
        }
        // The step count of each label; its place in the row where the
        // values are too large for that.
        std::vector<int64_t> steps(g.size());
        for (size_t i = 0; i < g.size(); ++i) {
            const double m = step > 0 ? items_[g[i]].value / step : 0;
            steps[i] = std::fabs(m) < 1e15 ? std::llround(m) : static_cast<int64_t>(i);
        }
        // Every k-th label for k = 1, 2, 5, 10, 20, 50...: the shown values
        // then step by round amounts.
        for (int64_t k = 1; k <= static_cast<int64_t>(g.size()); k = nextRoundStep(k)) {
            bool clear = true;
            size_t last = g.size();
            for (size_t i = 0; i < g.size() && clear; ++i) {
                if (steps[i] % k != 0) continue;
                if (last < g.size()) clear = !touching(items_[g[last]], items_[g[i]]);
                clear = clear && clearOfOthers(g[i]);
                last = i;
            }
            if (!clear) continue;
            for (size_t i = 0; i < g.size(); ++i)
                if (steps[i] % k != 0) items_[g[i]].alive = false;
            break;
        }
    }
}

int TextLayout::avoidedUnder(const TextItem& t, int fixed) const {
    if (avoid_.empty()) return 0;
    TextItem u = t;
    u.fixed = fixed;
    int n = 0;
    for (size_t k = 0; k < u.chars.size(); ++k) n += avoid_[cellOf(u, k)] ? 1 : 0;
    return n;
}

void TextLayout::sideStepSeries() {
    std::vector<int64_t> done;
    for (const TextItem& first : items_) {
        if (first.otherFixed < 0 || std::find(done.begin(), done.end(), first.series) != done.end()) continue;
        done.push_back(first.series);
        int here = 0, there = 0;
        for (const TextItem& t : items_)
            if (t.otherFixed >= 0 && t.series == first.series) {
                here += avoidedUnder(t, t.fixed);
                there += avoidedUnder(t, t.otherFixed);
            }
        if (here == 0 || there >= here) continue;
        for (TextItem& t : items_)
            if (t.otherFixed >= 0 && t.series == first.series) std::swap(t.fixed, t.otherFixed);
    }
}

bool TextLayout::fit(TextItem& t) const {
    if (t.fixed < 0 || t.fixed >= extentAcross(t) || t.chars.empty()) return false;
    if (t.otherFixed >= extentAcross(t)) t.otherFixed = -1;
    const int extent = extentAlong(t);
    if (static_cast<int>(t.chars.size()) > extent) {
        if (t.number) return false;
        t.chars.resize(static_cast<size_t>(extent));
    }
    t.begin = std::clamp(t.begin, 0, extent - static_cast<int>(t.chars.size()));
    return true;
}

size_t TextLayout::cellOf(const TextItem& t, size_t k) const {
    const int along = t.begin + static_cast<int>(k);
    return t.vertical ? static_cast<size_t>(along * columns_ + t.fixed)
                      : static_cast<size_t>(t.fixed * columns_ + along);
}

std::vector<int> TextLayout::conflicts(const TextItem& t) const {
    std::vector<int> out;
    for (size_t k = 0; k < t.chars.size(); ++k) {
        const int o = owner_[cellOf(t, k)];
        if (o >= 0 && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }
    return out;
}

void TextLayout::mark(const TextItem& t, int who) {
    for (size_t k = 0; k < t.chars.size(); ++k) owner_[cellOf(t, k)] = who;
}

bool TextLayout::freeFor(const TextItem& t, int across, int self) const {
    if (across < 0 || across >= extentAcross(t)) return false;
    TextItem u = t;
    u.fixed = across;
    for (int o : conflicts(u))
        if (o != self && (!items_[static_cast<size_t>(o)].number || o > self)) return false;
    return true;
}

void TextLayout::settle(int index) {
    for (int o : conflicts(items_[static_cast<size_t>(index)]))
        if (o != index) {
            items_[static_cast<size_t>(o)].alive = false;
            mark(items_[static_cast<size_t>(o)], -1);
        }
    mark(items_[static_cast<size_t>(index)], index);
}

bool TextLayout::moveAside(int index, int step) {
    TextItem& t = items_[static_cast<size_t>(index)];
    mark(t, -1);
    // Not against a label: one row further then, if that one is free.
    if (freeFor(t, t.fixed + step, index) && abutsNumber(t, t.fixed + step) && freeFor(t, t.fixed + 2 * step, index) &&
        !abutsNumber(t, t.fixed + 2 * step))
        step *= 2;
    if (!freeFor(t, t.fixed + step, index)) {
        mark(t, index);
        return false;
    }
    t.fixed += step;
    settle(index);
    return true;
}

bool TextLayout::touchesNumber(const TextItem& t) const {
    const int n = static_cast<int>(t.chars.size());
    const int acrossFrom = t.vertical ? t.fixed - 1 : t.fixed, acrossTo = t.vertical ? t.fixed + 1 : t.fixed;
    for (int across = acrossFrom; across <= acrossTo; ++across) {
        if (across < 0 || across >= extentAcross(t)) continue;
        for (int along = t.begin - 1; along <= t.begin + n; ++along) {
            if (along < 0 || along >= extentAlong(t)) continue;
            const size_t cell = t.vertical ? static_cast<size_t>(along * columns_ + across)
                                           : static_cast<size_t>(across * columns_ + along);
            const int o = owner_[cell];
            if (o >= 0 && items_[static_cast<size_t>(o)].number) return true;
        }
    }
    return false;
}

bool TextLayout::abutsNumber(const TextItem& t, int row) const {
    if (t.vertical || row < 0 || row >= rows_) return false;
    for (int along : {t.begin - 1, t.begin + static_cast<int>(t.chars.size())}) {
        if (along < 0 || along >= columns_) continue;
        const int o = owner_[static_cast<size_t>(row * columns_ + along)];
        if (o >= 0 && items_[static_cast<size_t>(o)].number) return true;
    }
    return false;
}

void TextLayout::place(int index) {
    TextItem& t = items_[static_cast<size_t>(index)];
    if (t.number && touchesNumber(t)) {
        t.alive = false;
        return;
    }
    // A word already standing right against a label moves to a free row
    // beside; where none is free the label is left out.
    if (t.number && !t.vertical)
        for (int along : {t.begin - 1, t.begin + static_cast<int>(t.chars.size())}) {
            if (along < 0 || along >= columns_) continue;
            const int o = owner_[static_cast<size_t>(t.fixed * columns_ + along)];
            if (o < 0 || items_[static_cast<size_t>(o)].number || items_[static_cast<size_t>(o)].vertical) continue;
            if (!moveAside(o, -1) && !moveAside(o, 1)) {
                t.alive = false;
                return;
            }
        }
    // A word over a data point takes a free row beside, if one is clear.
    if (!t.number && !t.vertical && avoidedUnder(t, t.fixed) > 0)
        for (int away : {-1, 1})
            if (freeFor(t, t.fixed + away, index) && avoidedUnder(t, t.fixed + away) == 0) {
                t.fixed += away;
                break;
            }
    // A word ending where a label begins would read as one with it: it takes
    // a free row beside, if there is one.
    if (!t.number && abutsNumber(t, t.fixed))
        for (int away : {-1, 1})
            if (freeFor(t, t.fixed + away, index) && !abutsNumber(t, t.fixed + away)) {
                t.fixed += away;
                break;
            }
    int word = -1, words = 0;
    for (int o : conflicts(t))
        if (!items_[static_cast<size_t>(o)].number) {
            if (word < 0) word = o;
            ++words;
        }
    if (word >= 0 && !t.number && !t.vertical) {
        TextItem& other = items_[static_cast<size_t>(word)];
        const int away = t.across >= other.across ? 1 : -1;
        if (freeFor(t, t.fixed + away, index)) t.fixed += away;
        else if (words == 1 && !other.vertical && moveAside(word, -away)) {
        } else if (freeFor(t, t.fixed - away, index)) {
            t.fixed -= away;
        } else {
            // Lines closer than the rows (coefficients on a low terminal):
            // the first free row further on keeps them all, in order.
            for (int step = 2; step <= 3; ++step)
                if (freeFor(t, t.fixed + step * away, index)) {
                    t.fixed += step * away;
                    break;
                }
        }
    }
    settle(index);
}
