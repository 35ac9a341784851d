/*
 * Pins the wording built from the model keys: 9 digits and 7 letters make sixteen.
 */
#include <gtest/gtest.h>
#include "shell/model_texts.h"

namespace {
TEST(ModelTexts, TheCatalogueKeysAsRunsAndTheirCount) {
    EXPECT_EQ(modelKeyRuns("-", ", "), "1-9, A-G");
    EXPECT_EQ(modelKeyRuns("..", " and "), "1..9 and A..G");
    EXPECT_EQ(modelCountWord(), "sixteen");
}
}  // namespace
