#pragma once
// What the screens and the command line say about the set of models, read
// from the catalogue so that a new row changes them too.
#include <string>

// The catalogue's keys as runs of consecutive characters: with "-" and ", "
// "1-9, A-G"; a run of one key is that key alone.
std::string modelKeyRuns(const char* through, const char* between);
// The number of models as a word ("sixteen"), in figures past twenty.
std::string modelCountWord();
