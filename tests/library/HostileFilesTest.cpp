// SPDX-License-Identifier: GPL-3.0-or-later
// Library files made to harm: each is either refused with a reason or read safely, and what is
// read cannot reach further than its texts (no style, no markup, no network, no broken output).

#include "cli/JsonTextWriter.h"
#include "cli/LibraryJson.h"
#include "exchange/PaletteExport.h"
#include "library/ArchiveFiles.h"
#include "library/KeyedArchive.h"
#include "library/RecordKeys.h"
#include "library/Records.h"
#include "support/LibraryFixtures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace tw;
using namespace tw::library;

namespace {

RecordRef libraryWithEntry(const std::function<void(Record&)>& change) {
    auto palette = newPaletteRecord(Date{0}, newUniqueID());
    auto entry = newColorEntry(
        currentColorStateOf(ColorValue::colorWithCalibratedRed(1, 0, 0, 1), kDefaultSchemeKind),
        Date{0}, newUniqueID());
    change(*entry);
    palette->listOf(keys::kColors)->append(entry);
    auto root = makeRecord();
    root->set(keys::kPalettes, std::make_shared<List>(std::vector<Value>{Value(palette)}));
    return root;
}

const Record& firstEntry(const Record& root) {
    return *root.listOf(keys::kPalettes)
                ->items()[0]
                .record()
                ->listOf(keys::kColors)
                ->items()[0]
                .record();
}

// Replaces the single-byte text `marker` in an archive by the same text with its last byte
// set to `byte`: a string typed ASCII that holds a byte our writer never puts there.
std::vector<std::uint8_t> withLastByteOfText(std::vector<std::uint8_t> bytes,
                                             const std::string& marker, std::uint8_t byte) {
    std::vector<std::uint8_t> pattern{static_cast<std::uint8_t>(0x50 | marker.size())};
    pattern.insert(pattern.end(), marker.begin(), marker.end());
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    if (at != bytes.end()) {
        *(at + static_cast<std::ptrdiff_t>(pattern.size()) - 1) = byte;
    }
    return bytes;
}

TEST(HostileLibraryFiles, AreReadSafely) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::function<void(const Record& root)> check;
    };
    std::vector<Case> cases;

    // A stored hex text that would add a background image fetched from the network.
    cases.push_back(
        {"CSS in hex", encodeKeyedArchive(*libraryWithEntry([](Record& entry) {
             entry.set("hex", "#f00;background-image:url(http://127.0.0.1:9/leak)");
             entry.set("hex1", "red\" onload=\"x");
         })),
         [](const Record& root) {
             const auto page =
                 htmlString(pagePaletteOf(*root.listOf(keys::kPalettes)->items()[0].record()),
                            defaultExportPageSkeleton());
             // The text is shown as text; no style holds anything but a color from components.
             EXPECT_NE(page.find("HEX: #f00;background-image:url(http://127.0.0.1:9/leak)"),
                       std::string::npos);
             EXPECT_NE(page.find("style=\"background-color:#ff0000;\""), std::string::npos);
             for (std::size_t at = 0; (at = page.find("style=\"", at)) != std::string::npos; ++at) {
                 const auto end = page.find('"', at + 7);
                 const auto style = page.substr(at + 7, end - at - 7);
                 EXPECT_EQ(style.find("url"), std::string::npos) << style;
                 EXPECT_EQ(style.size(), std::string("background-color:#ff0000;").size()) << style;
             }
         }});

    // A title stored as an ASCII-typed string with a byte above 0x7F: read as Latin-1.
    cases.push_back({"Latin-1 string",
                     withLastByteOfText(encodeKeyedArchive(*libraryWithEntry([](Record& entry) {
                                            entry.set(keys::kTitle, "Caf_");
                                        })),
                                        "Caf_", 0xE9),
                     [](const Record& root) {
                         EXPECT_EQ(firstEntry(root).textOf(keys::kTitle), "Caf\xC3\xA9");
                         const auto json = cli::libraryFileToJson(root).dump();
                         EXPECT_NE(json.find("Caf\xC3\xA9"), std::string::npos);
                     }});

    // Times that are no dates print as null, never as made-up text.
    cases.push_back(
        {"NaN and endless dates", encodeKeyedArchive(*libraryWithEntry([](Record& entry) {
             entry.set(keys::kDate, Date{std::numeric_limits<double>::quiet_NaN()});
             entry.set("later", Date{1e300});
         })),
         [](const Record& root) {
             const auto json = cli::libraryFileToJson(root);
             const auto& entry = json["value"][0]["colors"][0];
             EXPECT_TRUE(entry["date"]["date"].is_null()) << entry["date"];
             EXPECT_TRUE(entry["date"]["time"].is_null()) << entry["date"];
             EXPECT_TRUE(entry["later"]["date"].is_null()) << entry["later"];
             EXPECT_EQ(entry["later"]["time"], 1e300);
             const auto back = cli::libraryFileFromJson(json);
             EXPECT_TRUE(std::isnan(
                 firstEntry(*back).find(keys::kDate)->date()->secondsSinceReferenceDate));
         }});

    // Dates of the first years keep four digits.
    cases.push_back({"year 1", encodeKeyedArchive(*libraryWithEntry([](Record& entry) {
                         entry.set(keys::kDate, Date{-63113904000.0}); // 0001-01-01
                         entry.set("later", Date{-60589296000.5});     // just before 0081
                     })),
                     [](const Record& root) {
                         const auto json = cli::libraryFileToJson(root);
                         const auto& entry = json["value"][0]["colors"][0];
                         EXPECT_EQ(entry["date"]["date"], "0001-01-01T00:00:00Z");
                         EXPECT_EQ(entry["later"]["date"], "0080-12-31T23:59:59.5Z");
                     }});

    // A small file whose one long title is shared by a thousand palettes: printed for each of
    // them, and handed out as it is made, in pieces far smaller than the title.
    {
        Record bomb;
        bomb.set(keys::kPalettes, testsupport::palettesSharingOneTitle(1000, 1 << 20, "\xC3\xA9"));
        cases.push_back({"shared long title", encodeKeyedArchive(bomb), [](const Record& root) {
                             std::size_t total = 0;
                             std::size_t largest = 0;
                             cli::JsonTextWriter out([&](std::string_view piece) {
                                 total += piece.size();
                                 largest = std::max(largest, piece.size());
                             });
                             cli::writeLibraryFileJson(root, out);
                             EXPECT_GT(total, std::size_t{1000} << 20);
                             EXPECT_LE(largest, std::size_t{128} << 10);
                         }});
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordRef root;
        ASSERT_NO_THROW(root = decodeKeyedArchive(c.bytes.data(), c.bytes.size()));
        c.check(*root);
    }
}

// A library whose palette list holds something that is no palette is one the application sets
// aside; the same rule answers tintwell-cli's check.
TEST(HostileLibraryFiles, ListsOfNoRecordsAreNotLibraries) {
    const struct {
        const char* name;
        std::vector<Value> items;
        bool usable;
    } cases[] = {
        {"empty", {}, true},
        {"palettes", {Value(newPaletteRecord(Date{0}, "A"))}, true},
        {"a text", {Value(newPaletteRecord(Date{0}, "A")), Value("palette")}, false},
        {"a list", {Value(makeList())}, false},
    };
    for (const auto& c : cases) {
        const Value list(std::make_shared<List>(c.items));
        EXPECT_EQ(recordListProblem(&list, keys::kPalettes).has_value(), !c.usable) << c.name;
    }
    const Value text("palettes");
    EXPECT_TRUE(recordListProblem(&text, keys::kPalettes));
    EXPECT_TRUE(recordListProblem(nullptr, keys::kPalettes));
}

} // namespace
