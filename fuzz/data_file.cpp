// Any file of bytes as a data file: loaded, then put through everything the
// program computes from a data set: the suitability of every model, the
// ranking by both criteria, one graph frame of every model the data suit
// (rasterised, not recorded), the comparison values and the value calculation at
// a few abscissas. The bytes of a trailing partial record pick view settings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include "data/data_file.h"
#include "fitting/best_fit_ranking.h"
#include "fitting/catalogue.h"
#include "fitting/consistency_check.h"
#include "fitting/data_comparison.h"
#include "fuzz_check.h"
#include "graph/graph_frame.h"
#include "graph/graph_view.h"
#include "graph/value_calculation.h"
#include "pc/graphics_device.h"

namespace {
std::string FilePath;
// The pairs every check reads, loaded afresh from each input.
PairSet Pairs;

void writeFile(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(FilePath.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
}

// Every bit pattern of a record comes back as it was written.
void checkLoaded(const uint8_t* data, size_t size) {
    const size_t records = size / RecordBytes;
    FUZZ_CHECK(Pairs.count == static_cast<int16_t>(records < MaxPairs ? records : MaxPairs));
    for (int i = 1; i <= Pairs.count; ++i) {
        unsigned char bytes[RecordBytes];
        encodeExtended(Pairs.x[i], bytes);
        encodeExtended(Pairs.y[i], bytes + 10);
        FUZZ_CHECK(std::memcmp(bytes, data + static_cast<size_t>(i - 1) * RecordBytes, RecordBytes) == 0);
    }
    for (int i = Pairs.count + 1; i <= MaxPairs; ++i) FUZZ_CHECK(Pairs.x[i] == 0 && Pairs.y[i] == 0);
}

void checkRanking(bool byStandardError) {
    Ranking ranking;
    rankModels(Pairs, byStandardError, ranking);
    FUZZ_CHECK(ranking.count >= 0 && ranking.count <= MaxRankingEntries);
    if (Pairs.count < 3) FUZZ_CHECK(ranking.count == 0);
    for (int i = 0; i < ranking.count; ++i) {
        FUZZ_CHECK(findModel(ranking.entries[i].key) != nullptr && ranking.entries[i].key != '6');
        FUZZ_CHECK(dataSuitsModel(ranking.entries[i].key, Pairs) || ranking.entries[i].key == '1' ||
                   ranking.entries[i].key == '5');
    }
    // Best first, finite scores before the others.
    for (int i = 0; i + 1 < ranking.count; ++i) {
        const long double a = ranking.entries[i].score, b = ranking.entries[i + 1].score;
        if (!std::isfinite(a)) FUZZ_CHECK(!std::isfinite(b));
        else if (std::isfinite(b)) FUZZ_CHECK(byStandardError ? a <= b : a >= b);
    }
}

void applySettings(const uint8_t* settings, size_t count, GraphView& v) {
    if (count == 0) return;
    const uint8_t s = settings[0];
    v.fullScale = s & 1;
    v.equalScales = s & 2;
    v.showGrid = !(s & 4);
    v.showLabels = !(s & 8);
    v.thickLines = !(s & 16);
    v.circlePoints = !(s & 32);
    v.alongXRange = s & 64;
    v.halveGridX = v.halveGridY = s & 128;
    if (count > 1) v.zoom = ldexpl(1, static_cast<int>(settings[1] % 41) - 20);
    if (count > 2) v.stepRefinement = ldexpl(1, settings[2] % 5);
    if (count > 3) v.centerX = v.baseHalfRangeX * (static_cast<int8_t>(settings[3]) / 32.0L);
    if (count > 4) v.centerY = v.baseHalfRangeY * (static_cast<int8_t>(settings[4]) / 32.0L);
    if (count > 5) v.halfRangeX = v.baseHalfRangeX / v.zoom;
    if (count > 5) v.halfRangeY = v.baseHalfRangeY / v.zoom;
}

void checkModel(const ModelDef& model, const uint8_t* settings, size_t settingCount) {
    const char key = model.key;
    long double minX, maxAbsX, maxAbsY;
    measureData(Pairs.x, Pairs.y, Pairs.count, minX, maxAbsX, maxAbsY);
    GraphView view;
    initGraphView(VgaHighMode, minX, maxAbsX, maxAbsY, view);
    applySettings(settings, settingCount, view);
    enterGraphMode(VgaHighMode);
    drawGraphFrame({Pairs.x, Pairs.y, Pairs.count, key, 10}, view);
    FUZZ_CHECK(view.polyCoefficientCount >= 0 && view.polyCoefficientCount <= MaxPolyCoefficients);
    FUZZ_CHECK(view.equationText.size() <= GraphTextLength && view.fitTitle.size() <= GraphTextLength);

    const FittedModel fitted = fittedModelOf(key, view);
    const FitErrors errors = fitErrors(Pairs.x, Pairs.y, Pairs.count, fitted);
    FUZZ_CHECK(errors.counted >= 0 && errors.counted <= Pairs.count);
    long double se = 0;
    if (standardError(errors, se)) FUZZ_CHECK(!(se < 0));
    (void)maximumError(errors);
    const long double xs[] = {0, 1, -1, 0.5L, 1e300L, -1e-300L, minX, maxAbsX, NAN, INFINITY};
    for (long double x : xs) {
        (void)fittedValue(fitted, x);
        long double y = 0;
        if (calculateValue(fitted, x, y)) FUZZ_CHECK(std::isfinite(y));
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/tq-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    FilePath = std::string(folder) + "/FUZZ.DAT";
    std::atexit([] {
        std::remove(FilePath.c_str());
        rmdir(FilePath.substr(0, FilePath.size() - 9).c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(MaxPairs + 2) * RecordBytes) return 0;   // more records are never read
    writeFile(data, size);
    FUZZ_CHECK(loadDataSet(FilePath, Pairs));
    checkLoaded(data, size);

    checkRanking(false);
    checkRanking(true);
    const size_t settingCount = size % RecordBytes;
    const uint8_t* settings = data + size - settingCount;
    for (const ModelDef& model : ModelCatalogue)
        if (dataSuitsModel(model.key, Pairs)) checkModel(model, settings, settingCount);
    return 0;
}
