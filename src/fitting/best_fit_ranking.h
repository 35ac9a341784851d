#pragma once
// Every least-squares model fitted to a data set and ranked by correlation
// coefficient or by standard error; the screen and a command line share it.
#include "data/data_file.h"
#include "fitting/fit_statistics.h"

constexpr int MaxRankingEntries = 15;

struct RankingEntry {
    char key = 0;
    const char* name = "";
    long double score = 0;
    FittedModel fitted;        // the coefficients the score is of
    long double correlation = 0;
};

struct Ranking {
    RankingEntry entries[MaxRankingEntries];
    int count = 0;
};

// Best first. Empty below three pairs. A model whose fit degenerates (its
// kernel wrote nothing) is left out; one whose score is not finite comes after
// every finite score. Ties keep catalogue order.
void rankModels(PairView data, bool byStandardError, Ranking& ranking);
// Best first by the criterion, finite scores before the others; a stable
// bubble sort, so equal scores keep their order.
void sortRanking(Ranking& ranking, bool byStandardError);

// Every model, the polynomial included, ranked in the data's own units.

enum class DataUnitCriterion { RSquared, Aicc };
constexpr int MaxDataUnitEntries = 16;

struct DataUnitEntry {
    char key = 0;
    const char* name = "";
    DataUnitFigures figures;
    FittedModel fitted;          // the fit the figures are of, kept for its checks
    long double correlation = 0;
    FitErrors errors;
};
struct DataUnitRanking {
    DataUnitEntry entries[MaxDataUnitEntries];
    int count = 0;
};
// The figure a criterion ranks by.
Figure criterionFigure(const DataUnitFigures& figures, DataUnitCriterion criterion);
// Best first: exact fits (see DataUnitFigures) in catalogue order, then the
// largest R² or the smallest AICc; models whose figure is undefined come
// after the others, and ties keep catalogue order. The models
// take part as in rankModels, the polynomial when no two abscissas are
// equal and there are at most MaxPolynomialPairs pairs. Empty below three pairs.
void rankModelsInDataUnits(PairView data, DataUnitCriterion criterion, DataUnitRanking& ranking);
// That order on entries filled elsewhere (the refined fits).
void sortDataUnitRanking(DataUnitRanking& ranking, DataUnitCriterion criterion);
