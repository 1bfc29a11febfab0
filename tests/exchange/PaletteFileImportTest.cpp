// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/PaletteFileImport.h"

#include "SwatchFileBuilder.h"
#include "exchange/PaletteExport.h"
#include "exchange/SRGBBytes.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tw {
namespace {

namespace fs = std::filesystem;
namespace keys = library::keys;

// The kind is chosen from the bytes alone. A BOM and CRLF still mean GIMP, and leading whitespace
// before the XML declaration is allowed. A Photoshop header with version 1 and zero colors is
// accepted, but one claiming 5 colors with no bytes after it is unknown, as is empty input.
TEST(PaletteFileImport, KindComesFromTheContent) {
    const std::pair<std::string, PaletteFileKind> cases[] = {
        {"GIMP Palette\n", PaletteFileKind::gimpPalette},
        {"\xEF\xBB\xBFGIMP Palette\r\n", PaletteFileKind::gimpPalette},
        {testsupport::ASEBuilder().groupStart(u"G").bytes(), PaletteFileKind::swatchExchange},
        {std::string("\x00\x01\x00\x00", 4), PaletteFileKind::photoshopSwatches},
        {"bplist00....", PaletteFileKind::keyedArchive},
        {"  <?xml version=\"1.0\"?><colors/>", PaletteFileKind::colorSchemerXML},
        {"JASC-PAL\n", PaletteFileKind::unknown},
        {std::string("\x00\x01\x00\x05", 4), PaletteFileKind::unknown}, // 5 colors in 0 bytes
        {"", PaletteFileKind::unknown},
    };
    for (const auto& [bytes, kind] : cases) {
        EXPECT_EQ(paletteFileKindOf(bytes), kind) << bytes;
    }
    // The reader refuses the JASC header, and also a bare colors element that lacks the XML
    // declaration the detection case above had.
    EXPECT_THROW(readForeignPalettes("JASC-PAL\n", "x"), PaletteFileError);
    EXPECT_THROW(readForeignPalettes("<colors/>", "x"), PaletteFileError);
}

TEST(PaletteFileImport, RecordsHoldTitlesColorsAndTheShownTexts) {
    const auto palettes = readForeignPalettes("GIMP Palette\nName: Brand\n255 128 0 Orange\n"
                                              "0 0 0\n",
                                              "file");
    // next counts the ID requests, so the checks below show their order: the palette takes ID-0
    // before its first entry takes ID-1.
    int next = 0;
    // The second argument becomes the record's description, as the kDescription check shows.
    const auto record = paletteRecordOf(palettes.at(0), "GIMP Palette", library::Date{5.0},
                                        [&] { return "ID-" + std::to_string(next++); });
    EXPECT_EQ(record->textOf(keys::kTitle), "Brand");
    EXPECT_EQ(record->textOf(keys::kDescription), "GIMP Palette");
    EXPECT_EQ(record->textOf(keys::kUniqueID), "ID-0");
    const auto entries = record->listOf(keys::kColors);
    ASSERT_EQ(entries->size(), 2u);
    const auto orange = entries->items()[0].record();
    EXPECT_EQ(orange->textOf(keys::kTitle), "Orange");
    EXPECT_EQ(orange->textOf(keys::kUniqueID), "ID-1");
    // The row 255 128 0 gives ff, 80 and 00 in lowercase hex.
    EXPECT_EQ(orange->textOf("hex"), "#ff8000");
    EXPECT_FALSE(orange->textOf("colorAsText").empty());
    EXPECT_FALSE(orange->textOf("hex5").empty());
    EXPECT_EQ(orange->find(keys::kSaveAsScheme)->boolean(), false);
    // The unnamed row 0 0 0 keeps an empty title rather than a made-up one.
    EXPECT_EQ(entries->items()[1].record()->textOf(keys::kTitle), "");

    // Export names: the title, else the color name.
    const auto named = namedColorsOfPalette(*record);
    ASSERT_EQ(named.colors.size(), 2u);
    EXPECT_EQ(named.colors[0].name, "Orange");
    // The second entry has no title, so export falls back to its colorAsText.
    EXPECT_EQ(named.colors[1].name, entries->items()[1].record()->textOf("colorAsText"));
    // The CSS variable is named from the title in lower case, so Orange becomes --orange.
    EXPECT_EQ(cssOfPalette(*record).find("--orange: #ff8000;") != std::string::npos, true);
}

// Reads in binary mode, so CRLF line ends and non-UTF-8 bytes reach the parser unchanged.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The palettes GIMP and Inkscape install, read from the system's folders.
std::vector<fs::path> installedPalettes() {
    std::vector<fs::path> files;
    for (const char* folder : {"/usr/share/gimp/2.0/palettes", "/usr/share/gimp/3.0/palettes",
                               "/usr/share/inkscape/palettes"}) {
        // With the error_code overload, a missing folder yields an empty iteration instead of
        // throwing, so having only some of the folders still works.
        std::error_code error;
        for (const auto& item : fs::directory_iterator(folder, error)) {
            if (item.path().extension() == ".gpl") {
                files.push_back(item.path());
            }
        }
    }
    // Sorting keeps the test order and traces independent of the order in which directories are
    // listed.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PaletteFileImport, PalettesOfGimpAndInkscapeImportAndSurviveARoundTrip) {
    const auto files = installedPalettes();
    if (files.empty()) {
        GTEST_SKIP() << "no GIMP or Inkscape palettes installed (/usr/share/gimp/2.0/palettes, "
                        "/usr/share/inkscape/palettes); scripts/setup.sh installs gimp-data";
    }
    std::size_t colors = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const std::string bytes = fileText(file);
        ASSERT_EQ(paletteFileKindOf(bytes), PaletteFileKind::gimpPalette);
        std::vector<ImportedPalette> palettes;
        // The file's stem is the fallback name for palettes that have no Name: line.
        ASSERT_NO_THROW(palettes = readForeignPalettes(bytes, file.stem().string()));
        ASSERT_EQ(palettes.size(), 1u);
        const auto& original = palettes[0];
        EXPECT_FALSE(original.name.empty());
        EXPECT_FALSE(original.colors.empty());
        colors += original.colors.size();

        // Real unique IDs are fine here because the round trip never compares them.
        const auto record =
            paletteRecordOf(original, "GIMP Palette", library::Date{1.0}, library::newUniqueID);
        // Goes record to GIMP text to palette again, so both the record builder and the writer are
        // covered.
        const auto back = readForeignPalettes(gimpPaletteOfPalette(*record), "x").at(0);
        EXPECT_EQ(back.name, original.name);
        ASSERT_EQ(back.colors.size(), original.colors.size());
        for (std::size_t i = 0; i < back.colors.size(); ++i) {
            EXPECT_EQ(srgbBytesOf(back.colors[i].color), srgbBytesOf(original.colors[i].color));
            // Unnamed colors are skipped because export can put colorAsText in place of an empty
            // title, as the previous test shows.
            if (!original.colors[i].name.empty()) {
                EXPECT_EQ(back.colors[i].name, original.colors[i].name);
            }
        }
    }
    // Prints in the style of gtest's own output so the totals show up in the test log.
    std::cout << "[          ] " << files.size() << " installed palettes, " << colors
              << " colors\n";
}

} // namespace
} // namespace tw
