/*
 * Builds both texts from the catalogue on each call, relying on its row order to find the runs.
 */
#include "shell/model_texts.h"
#include "fitting/catalogue.h"

std::string modelKeyRuns(const char* through, const char* between) {
    std::string text;
    for (int i = 0; i < ModelCount;) {
        // With keys 1 to 9 followed by A to G, the first run ends at '9', because the code of 'A'
        // does not follow it.
        int last = i;
        while (last + 1 < ModelCount && ModelCatalogue[last + 1].key == ModelCatalogue[last].key + 1) ++last;
        if (!text.empty()) text += between;
        text += ModelCatalogue[i].key;
        if (last > i) text += through, text += ModelCatalogue[last].key;
        i = last + 1;
    }
    return text;
}

std::string modelCountWord() {
    static const char* const Words[] = {
        "no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
        "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
        "nineteen", "twenty",
    };
    // The table has 21 entries, so 20 models give "twenty" and 21 give "21".
    constexpr int Named = static_cast<int>(sizeof Words / sizeof Words[0]);
    return ModelCount < Named ? Words[ModelCount] : std::to_string(ModelCount);
}
