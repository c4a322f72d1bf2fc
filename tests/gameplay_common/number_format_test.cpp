/*
 * Checks both directions between floats and label text: formatFixed with a set number of decimals,
 * and parseNumber, which accepts padding, a sign and grouping commas but gives an empty optional
 * for text it cannot read whole.
 */
#include <gtest/gtest.h>

#include "gameplay/common/number_format.h"

namespace {

// Halves are judged on the stored binary value: 0.125f is exact and goes up to 0.13. A negative
// value that rounds to zero loses its sign.
TEST(NumberFormatTest, RoundsHalvesAwayFromZeroOnTheExactFloatValue) {
    const struct {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5f, 0, "3"},
        {3.5f, 0, "4"},
        {-2.5f, 0, "-3"},
        {0.125f, 2, "0.13"},
        {0.375f, 2, "0.38"},
        {5.557f, 2, "5.56"},
        {12.34f, 1, "12.3"},
        {4.56f, 1, "4.6"},
        {133.333f, 0, "133"},
        {266.6667f, 0, "267"},
        {999.99f, 0, "1000"},
        {9.995f, 2, "9.99"},  // 9.99499988...
        {-0.4f, 0, "0"},
        {0.0f, 2, "0.00"},
        {1087.0f, 0, "1087"},
        {99.96f, 1, "100.0"},
        {16777216.0f, 0, "16777216"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gameplay::formatFixed(c.value, c.decimals), c.text)
            << c.value << " F" << c.decimals;
    }
}

TEST(NumberFormatTest, ParsesLabelNumbersAndRejectsOtherText) {
    EXPECT_EQ(gameplay::parseNumber(" 1,087 "), 1087.0f);
    EXPECT_EQ(gameplay::parseNumber("-5.56"), -5.56f);
    EXPECT_EQ(gameplay::parseNumber("+12.3"), 12.3f);
    EXPECT_EQ(gameplay::parseNumber("0"), 0.0f);
    for (const char* bad : {"", " ", "abc", "1.2.3", "-", "12a", ".", ",5"}) {
        EXPECT_FALSE(gameplay::parseNumber(bad).has_value()) << bad;
    }
}

}  // namespace
