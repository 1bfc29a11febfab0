// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ColorComponentsText.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace tw::library;

namespace {

std::string printfText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value == 0.0 ? 0.0 : value);
    return text;
}

std::string writtenText(double value) {
    char text[kLongestComponentText];
    return std::string(text, writeComponentText(text, value));
}

} // namespace

// Component texts are those of "%.10g": every value archived colors commonly hold (channels
// of 8 and 16 bits, thousandths, random fractions, the neighbours of powers of ten and of
// rounding ties) and the unusual ones (negative, above 1, tiny, huge, not finite).
TEST(ColorComponentsText, WritesWhatPrintfWrites) {
    std::vector<double> values = {
        0.0,   -0.0, 1.0,    0.5,   0.1,  0.01,   1e-4,          1e-5,           -0.25,    1.5,
        255.0, 1e10, 1e-300, 3e300, 0.05, 0.0625, 0.99999999995, 0.999999999949, INFINITY, NAN};
    for (int i = 0; i <= 65535; ++i) {
        values.push_back(i / 65535.0);
        values.push_back(static_cast<float>(i / 65535.0));
    }
    for (int i = 0; i <= 255; ++i) {
        values.push_back(i / 255.0);
    }
    for (int i = 0; i <= 100000; ++i) {
        values.push_back(i / 100000.0);
    }
    for (const double power : {1e-1, 1e-2, 1e-3, 1e-4, 1.0}) {
        double below = power, above = power;
        for (int i = 0; i < 50; ++i) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 2.0);
            values.push_back(below);
            values.push_back(above);
        }
    }
    // Values whose eleventh significant digit is a 5: the rounding direction is decided by the
    // binary value beyond it.
    for (int i = 0; i < 20000; ++i) {
        const double tie = (1000000000.0 + i * 37.0 + 0.5) / 1e10;
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, 1.0));
    }
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 300000; ++i) {
        values.push_back(unit(random));
        values.push_back(unit(random) * 1e-3);
    }
    int mismatches = 0;
    for (const double value : values) {
        if (writtenText(value) != printfText(value) && ++mismatches <= 10) {
            ADD_FAILURE() << "value " << printfText(value) << " (" << std::hexfloat << value
                          << ") written as " << writtenText(value);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ColorComponentsText, JoinsComponentsWithSpacesAndParsesThemBack) {
    EXPECT_EQ(componentsText({0.0, 0.5, 1.0, 0.2}), "0 0.5 1 0.2");
    EXPECT_EQ(parseComponentsText(std::string("0 0.5 1 0.2") + '\0'),
              (std::vector<double>{0.0, 0.5, 1.0, 0.2}));
    EXPECT_EQ(parseComponentsText("0 x"), std::nullopt);
}
