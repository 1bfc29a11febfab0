// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/Records.h"

#include "colormodel/Formatter.h"
#include "library/KeyedArchive.h"
#include "library/LibrarySearch.h"
#include "library/RowMoves.h"
#include "support/LibraryFixtures.h"

#include <gtest/gtest.h>
#include <regex>

using namespace tw;
using namespace tw::library;

namespace {

// Record of palette i; there is no bounds check.
RecordRef paletteAt(const ListRef& palettes, std::size_t i) {
    return palettes->items()[i].record();
}

// Record of entry e in palette p's "colors" list.
RecordRef entryAt(const ListRef& palettes, std::size_t p, std::size_t e) {
    return paletteAt(palettes, p)->listOf("colors")->items()[e].record();
}

} // namespace

TEST(NewRecords, ColorEntryIsASnapshotOfTheCurrentState) {
    const auto color = ColorValue::colorWithCalibratedRed(1.0, 0.5, 0.0, 1.0);
    // The scheme colors and information text checked below come from this state.
    const auto state = currentColorStateOf(color, SchemeKind::variation);
    const auto entry = newColorEntry(state, Date{42.5}, "ID-1");

    // A new entry is not saved as a scheme, has tag 0 and starts disabled.
    EXPECT_EQ(entry->find("saveAsScheme")->get<Boolean>()->value, false);
    EXPECT_EQ(entry->find("saveSchemeTag")->get<Integer>()->value, 0);
    EXPECT_EQ(entry->find("schemeKind")->get<Integer>()->value, 222);
    EXPECT_EQ(entry->find("isEnabled")->get<Boolean>()->value, false);
    EXPECT_EQ(entry->textOf("uniqueID"), "ID-1");
    EXPECT_EQ(entry->find("date")->date()->secondsSinceReferenceDate, 42.5);
    EXPECT_EQ(entry->find("mainColor")->color()->color, color);
    // Each of the five scheme colors is stored as a color, a simple RGB text, a hex text and a
    // display name, with keys numbered from 1: i of 0 gives "color1".
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        const ColorValue& scheme = state.schemeColors[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry->find("color" + n)->color()->color, scheme);
        EXPECT_EQ(entry->textOf("rgb" + n), Formatter::colorToSimpleRGBRepresentation(scheme));
        EXPECT_EQ(entry->textOf("hex" + n), Formatter::colorToHEXRepresentation(scheme));
        EXPECT_EQ(entry->textOf("colorAsText" + n), displayNameOf(scheme));
    }
    EXPECT_EQ(entry->textOf("hex"), state.information.hex);
    EXPECT_EQ(entry->textOf("colorAsText"), state.information.colorAsText);
    // The text fields exist but are empty.
    for (const char* key : {"title", "description", "tags", "misc1", "misc5"}) {
        ASSERT_TRUE(entry->find(key)) << key;
        EXPECT_EQ(entry->textOf(key), "") << key;
    }
    // The palette identifier is added only when search stamps the entry.
    EXPECT_FALSE(entry->contains("paletteID"));
}

TEST(NewRecords, PaletteAndHistoryForms) {
    const auto palette = newPaletteRecord(Date{1.0}, newUniqueID());
    EXPECT_EQ(palette->listOf("colors")->size(), 0u);
    // A version-4 UUID in upper-case hex: 8-4-4-4-12 digits, version 4, variant 1.
    EXPECT_TRUE(
        std::regex_match(palette->textOf("uniqueID"),
                         std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-"
                                    "[0-9A-F]{12}")))
        << palette->textOf("uniqueID");
    // Two calls give two different identifiers.
    EXPECT_NE(palette->textOf("uniqueID"),
              newPaletteRecord(Date{1.0}, newUniqueID())->textOf("uniqueID"));

    const auto color = ColorValue::colorWithCalibratedWhite(0.5, 1.0);
    const auto history = newHistoryEntry(color, colorInformationOf(color), Date{2.0});
    // History entries lack every palette-entry key, but keep the color information and a disabled
    // flag.
    for (const char* absent : {"uniqueID", "schemeKind", "saveAsScheme", "color1", "rgb1"}) {
        EXPECT_FALSE(history->contains(absent)) << absent;
    }
    EXPECT_TRUE(history->contains("brightness"));
    EXPECT_EQ(history->find("isEnabled")->boolean(), false);
}

TEST(LibrarySearch, StampsEveryEntryInPlaceAndTheStampsAreSaved) {
    const auto palettes = testsupport::sampleLibrary(2, 2);
    // Results are flattened in palette order: 2 palettes of 2 entries give 4, and index 3 is
    // palette 1's entry 1.
    const auto results = stampEntriesForSearch(*palettes);
    ASSERT_EQ(results->size(), 4u);
    // Equal records mean the same object, so stamping changed the library's own entries.
    EXPECT_EQ(results->items()[3].record(), entryAt(palettes, 1, 1)); // the library's own record
    for (std::size_t p = 0; p < 2; ++p) {
        for (std::size_t e = 0; e < 2; ++e) {
            EXPECT_EQ(entryAt(palettes, p, e)->textOf("paletteID"),
                      paletteAt(palettes, p)->textOf("uniqueID"));
            EXPECT_EQ(entryAt(palettes, p, e)->textOf("misc1"),
                      paletteAt(palettes, p)->textOf("title"));
        }
    }
    // Encoding and decoding the library keeps the stamps.
    Record root;
    root.set("palettes", palettes);
    const auto reread = decodeKeyedArchive(encodeKeyedArchive(root))->listOf("palettes");
    EXPECT_TRUE(deepEqual(*reread, *palettes));
    EXPECT_EQ(entryAt(reread, 1, 0)->textOf("misc1"), "Palette 1");

    // An empty library gives no results.
    EXPECT_EQ(stampEntriesForSearch(List())->size(), 0u);
}

TEST(LibrarySearch, GoingToAResultFindsTheFirstMatchingPalette) {
    const auto palettes = testsupport::sampleLibrary(3, 2);
    // A palette file imported twice: palettes 1 and 2 share one identifier.
    paletteAt(palettes, 2)->set("uniqueID", paletteAt(palettes, 1)->textOf("uniqueID"));
    const auto results = stampEntriesForSearch(*palettes);

    // Index 5 is palette 2's entry 1 (3 palettes of 2 entries); its identifier first matches
    // palette 1, where the entry is not found.
    const auto fromThird = results->items()[5].record(); // an entry of palette 2
    const auto location = locateSearchResult(*palettes, *fromThird);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->palette, 1u);
    EXPECT_FALSE(location->entry); // not among palette 1's entries

    // Index 3 is palette 1's entry 1, found in its own palette.
    const auto fromSecond = results->items()[3].record();
    const auto second = locateSearchResult(*palettes, *fromSecond);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->palette, 1u);
    EXPECT_EQ(second->entry, 1u);

    // Results from a deleted palette locate nothing.
    palettes->items().erase(palettes->items().begin()); // palette 0 deleted after the search
    EXPECT_FALSE(locateSearchResult(*palettes, *results->items()[0].record()));
}

TEST(RowMoves, MovesRowsAboveTheDropRow) {
    struct Case {
        IndexSet moved;
        long row;
        std::vector<int> order;
        IndexSet newIndexes;
    };
    // Rows above the drop row shift it up by their count: moving rows 0 and 3 to row 5 lands them
    // at 5 − 2 = 3 and 4.
    const Case cases[] = {
        {{1}, 4, {0, 2, 3, 1, 4}, {3}},       // down: lands at r − b
        {{4}, 1, {0, 4, 1, 2, 3}, {1}},       // up
        {{1}, 3, {0, 2, 1, 3, 4}, {2}},       // below its neighbour: a swap
        {{2}, 2, {0, 1, 2, 3, 4}, {2}},       // above itself
        {{2}, 3, {0, 1, 2, 3, 4}, {2}},       // above the next row
        {{0, 3}, 5, {1, 2, 4, 0, 3}, {3, 4}}, // several, to the end
        {{3}, -2, {3, 0, 1, 2, 4}, {0}},      // a negative row counts as 0
        {{1, 9}, 0, {1, 0, 2, 3, 4}, {0}},    // indexes beyond the table are ignored
        {{}, 2, {0, 1, 2, 3, 4}, {}},
    };
    for (const auto& c : cases) {
        std::vector<Value> rows;
        for (int i = 0; i < 5; ++i) {
            rows.emplace_back(Integer{i});
        }
        // The moved indexes arrive as an encoded index-set archive, as a drag payload would.
        const auto newIndexes = performMoveDrop(rows, encodeIndexSetArchive(c.moved), c.row);
        ASSERT_TRUE(newIndexes);
        EXPECT_EQ(*newIndexes, c.newIndexes) << c.row;
        std::vector<int> order;
        for (const auto& v : rows) {
            order.push_back(static_cast<int>(*v.integer()));
        }
        EXPECT_EQ(order, c.order) << c.row;
    }
}

TEST(RowMoves, UnreadablePayloadLeavesTheRows) {
    std::vector<Value> rows{Value("a"), Value("b")};
    // A payload that cannot be decoded gives no result and leaves the rows in order.
    EXPECT_FALSE(performMoveDrop(rows, {1, 2, 3}, 0));
    EXPECT_EQ(*rows[0].text(), "a");
}
