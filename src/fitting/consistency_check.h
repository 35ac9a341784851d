#pragma once
// Which data sets each model can be fitted to.
#include "data/data_file.h"

// True when the pairs suit the model (exact comparisons); no screen.
bool dataSuitsModel(char modelKey, PairView data);
// The abscissas taken together with 0 span a range: the check every model
// makes before its own requirement.
bool abscissasSpreadFromZero(PairView data);
