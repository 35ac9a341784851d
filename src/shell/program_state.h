#pragma once
// The state the screens share, in one record with one instance. Only this
// floor reads it; the floors below receive what they need as parameters.
#include <cstdint>
#include <string>
#include "data/data_file.h"
#include "graph/graph_view.h"
#include "pc/colours.h"

struct ProgramState {
    // The pairs of the current file, read afresh each time the curve-fit menu opens.
    PairSet dataSet;
    // At most 30 characters, ".DAT" included; empty: no file is current.
    std::string currentDataFile;
    // The key last read in the curve-fit menu, a model's key when the graph opens.
    char selectedModelKey = 0;
    // The ranking's criterion: false ranks by correlation coefficient ("H"), true by standard error ("I").
    bool rankByStandardError = false;
    // Set by the main menu's exit keys; the main loop ends on it.
    bool quitRequested = false;
    // The graph screen's view, filled afresh on every entry of the graph.
    GraphView graphView;
    // The fitted curve's colour, kept across graph screens.
    int16_t curveColor = LightGreen;
};

extern ProgramState Program;
