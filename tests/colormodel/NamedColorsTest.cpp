// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/NamedColors.h"

#include "colormodel/DiagnosticLog.h"
#include "support/ReferenceNearestName.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

using namespace NamedColors;

// Collects diagnostic lines for the life of the fixture.
class CapturedLog {
public:
    // Installs a sink that appends each diagnostic line to lines and keeps the sink it replaced,
    // so a test sees only diagnostics raised while this object lives.
    CapturedLog() {
        previous_ = setDiagnosticSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // Puts the earlier sink back; the installed lambda captures this, so leaving it in place would
    // let later diagnostics reach a destroyed object.
    ~CapturedLog() { setDiagnosticSink(previous_); }
    std::vector<std::string> lines;

private:
    // The sink that was in force before construction, restored by the destructor.
    DiagnosticSink previous_;
};

// Checks the dictionary names and their order, one or two distinctive entries from each
// dictionary, and the sizes of two dictionaries.
TEST(NamedColorDictionaries, EightDictionariesWithTheirTellingRows) {
    const std::vector<std::string> expected{"Crayon", "xkcd",   "iOSDictionary", "Base",
                                            "CSS",    "System", "Wikipedia",     "Quorelle"};
    // Compared as a vector, so both the names and their order must match.
    EXPECT_EQ(availableColorDictionaries(), expected);

    struct Row {
        const char* dictionary;
        const char* name;
        const char* value;
    };
    // The expected values keep each dictionary's own spelling (upper or lower case, and a 0x
    // prefix in one), so valueForName returns the stored text rather than a normalised hex.
    const Row rows[] = {
        {"Crayon", "Carnation Pink", "FFA6C9"},
        {"Crayon", "Razzmatazz", "E30B5C"},
        {"xkcd", "Blurple", "5539cc"},
        {"xkcd", "Very Pale Blue", "d6fffe"},
        {"iOSDictionary", "Apple System Blue", "0x007AFF"},
        {"Base", "Gray (W3C)", "808080"},
        {"CSS", "lightseagreen", "20b2aa"},
        {"CSS", "orange red", "ff4500"},
        {"System", "Brown", "996633"},
        {"Wikipedia", "Zomp", "39A78E"},
        {"Quorelle", "navy blue", "1b2183"},
    };
    for (const auto& r : rows) {
        const auto* d = colorDictionaryNamed(r.dictionary);
        // ASSERT ends the loop at the first missing dictionary, so the call below never runs on a
        // null pointer.
        ASSERT_NE(d, nullptr) << r.dictionary;
        const std::string* value = d->valueForName(r.name);
        ASSERT_NE(value, nullptr) << r.name;
        EXPECT_EQ(*value, r.value);
    }
    // Dereferenced without a check; both names were already found in the loop above.
    EXPECT_EQ(colorDictionaryNamed("System")->count(), 14u);
    EXPECT_EQ(colorDictionaryNamed("xkcd")->count(), 900u);
}

TEST(ColorWithName, CaseSensitiveWithDiagnostics) {
    CapturedLog log;
    EXPECT_EQ(colorWithNameInDictionary("Red", "System"), ColorValue::colorWithRGBHex(0xFF0000));
    // A lowercase colour name in an existing dictionary fails without logging, as the next check
    // shows, while an unknown dictionary name, even one that differs only in case, logs an error.
    EXPECT_FALSE(colorWithNameInDictionary("red", "System"));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(colorWithNameInDictionary("Red", "system"));
    EXPECT_FALSE(colorWithNameInDictionary(std::nullopt, "System"));
    EXPECT_FALSE(colorWithName(std::nullopt));
    EXPECT_EQ(colorDictionaryNamed(std::nullopt), nullptr);
    // One line per failing call below the empty-log check, in call order: the "system" lookup, the
    // null colour name with a dictionary, the null name alone, and the null dictionary name.
    const std::vector<std::string> expected{
        "Error: invalid dictionary name", "Error: invalid color or dictionary name",
        "Error: invalid color name", "Error: invalid dictionary name"};
    EXPECT_EQ(log.lines, expected);
    // Without a dictionary the lookup still reaches a name found in the xkcd dictionary.
    EXPECT_EQ(colorWithName("Blurple"), ColorValue::colorWithRGBHex(0x5539CC));
}

TEST(ClosestColorName, ExactMatches) {
    // Several names are accepted where more than one dictionary holds the same value; the test
    // fixes that the result is one of them, not which one.
    const std::pair<std::uint32_t, std::vector<std::string>> cases[] = {
        {0x5539CC, {"Blurple"}},
        {0x1B2183, {"navy blue"}},
        {0xFFA6C9, {"Carnation Pink", "Carnation pink"}},
        {0x000000, {"Black", "black"}},
        {0x20B2AA, {"Light Sea Green", "lightseagreen", "Light sea green"}},
    };
    for (const auto& [hex, acceptable] : cases) {
        const auto name = closestColorName(ColorValue::colorWithRGBHex(hex));
        ASSERT_TRUE(name);
        EXPECT_NE(std::find(acceptable.begin(), acceptable.end(), *name), acceptable.end())
            << std::hex << hex << " gave " << *name;
    }
}

// A reference search, compared over thousands of colours, pins down both the distance used and the
// choice among equally near entries.
TEST(ClosestColorName, MatchesTheLiteralSearchExactly) {
    // The fast search must agree with the slow one, ties included, on many colors: random
    // colors, every dictionary value, and greys (where many entries tie).
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<ColorValue> colors;
    for (int i = 0; i < 3000; ++i) {
        colors.push_back(
            ColorValue::colorWithCalibratedRed(unit(random), unit(random), unit(random), 1));
    }
    // Colors on and beside the bounds of the search's cells (multiples of 1/32), where an
    // entry beyond the cell can still be the nearest.
    std::uniform_int_distribution<int> bound(0, 32);
    // Offsets that land just below, exactly on, just above and well inside a cell bound; for
    // example, 32/32 plus 1e-12 clamps back to 1.0, so the ends of the range are probed too.
    const double beside[] = {-1e-12, 0.0, 1e-12, 0.01};
    for (int i = 0; i < 400; ++i) {
        double c[3];
        for (double& component : c) {
            component = std::clamp(bound(random) / 32.0 + beside[bound(random) % 4], 0.0, 1.0);
        }
        colors.push_back(ColorValue::colorWithCalibratedRed(c[0], c[1], c[2], 1));
    }
    for (int i = 0; i <= 255; ++i) {
        // i * 0x010101 repeats byte i in all three channels (i = 0x80 gives 0x808080); the
        // calibrated white beside it gives a grey built through another constructor.
        colors.push_back(ColorValue::colorWithRGBHex(static_cast<std::uint32_t>(i * 0x010101)));
        colors.push_back(ColorValue::colorWithCalibratedWhite(i / 255.0, 1));
    }
    for (const auto& dictionary : availableColorDictionaries()) {
        for (const auto& entry : colorDictionaryNamed(dictionary)->entries()) {
            // Each entry's own value must find a name at distance zero, where entries with the
            // same value tie; the dereference requires every stored value to parse as hex.
            colors.push_back(*ColorValue::colorWithHexString(entry.value));
        }
    }
    for (const auto& c : colors) {
        // Comparing the optionals checks presence and the exact name, so on a tie the choice must
        // match the reference, not only the distance.
        ASSERT_EQ(closestColorName(c), testing::referenceClosestColorName(c))
            << c.red() << "," << c.green() << "," << c.blue();
    }
}

// The same orange takes the spelling of the matching entry in each dictionary.
TEST(ClosestColorName, PerDictionary) {
    CapturedLog log;
    const auto orange = ColorValue::colorWithRGBHex(0xFFA500);
    EXPECT_EQ(closestColorNameUsingDictionary(orange, "CSS"), "orange");
    EXPECT_EQ(closestColorNameUsingDictionary(orange, "System"), "Orange");
    // A missing dictionary name and an unknown one both give nothing, but they log different
    // messages, in call order.
    EXPECT_FALSE(closestColorNameUsingDictionary(orange, std::nullopt));
    EXPECT_FALSE(closestColorNameUsingDictionary(orange, "Pantone"));
    const std::vector<std::string> expected{"Error: Must suply dictionary name to look up color",
                                            "Error: invalid dictionary name"};
    EXPECT_EQ(log.lines, expected);
}

TEST(ColorNames, SortedXkcdNamesAndSearch) {
    // Called before colorNames, whose result must be non-null on the next lines.
    initializeColorNames();
    const auto* names = colorNames();
    ASSERT_NE(names, nullptr);
    // 900 equals the xkcd count checked above.
    EXPECT_EQ(names->size(), 900u);
    EXPECT_TRUE(std::is_sorted(names->begin(), names->end()));

    // An empty key list filters nothing and returns every name.
    EXPECT_EQ(closeColorNamesMatchingKeys({}).size(), 900u);
    // Keys ignore case and must all be contained; "Highlighter Green" shows that a key may match
    // inside a longer word.
    const auto found = closeColorNamesMatchingKeys({"green", "LIGHT"});
    for (const char* expected : {"Light Green", "Light Olive Green", "Highlighter Green"}) {
        EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end()) << expected;
    }
    // Every result contains "reen", so the "green" key holds for each name returned, whatever its
    // case.
    for (const auto& name : found) {
        EXPECT_NE(name.find("reen"), std::string::npos) << name;
    }
    // One key that matches nothing empties the result, so the keys combine with AND.
    EXPECT_TRUE(closeColorNamesMatchingKeys({"green", "zzz"}).empty());
    // Diacritics and case are ignored in the words too.
    EXPECT_EQ(closeColorNamesMatchingKeys({"BLÚRPLE"}), std::vector<std::string>{"Blurple"});
    // An empty word is contained in nothing.
    EXPECT_TRUE(closeColorNamesMatchingKeys({""}).empty());
}

TEST(CoarseColor, ColorfulnessHueDistanceAndMensColor) {
    // Matches the largest component less the smallest: 0.6 − 0.2 = 0.4.
    EXPECT_FLOAT_EQ(colorfulness(ColorValue::colorWithCalibratedRed(0.6, 0.4, 0.2, 1)), 0.4f);
    // Hues 0.02 and 0.98 give 0.96, the plain difference, not the 0.04 of going round the circle.
    EXPECT_FLOAT_EQ(hueDistanceFrom(ColorValue::colorWithCalibratedHue(0.02, 1, 1, 1),
                                    ColorValue::colorWithCalibratedHue(0.98, 1, 1, 1)),
                    0.96f);

    const auto orange = ColorValue::colorWithCalibratedRed(1, 0.5, 0, 1);
    struct Case {
        ColorValue color;
        ColorValue expected;
        const char* what;
    };
    // A saturated brown maps to orange, while a dull brown (colorfulness 0.4) and a dark grey both
    // map to the grey at one third; a half-intensity purple maps to full magenta.
    const Case cases[] = {
        {orange, orange, "orange"},
        {ColorValue::colorWithCalibratedRed(0.8, 0.4, 0.0, 1), orange, "saturated brown"},
        {ColorValue::colorWithCalibratedRed(0.6, 0.4, 0.2, 1),
         ColorValue::colorWithCalibratedWhite(1.0 / 3.0, 1), "dull brown"},
        {ColorValue::colorWithCalibratedWhite(0.3, 1),
         ColorValue::colorWithCalibratedWhite(1.0 / 3.0, 1), "dark grey"},
        {ColorValue::colorWithCalibratedRed(0.5, 0, 0.5, 1),
         ColorValue::colorWithCalibratedRed(1, 0, 1, 1), "purple loses to magenta"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(closestMensColor(c.color), c.expected) << c.what;
    }
}

} // namespace
} // namespace tw
