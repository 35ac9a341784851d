#include "shell/cli.h"
int runFit(const std::vector<std::string>&, const CliStreams& io) { return cliError(io, CliBadUsage, "fit is not built yet"); }
int runRank(const std::vector<std::string>&, const CliStreams& io) { return cliError(io, CliBadUsage, "rank is not built yet"); }
int runPlot(const std::vector<std::string>&, const CliStreams& io) { return cliError(io, CliBadUsage, "plot is not built yet"); }
