#include "graph/graph_keys.h"
#include "pc/console.h"

namespace {
constexpr long double ZoomInLimit = 100000;    // from 1 the last Z reaches 131072
constexpr long double ZoomOutLimit = 16000;    // the last z reaches 1/16384
constexpr int MarginStep = 10;
constexpr int MaxMargin = 130;

// Both resets share this part; the entry state differs from it on purpose
// (grid shifts -1 and cursor steps a third of the data's magnitude there).
void resetView(GraphView& v) {
    v.gridExponentShiftX = v.gridExponentShiftY = 0;
    v.stepRefinement = 1;
    v.zoom = 1;
    v.centerX = v.centerY = 0;
    v.cursorStepX = v.baseHalfRangeX / 3;
    v.cursorStepY = v.baseHalfRangeY / 3;
    v.halfRangeX = v.baseHalfRangeX;
    v.halfRangeY = v.baseHalfRangeY;
    v.fullScale = false;
}

void pan(GraphView& v, int dx, int dy) {
    v.centerX = v.centerX + dx * (v.cursorStepX / 3);
    v.centerY = v.centerY + dy * (v.cursorStepY / 3);
}

// Acts on an ordinary key; false for a key outside the table.
bool ordinaryKey(int key, GraphView& v, GraphAction& action) {
    bool gridShown = v.showGrid || v.showLabels;
    action = GraphAction::Redraw;
    switch (key) {
    case 3: case 27: case 'Q': case ' ': action = GraphAction::Leave; break;
    case 'Z':
        if (v.zoom < ZoomInLimit) {
            v.zoom = v.zoom * 2;
            v.cursorStepX = v.cursorStepX * 0.5L;
            v.cursorStepY = v.cursorStepY * 0.5L;
        }
        break;
    case 'z':
        if (1 / v.zoom < ZoomOutLimit) {
            v.zoom = v.zoom * 0.5L;
            v.cursorStepX = v.cursorStepX * 2;
            v.cursorStepY = v.cursorStepY * 2;
        }
        break;
    case 'X': v.halfRangeX = v.halfRangeX * 2; break;
    case 'x': v.halfRangeX = v.halfRangeX * 0.5L; break;
    case 'Y':
        if (v.equalScales) v.halfRangeX = v.halfRangeX * 2;
        else v.halfRangeY = v.halfRangeY * 2;
        break;
    case 'y':
        // With equal scales the frame derives the Y range from the X range,
        // so narrowing Y has to narrow X, as Y widens it.
        if (v.equalScales) v.halfRangeX = v.halfRangeX * 0.5L;
        else v.halfRangeY = v.halfRangeY * 0.5L;
        break;
    case '+': v.stepRefinement = v.stepRefinement * 2; break;
    case '-': v.stepRefinement = 1; break;
    case 'E': v.stepRefinement = 64; break;
    case '[': v.cursorStepX = v.cursorStepX * 0.5L; break;
    case ']': v.cursorStepX = v.cursorStepX * 2; break;
    case '{': v.cursorStepY = v.cursorStepY * 0.5L; break;
    case '}': v.cursorStepY = v.cursorStepY * 2; break;
    case '(':
        if (v.screenMargin + MarginStep <= MaxMargin) v.screenMargin += MarginStep;
        else v.screenMargin = MaxMargin;
        break;
    case ')':
        if (v.screenMargin - MarginStep >= 0) v.screenMargin -= MarginStep;
        else v.screenMargin = 0;
        break;
    case '/': v.halveGridX = !v.halveGridX; break;
    case '?': v.halveGridY = !v.halveGridY; break;
    case ',': if (gridShown) v.gridExponentShiftX = v.gridExponentShiftX - 1; break;
    case '.': if (gridShown) v.gridExponentShiftX = v.gridExponentShiftX + 1; break;
    case '<': if (gridShown) v.gridExponentShiftY = v.gridExponentShiftY - 1; break;
    case '>': if (gridShown) v.gridExponentShiftY = v.gridExponentShiftY + 1; break;
    case 'D': action = GraphAction::ShowComparison; break;
    case 'F': v.fullScale = !v.fullScale; break;
    case '8': pan(v, 0, +1); break;
    case '2': pan(v, 0, -1); break;
    case '6': pan(v, +1, 0); break;
    case '4': pan(v, -1, 0); break;
    case '9': pan(v, +1, +1); break;
    case '1': pan(v, -1, -1); break;
    case '7': pan(v, -1, +1); break;
    case '3': pan(v, +1, -1); break;
    case 'R':
        resetView(v);
        v.equalScales = false;
        v.halveGridX = v.halveGridY = false;
        break;
    case 'V': action = GraphAction::ShowValues; break;
    case 'C': action = GraphAction::ShowCoefficients; break;
    case 'H': action = GraphAction::ShowHotkeys; break;
    default: return false;
    }
    return true;
}

void extendedKey(Key key, GraphView& v, int16_t& curveColor) {
    switch (key) {
    case Key::Up: v.centerY = v.centerY + v.cursorStepY; break;
    case Key::Down: v.centerY = v.centerY - v.cursorStepY; break;
    case Key::Right: v.centerX = v.centerX + v.cursorStepX; break;
    case Key::Left: v.centerX = v.centerX - v.cursorStepX; break;
    case Key::F1: v.showGrid = !v.showGrid; break;
    case Key::F2: v.showLabels = !v.showLabels; break;
    case Key::F3: v.circlePoints = !v.circlePoints; break;
    case Key::F4: v.zoomWindow = !v.zoomWindow; break;
    case Key::F5: v.showTitles = !v.showTitles; break;
    case Key::F6: v.thickLines = !v.thickLines; break;
    case Key::F7: v.alongXRange = !v.alongXRange; break;
    case Key::F8:
        resetView(v);
        v.equalScales = !v.equalScales;
        break;
    case Key::F9:
        // 1..15 in turn, never 0 (black on black); a colour outside that
        // range starts over at 1 too.
        curveColor = (curveColor >= 1 && curveColor < 15) ? static_cast<int16_t>(curveColor + 1) : 1;
        break;
    default: break;   // other extended keys redraw the graph unchanged
    }
}
}  // namespace

GraphAction handleGraphKey(GraphView& view, int16_t& curveColor) {
    for (;;) {
        waitForKey();
        Key key = readPcKey();
        if (isExtended(key)) {
            extendedKey(key, view, curveColor);
            return GraphAction::Redraw;
        }
        GraphAction action;
        if (ordinaryKey(keyChar(key), view, action)) return action;
    }
}
