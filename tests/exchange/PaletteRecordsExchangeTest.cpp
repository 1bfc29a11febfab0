// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ColorSchemerImport.h"
#include "exchange/PaletteExport.h"
#include "library/RecordKeys.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace keys = library::keys;

// Builds a three-color palette from ColorSchemer float triples with a counting ID generator, so
// IDs are fixed: the palette takes ID-0 and its first entry ID-1.
library::RecordRef importedSpring() {
    int next = 0;
    return paletteFromColorSchemerColors({{1, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.2f, 0.6f, 0.3f}},
                                         "Spring", library::Date{1000.5},
                                         [&] { return "ID-" + std::to_string(next++); });
}

TEST(ColorSchemerImport, PaletteAndEntryKeys) {
    const auto palette = importedSpring();
    EXPECT_EQ(palette->textOf(keys::kTitle), "Spring");
    EXPECT_EQ(palette->textOf(keys::kDescription), "ColorSchemer Studio Palette");
    EXPECT_EQ(palette->textOf(keys::kUniqueID), "ID-0");
    // The date is kept exactly as seconds since the reference date.
    EXPECT_EQ(palette->find(keys::kDate)->date()->secondsSinceReferenceDate, 1000.5);
    const auto entries = palette->listOf(keys::kColors);
    ASSERT_EQ(entries->size(), 3u);

    const auto red = entries->items()[0].record();
    EXPECT_EQ(red->textOf(keys::kUniqueID), "ID-1");
    EXPECT_EQ(red->find(keys::kSaveAsScheme)->boolean(), false);
    // Imported entries are stored with kind 1, which the page test shows as the main block only;
    // they are neither schemes nor enabled.
    EXPECT_EQ(red->find(keys::kSchemeKind)->integer(), 1);
    EXPECT_EQ(red->find(keys::kSaveSchemeTag)->integer(), 0);
    EXPECT_EQ(red->find(keys::kIsEnabled)->boolean(), false);
    EXPECT_EQ(red->find(keys::kMainColor)->color()->color,
              ColorValue::colorWithCalibratedRed(1, 0, 0, 1));
    // Red's color1 is its complement, cyan (0, 1, 1).
    EXPECT_EQ(red->find("color1")->color()->color, ColorValue::colorWithCalibratedRed(0, 1, 1, 1));
    // Derived texts: RGB values zero-padded to three digits, hue with a degree sign, alpha to
    // three decimals, CMYK as percentages (red is 0% cyan, 100% magenta, 100% yellow, 0% black).
    // Unused keys exist as empty text.
    const std::pair<const char*, const char*> texts[] = {
        {"rgb", "255, 000, 000"},
        {"hex", "#ff0000"},
        {"hue", "0\u00B0"},
        {"saturation", "100%"},
        {"brightness", "100%"},
        {"alpha", "1.000"},
        {"cmyk", "0%, 100%, 100%, 0%"},
        {"hex1", "#00ffff"},
        {"rgb1", "000, 255, 255"},
        {"title", ""},
        {"description", ""},
        {"tags", ""},
        {"misc5", ""},
    };
    for (const auto& [key, text] : texts) {
        EXPECT_EQ(red->textOf(key), text) << key;
    }
    EXPECT_FALSE(red->textOf("colorAsText").empty());
    EXPECT_FALSE(red->textOf("colorAsText5").empty());

    // A grey base: color2 gains saturation, color5 is clamped to none.
    const auto grey = entries->items()[1].record();
    // The gray base has saturation 0, yet its color2 comes out at 0.25 and its color5 is held at
    // 0.
    EXPECT_NEAR(grey->find("color2")->color()->color.saturation(), 0.25, 1e-12);
    EXPECT_EQ(grey->find("color5")->color()->color.saturation(), 0.0);
    // Saturation text is zero-padded to two digits, so none reads "00%".
    EXPECT_EQ(grey->textOf("saturation"), "00%");
}

TEST(PaletteExport, RecordsBecomeSwatchesAndPageBlocks) {
    const auto palette = importedSpring();
    // Make the second entry a complementary scheme entry.
    const auto second = palette->listOf(keys::kColors)->items()[1].record();
    second->set(keys::kSaveAsScheme, library::Boolean{true});
    // Kind 3 is complementary, which the page test shows with slot 3 only.
    second->set(keys::kSchemeKind, library::Integer{3});
    second->set(keys::kTitle, "Stone");
    // Something that is not an entry in the list is skipped.
    palette->listOf(keys::kColors)->append("stray text");

    const auto swatches = swatchEntriesOfPalette(*palette);
    ASSERT_EQ(swatches.size(), 3u);
    // Three entries rather than four shows the stray text was dropped; the complementary entry
    // expands to its main color plus one scheme color.
    EXPECT_EQ(swatchColorsOfEntries(swatches).size(), 4u); // 1 + 2 + 1

    const auto page = pagePaletteOf(*palette);
    EXPECT_EQ(page.title, "Spring");
    ASSERT_EQ(page.entries.size(), 3u);
    EXPECT_EQ(page.entries[1].title, "Stone");
    EXPECT_TRUE(page.entries[1].saveAsScheme);
    EXPECT_EQ(page.entries[1].schemeKind, SchemeKind::complementary);
    EXPECT_EQ(page.entries[0].main.hex, "#ff0000");
    // Red's first scheme slot carries color1, the cyan complement.
    EXPECT_EQ(page.entries[0].scheme[0].hex, "#00ffff");

    const auto bytes = swatchFileOfPalette(*palette);
    // Byte 11 is the low byte of the big-endian block count in the swatch-exchange header.
    EXPECT_EQ(bytes[11], 5u); // the group and four colors
}

} // namespace
} // namespace tw
