#pragma once
// One complete redraw of the graph screen from the view.
#include <cstdint>
#include "graph/graph_view.h"

// The polynomial's full-scale scan samples the data range at most this often.
constexpr long double MaxFullScaleSamples = 4096;

void drawGraphFrame(const long double X[], const long double Y[], int16_t n, char modelKey,
                    int16_t curveColor, GraphView& view);
