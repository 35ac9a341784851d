/*
 * Gives fixed results: reals format as "0", and both parsers store 0 and report an error at
 * position 1.
 */
#include "shell/numbers.h"

// Placeholder until the number formats are built.
std::string formatReal(long double, int, int) { return "0"; }
int decimalsFor(long double) { return 18; }
void parseReal(const std::string&, long double& value, int& errorPosition) { value = 0; errorPosition = 1; }
void parseInteger(const std::string&, long& value, int& errorPosition) { value = 0; errorPosition = 1; }
