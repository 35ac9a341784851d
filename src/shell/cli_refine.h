#pragma once
// --refine of fit, rank and plot: the least-squares fit in the data's own
// units, started from the program's linearised coefficients.
#include <string>
#include "shell/cli.h"

// fit FILE MODEL --refine [--json] (--stats adds nothing: the refined report
// holds every figure of --stats), on the file's pairs, which suit the model.
int runRefinedFit(const std::string& file, const CommandPairs& pairs, char modelKey, bool json, const CliStreams& io);
// rank FILE --by r2|aicc --refine, on at least three pairs.
int runRefinedRank(const std::string& file, const CommandPairs& pairs, bool byAicc, bool json, const CliStreams& io);
// plot FILE MODEL --refine: makes the next frames draw the refined curve, with
// R² where the correlation coefficient stands; false after an error message.
bool fixRefinedCurve(const std::string& file, const CommandPairs& pairs, char modelKey, const CliStreams& io);
void releaseRefinedCurve();
