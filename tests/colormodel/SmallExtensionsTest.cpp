// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/ColorList.h"
#include "colormodel/IndexSet.h"
#include "colormodel/TextScanner.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Each case gives the elements passed to colorValue and the red, green, blue and alpha expected
// back. A missing alpha reads as 1 and a missing channel as 0. A text that does not start with a
// number reads as 0. Components outside 0 to 1 are clamped, so 2.0 gives 1 and -1.0 gives 0.
TEST(ColorList, ReadsNumbersAndNumericTexts) {
    struct Case {
        std::vector<ColorListElement> list;
        std::array<float, 4> rgba;
    };
    const Case cases[] = {
        {{0.25, 0.5, 0.75}, {0.25f, 0.5f, 0.75f, 1.0f}},
        {{0.25, 0.5, 0.75, 0.4}, {0.25f, 0.5f, 0.75f, 0.4f}},
        {{std::string("0.1"), std::string(" 0.2"), std::string("junk"), std::string("0.3e0")},
         {0.1f, 0.2f, 0.0f, 0.3f}},
        {{2.0, -1.0, 0.5}, {1.0f, 0.0f, 0.5f, 1.0f}},
        {{0.5}, {0.5f, 0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        const ColorValue color = colorValue(c.list);
        EXPECT_EQ(color.space(), ColorSpace::calibratedRGB);
        // The expected values are floats widened to double, so these exact checks pass only if the
        // color holds what a float holds (0.1f, not the double 0.1).
        EXPECT_EQ(color.red(), static_cast<double>(c.rgba[0]));
        EXPECT_EQ(color.green(), static_cast<double>(c.rgba[1]));
        EXPECT_EQ(color.blue(), static_cast<double>(c.rgba[2]));
        EXPECT_EQ(color.alpha(), static_cast<double>(c.rgba[3]));
    }
}

TEST(ColorList, WritesCalibratedRGBInSinglePrecision) {
    // The white level 0.3 is spread to red, green and blue, and 0.6 is kept as alpha.
    const auto list = arrayWithColor(ColorValue::colorWithCalibratedWhite(0.3, 0.6));
    EXPECT_EQ(list, (std::vector<float>{0.3f, 0.3f, 0.3f, 0.6f}));
    // Reading the written floats back and writing them again must give the same four floats, so a
    // round trip loses nothing.
    const auto round = colorValue({list[0], list[1], list[2], list[3]});
    EXPECT_EQ(arrayWithColor(round), list);
}

// Only a leading decimal number counts. Spaces and a sign before it are taken, and anything after
// it stops the read, so "1e" gives 1. Text that does not start with a decimal number, including
// hex, inf and nan, gives 0.
TEST(FloatValueOfText, LeadingNumberOnly) {
    const std::pair<const char*, float> cases[] = {
        {"20", 20.0f}, {"  -20", -20.0f}, {"+3.5x", 3.5f}, {"abc", 0.0f}, {"", 0.0f},
        {".5", 0.5f},  {"-", 0.0f},       {"1e2", 100.0f}, {"1e", 1.0f},  {"0x10", 0.0f},
        {"inf", 0.0f}, {"nan", 0.0f},     {"300", 300.0f},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(floatValueOfText(text), value) << text;
    }
}

// With the set {1, 3, 4, 9}, start 3 and length 2 cover 3 and 4, giving 2. Start 5 and length 5
// cover 5 to 9, and only 9 counts.
TEST(IndexSetRanges, CountOfIndexesInRange) {
    const IndexSet set{1, 3, 4, 9};
    struct Case {
        std::size_t start, length, count;
    };
    // The last case's length is the largest size_t, so start plus length does not fit. The
    // expected 3 means the range runs to the end and counts 3, 4 and 9.
    const Case cases[] = {
        {0, 10, 4},
        {0, 0, 0},
        {1, 1, 1},
        {2, 2, 1},
        {3, 2, 2},
        {5, 4, 0},
        {5, 5, 1},
        {10, 5, 0},
        {3, static_cast<std::size_t>(-1), 3}, // a range reaching past the end of the numbers
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set.countOfIndexesInRange(c.start, c.length), c.count)
            << c.start << "+" << c.length;
    }
    // An empty set counts 0 for any range.
    EXPECT_EQ(IndexSet{}.countOfIndexesInRange(0, 100), 0u);
}

// The scanner moves to the first character of the set at or after its location, or to the end when
// none follows. It returns true only when the location changed.
TEST(TextScannerSkip, MovesToTheNextMember) {
    struct Case {
        std::u16string text;
        std::size_t start;
        bool moved;
        std::size_t end;
    };
    const Case cases[] = {
        {u"abc<def", 0, true, 3},                        // moves to the '<'
        {u"<abc", 0, false, 0},                          // already on a member
        {u"abcdef", 2, true, 6},                         // no member: to the end
        {u"", 0, false, 0},       {u"ab>", 3, false, 3}, // at the end
    };
    for (const auto& c : cases) {
        // The start may equal the text's length, as in the last case, where nothing is left to
        // skip.
        TextScanner scanner{c.text, c.start};
        EXPECT_EQ(skipUpToCharactersFromSet(scanner, u"<>"), c.moved);
        EXPECT_EQ(scanner.scanLocation, c.end);
    }
}

} // namespace
} // namespace tw
