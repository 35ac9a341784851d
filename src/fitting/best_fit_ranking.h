#pragma once
// Every least-squares model fitted to a data set and ranked by correlation
// coefficient or by standard error; the screen and a command line share it.
#include "data/data_file.h"

constexpr int MaxRankingEntries = 15;

struct RankingEntry {
    char key = 0;
    const char* name = "";
    long double score = 0;
};

struct Ranking {
    RankingEntry entries[MaxRankingEntries];
    int count = 0;
};

// Best first. Empty below three pairs. A model whose fit degenerates (its
// kernel wrote nothing) is left out; one whose score is not finite comes after
// every finite score. Ties keep catalogue order.
void rankModels(const PairSet& data, bool byStandardError, Ranking& ranking);
// Best first by the criterion, finite scores before the others; a stable
// bubble sort, so equal scores keep their order.
void sortRanking(Ranking& ranking, bool byStandardError);
