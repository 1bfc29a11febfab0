// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/NumberText.h"

#include "colormodel/Formatter.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

using namespace NumberText;

// Runs a writer on an uninitialised buffer of kMaxWholeLength bytes and builds a string from the
// count it returns, so that count must be exactly the number of characters written.
template <typename Write>
std::string written(Write&& write) {
    char buffer[kMaxWholeLength];
    return std::string(buffer, write(buffer));
}

// Reference text from snprintf; the eight extra bytes leave room for fixed characters such as
// "rgb(" or "#", and snprintf always ends the text with a terminator.
std::string printed(const char* format, auto... values) {
    char buffer[kMaxWholeLength + 8];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

TEST(NumberText, IntegersAsPrintfWritesThem) {
    std::vector<std::uint64_t> values;
    // Every value up to 70000 covers all widths from one to five digits and the padding limits at
    // widths 2 and 3.
    for (std::uint64_t v = 0; v <= 70000; ++v) {
        values.push_back(v);
    }
    // 2^32 passes the 32-bit range, 2^53+1 has no exact double, and the maximum has 20 digits.
    for (std::uint64_t v : {std::uint64_t{1} << 32, (std::uint64_t{1} << 53) + 1,
                            std::numeric_limits<std::uint64_t>::max()}) {
        values.push_back(v);
    }
    for (const std::uint64_t v : values) {
        ASSERT_EQ(written([&](char* out) { return writeUnsigned(out, v); }),
                  printed("%" PRIu64, v));
        ASSERT_EQ(written([&](char* out) { return writeUnsigned(out, v, 2); }),
                  printed("%02" PRIu64, v));
        ASSERT_EQ(written([&](char* out) { return writeUnsigned(out, v, 3); }),
                  printed("%03" PRIu64, v));
        ASSERT_EQ(written([&](char* out) { return writeHex(out, v, 2, false); }),
                  printed("%02" PRIx64, v));
        ASSERT_EQ(written([&](char* out) { return writeHex(out, v, 2, true); }),
                  printed("%02" PRIX64, v));
        // Under C++20 conversion the largest value becomes −1; none of these values converts to
        // the minimum, so negating it below stays in range.
        const auto signedValue = static_cast<std::int64_t>(v);
        ASSERT_EQ(written([&](char* out) { return writeInt(out, signedValue); }),
                  printed("%" PRId64, signedValue));
        ASSERT_EQ(written([&](char* out) { return writeInt(out, -signedValue); }),
                  printed("%" PRId64, -signedValue));
    }
    // The minimum is checked on its own because its magnitude has no int64 form and the loop's
    // negation cannot produce it.
    const auto lowest = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(written([&](char* out) { return writeInt(out, lowest); }),
              printed("%" PRId64, lowest));
}

// "%.0f" rounds the binary value to the nearest whole number, halves to even, and keeps the
// sign of a negative value that rounds to zero.
TEST(NumberText, WholeNumbersAsPrintfWritesThem) {
    // 0.49999999999999994 is the largest double below one half and must give 0; 4503599627370495.5
    // is 2^52 − 0.5; 9007199254740993.0 parses to 2^53; the next pair straddle 2^64; −0.2 and
    // −DBL_MIN must print "-0".
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.49999999999999994,
                                  -0.2,
                                  DBL_MIN,
                                  -DBL_MIN,
                                  4503599627370495.5,
                                  9007199254740993.0,
                                  18446744073709549568.0,
                                  18446744073709551616.0,
                                  1e300,
                                  -1e300,
                                  DBL_MAX,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // Every multiple of 1/1024 up to 300 either way, ties included.
    for (int k = -300 * 1024; k <= 300 * 1024; ++k) {
        // Multiples of 1/1024 are exact in binary, so each value, halves included, is its own
        // exact decimal, and every tie tests rounding to even.
        values.push_back(k / 1024.0);
    }
    // The neighbours of each tie, in double and in single precision (percentages of colors
    // are single-precision values).
    for (int n = -200; n <= 200; ++n) {
        // Starting from the tie n + 0.5, each step moves one unit in the last place outward,
        // giving 64 neighbours on each side that must round away from the tie rather than to even.
        double below = n + 0.5, above = n + 0.5;
        // Float steps are coarser than double ones, and widening a float to double keeps its value
        // exactly.
        float belowFloat = static_cast<float>(n) + 0.5f, aboveFloat = belowFloat;
        for (int step = 0; step < 64; ++step) {
            below = std::nextafter(below, -DBL_MAX);
            above = std::nextafter(above, DBL_MAX);
            belowFloat = std::nextafter(belowFloat, -FLT_MAX);
            aboveFloat = std::nextafter(aboveFloat, FLT_MAX);
            values.insert(values.end(), {below, above, static_cast<double>(belowFloat),
                                         static_cast<double>(aboveFloat)});
        }
    }
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
        // ldexp scales a value in [−1, 1) by 2^0 up to 2^79, spreading magnitudes from below one
        // to past 2^64.
        values.push_back(std::ldexp(unit(random), i % 80));
    }
    for (const double v : values) {
        // On failure the value is also shown in hexadecimal float form, which prints the binary
        // value exactly.
        ASSERT_EQ(written([&](char* out) { return writeWhole(out, v); }), printed("%.0f", v))
            << printed("%a", v);
    }
}

// The notations written by hand against the printf formats they stand for, over a grid of
// 8-bit colors and every grey.
TEST(NumberText, NotationsAsPrintfWritesThem) {
    std::vector<ColorValue> colors;
    // Steps of 15 reach 255 (17 × 15), so each channel takes 18 levels including both ends: 5832
    // colours.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15) {
                colors.push_back(
                    ColorValue::colorWithCalibratedRed(r / 255.0, g / 255.0, b / 255.0, 1));
            }
        }
    }
    for (int v = 0; v < 256; ++v) {
        colors.push_back(ColorValue::colorWithCalibratedRed(v / 255.0, v / 255.0, v / 255.0, 1));
        // Cyan and black vary together while magenta and yellow stay fixed; black runs from 0 to
        // 0.5.
        colors.push_back(ColorValue::colorWithDeviceCyan(v / 255.0, 0.5, 0.25, v / 510.0, 1));
    }
    const auto byte = [](double component) {
        return Formatter::decimalPart(static_cast<float>(component * 0.255), 3);
    };
    const auto percent = [](double component) {
        // Narrowed to float, scaled to a percentage, then rounded half up by adding 0.5 before
        // truncation; for example 0.125 gives 12.5 + 0.5 = 13.
        return static_cast<unsigned>(static_cast<double>(static_cast<float>(component)) * 100.0 +
                                     0.5);
    };
    for (const auto& c : colors) {
        const unsigned r = byte(c.red()), g = byte(c.green()), b = byte(c.blue());
        ASSERT_EQ(Formatter::colorToSimpleRGBRepresentation(c),
                  printed("%03u, %03u, %03u", r, g, b));
        ASSERT_EQ(Formatter::colorToHEXRepresentation(c), printed("#%02x%02x%02x", r, g, b));
        ASSERT_EQ(Formatter::colorToHEXWithoutHashRepresentationUppercase(c),
                  printed("%02X%02X%02X", r, g, b));
        ASSERT_EQ(Formatter::colorToRGBRepresentation(c),
                  printed("rgb(%03u, %03u, %03u)", r, g, b));
        ASSERT_EQ(Formatter::colorToHueRepresentation(c),
                  printed("%i\u00B0", static_cast<int>(static_cast<float>(c.hue()) * 360.0f)));
        ASSERT_EQ(Formatter::colorToSaturationRepresentation(c),
                  printed("%02u%%", percent(c.saturation())));
        ASSERT_EQ(Formatter::colorToBrightnessRepresentation(c),
                  printed("%02u%%", percent(c.brightness())));
        const auto cmyk = *c.colorUsingColorSpace(ColorSpace::deviceCMYK);
        const auto cmykPercent = [](double component) {
            // Each CMYK percentage is narrowed to float; %0.0f then rounds halves to even, as the
            // previous test requires of writeWhole.
            return static_cast<double>(static_cast<float>(component * 100.0));
        };
        ASSERT_EQ(Formatter::colorToCMYKRepresentationSimple(c),
                  printed("%0.0f%%, %0.0f%%, %0.0f%%, %0.0f%%", cmykPercent(cmyk.cyanComponent()),
                          cmykPercent(cmyk.magentaComponent()), cmykPercent(cmyk.yellowComponent()),
                          cmykPercent(cmyk.blackComponent())));
    }
}

} // namespace
} // namespace tw
