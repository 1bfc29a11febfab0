// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ColorSchemerEntryStream.h"

#include "library/KeyedArchive.h"
#include "library/RecordKeys.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <thread>

namespace tw {
namespace {

namespace keys = library::keys;

std::function<std::string()> countingIDs(int first) {
    return [next = first]() mutable { return "ID-" + std::to_string(next++); };
}

// Colors of every kind an import meets: black, white, greys, primaries, values outside 0 to 1
// (the reader takes any number), repeats, and many ordinary ones, more than the stream makes
// ahead at once.
std::vector<std::array<float, 3>> importedColors() {
    std::vector<std::array<float, 3>> colors{
        {0, 0, 0},         {1, 1, 1},          {0.5f, 0.5f, 0.5f}, {1, 0, 0},
        {0, 1, 0},         {0, 0, 1},          {1, 0, 0},          {-0.5f, 2, 0.25f},
        {0.001f, 0, 0.3f}, {0.2f, 0.6f, 0.3f}, {0.5f, 0.5f, 0.5f}};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> component(0.0f, 1.0f);
    while (colors.size() < 1700) {
        colors.push_back({component(random), component(random), component(random)});
    }
    return colors;
}

using MadeEntries = std::function<std::optional<library::FlatRecord>(std::size_t)>;

// The library of one imported palette: the entries it holds, then those of made, made while
// it is written.
std::vector<std::uint8_t> libraryBytes(const library::RecordRef& palette,
                                       const MadeEntries& made = {}, std::size_t expected = 0) {
    const auto palettes = library::makeList();
    palettes->append(palette);
    library::Record root;
    root.set(keys::kPalettes, palettes);
    std::vector<library::ItemsMadeWhileWriting> madeWhileWriting;
    if (made) {
        madeWhileWriting.push_back({palette->listOf(keys::kColors).get(), expected, made});
    }
    std::vector<std::uint8_t> bytes;
    library::encodeKeyedArchive(
        root,
        [&bytes](const std::uint8_t* piece, std::size_t size) {
            bytes.insert(bytes.end(), piece, piece + size);
        },
        madeWhileWriting);
    return bytes;
}

// Entries made flat on the stream's thread are written byte for byte as the records the
// maker makes of the same colors, held by the palette: the same objects, shared the same way,
// in the same order.
TEST(ColorSchemerEntryStream, FlatEntriesAreWrittenAsTheirRecords) {
    const library::Date now{1000.5};
    const auto colors = importedColors();
    const auto shell = [&] { return colorSchemerPaletteShell("Spring", now, countingIDs(0)); };

    ColorSchemerEntryMaker maker(now, countingIDs(1));
    const auto holding = shell();
    for (const auto& rgb : colors) {
        holding->listOf(keys::kColors)->append(maker.entryOf(rgb));
    }
    const auto fromRecords = libraryBytes(holding);

    ColorSchemerEntryStream stream(colors, now, countingIDs(1));
    const auto fromDrafts = libraryBytes(
        shell(), [&](std::size_t i) { return stream.entry(i); }, colors.size());

    ASSERT_EQ(fromDrafts.size(), fromRecords.size());
    EXPECT_TRUE(fromDrafts == fromRecords);

    const auto entries = library::decodeKeyedArchive(fromDrafts)
                             ->listOf(keys::kPalettes)
                             ->items()[0]
                             .record()
                             ->listOf(keys::kColors);
    ASSERT_EQ(entries->size(), colors.size());
    const auto red = entries->items()[3].record();
    EXPECT_EQ(red->textOf(keys::kUniqueID), "ID-4");
    EXPECT_EQ(red->textOf("hex"), "#ff0000");
    EXPECT_EQ(red->textOf("cmyk"), "0%, 100%, 100%, 0%");
    EXPECT_EQ(red->textOf(keys::kTitle), "");
}

std::string documentOf(const std::vector<std::array<float, 3>>& colors) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<palette>\n";
    for (const auto& rgb : colors) {
        xml += "<color>";
        for (const float c : rgb) {
            xml += "<component>" + std::to_string(c) + "</component>";
        }
        xml += "</color>\n";
    }
    return xml + "</palette>\n";
}

// Entries whose document is read on the stream's thread are those of its colors read first.
TEST(ColorSchemerEntryStream, ADocumentReadAsItsEntriesAreMade) {
    const library::Date now{1000.5};
    const std::string xml = documentOf(importedColors());
    const auto read = readColorSchemerXML(xml);
    ASSERT_EQ(read.status, ColorSchemerDocument::Status::ok);
    const auto shell = [&] { return colorSchemerPaletteShell("Spring", now, countingIDs(0)); };

    ColorSchemerEntryStream fromColors(read.colors, now, countingIDs(1));
    const auto expected = libraryBytes(
        shell(), [&](std::size_t i) { return fromColors.entry(i); }, fromColors.size());
    ColorSchemerEntryStream fromDocument(xml, now, countingIDs(1));
    EXPECT_GE(fromDocument.size(), read.colors.size() / 2); // an estimate, before the end
    const auto bytes = libraryBytes(
        shell(), [&](std::size_t i) { return fromDocument.entry(i); }, fromDocument.size());
    EXPECT_TRUE(bytes == expected);
    EXPECT_EQ(fromDocument.size(), read.colors.size());
}

// A faulty document is found while its entries are asked for, however many came before the
// fault, with what reading it whole would say (a parse error counts before a color that has
// too few components).
TEST(ColorSchemerEntryStream, AFaultyDocumentIsRaisedAsReadingItWholeWouldSay) {
    const std::string many = documentOf(std::vector<std::array<float, 3>>(3000, {0.5f, 1, 0}));
    const std::string body = many.substr(0, many.rfind("</palette>"));
    const std::string documents[] = {
        "not xml",
        "<palette></palette>",
        body + "<color><component>1</component></color></palette>",
        body + "<broken></palette>",
        "<palette><color><component>1</component></color>" + body.substr(body.find("<color>")) +
            "<broken></palette>",
    };
    for (const auto& xml : documents) {
        const auto whole = readColorSchemerXML(xml);
        ASSERT_NE(whole.status, ColorSchemerDocument::Status::ok);
        ColorSchemerEntryStream stream(xml, library::Date{0}, countingIDs(0));
        std::size_t given = 0;
        try {
            while (stream.entry(given)) {
                ++given;
            }
            ADD_FAILURE() << "no fault raised after " << given << " entries";
        } catch (const ColorSchemerDocumentError& e) {
            EXPECT_EQ(e.document().status, whole.status) << given;
            EXPECT_EQ(e.document().failingColor, whole.failingColor);
            EXPECT_EQ(e.document().errorDescription, whole.errorDescription);
        }
    }
}

TEST(ColorSchemerEntryStream, AFailureWhileMakingIsRaisedForThatEntry) {
    std::vector<std::array<float, 3>> colors(2000, {0.1f, 0.2f, 0.3f});
    int made = 0;
    ColorSchemerEntryStream stream(colors, library::Date{0}, [&made]() -> std::string {
        if (made == 1500) {
            throw std::runtime_error("no identifier");
        }
        return "ID-" + std::to_string(made++);
    });
    for (std::size_t i = 0; i < 1500; ++i) {
        ASSERT_EQ(stream.entry(i)->count, 43u) << i;
    }
    EXPECT_THROW((void)stream.entry(1500), std::runtime_error);
}

std::string uniqueIDOf(const library::FlatRecord& entry) {
    for (std::size_t i = 0; i < entry.count; ++i) {
        if (entry.keys[i] == keys::kUniqueID) {
            return std::string(entry.values[i].ownText()->text);
        }
    }
    return {};
}

// The writer looks at an entry's texts while it still writes the one before: both stay as
// they were made however far ahead the making runs.
TEST(ColorSchemerEntryStream, AnEntryStaysValidUntilTheOneAfterTheNextIsAskedFor) {
    const std::vector<std::array<float, 3>> colors(3000, {0.1f, 0.7f, 0.4f});
    ColorSchemerEntryStream stream(colors, library::Date{0}, countingIDs(0));
    library::FlatRecord previous = *stream.entry(0);
    for (std::size_t i = 1; i < colors.size(); ++i) {
        const library::FlatRecord current = *stream.entry(i);
        if (i % 640 == 0) {
            // Time for the making to run as far ahead as it may.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        ASSERT_EQ(uniqueIDOf(previous), "ID-" + std::to_string(i - 1));
        ASSERT_EQ(uniqueIDOf(current), "ID-" + std::to_string(i));
        previous = current;
    }
}

// Entries are asked for in order; a writer that gives up early leaves no thread behind (the
// stream's end waits for it, and would hang here if it could not stop it).
TEST(ColorSchemerEntryStream, EntriesInOrderAndAnEarlyEnd) {
    const std::vector<std::array<float, 3>> colors(5000, {0.5f, 0.25f, 0.75f});
    {
        ColorSchemerEntryStream stream(colors, library::Date{0}, countingIDs(0));
        EXPECT_THROW((void)stream.entry(1), std::logic_error);
        EXPECT_EQ(stream.entry(0)->count, 43u);
        EXPECT_THROW((void)stream.entry(0), std::logic_error);
        EXPECT_EQ(stream.entry(1)->count, 43u);
    }
    ColorSchemerEntryStream untouched(colors, library::Date{0}, countingIDs(0));
    EXPECT_EQ(untouched.size(), colors.size());

    // No colors: no entries (not a document to read).
    ColorSchemerEntryStream none(std::vector<std::array<float, 3>>{}, library::Date{0},
                                 countingIDs(0));
    EXPECT_EQ(none.entry(0), std::nullopt);
    EXPECT_EQ(none.size(), 0u);
}

} // namespace
} // namespace tw
