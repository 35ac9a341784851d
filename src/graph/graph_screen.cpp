#include "graph/graph_screen.h"

// Placeholder until the graph screen is built.
void runGraphScreen(char) {}
