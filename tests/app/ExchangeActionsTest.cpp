// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/AppSettingKeys.h"
#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "library/Records.h"
#include "support/LibraryFixtures.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace fs = std::filesystem;
using library::keys::kColors;

class ExchangeActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library has one palette, so the tests below can count palettes from 1.
        writeArchive(h.storage().localLibraryFile(), library::keys::kPalettes, sampleLibrary(1, 0));
        h.launchAgain();
    }
    // Writes text into the harness's folder and returns the path, which the tests give as the
    // answer to a panel.
    fs::path writeText(const char* name, const std::string& text) {
        const auto path = h.folder.path() / name;
        std::ofstream(path) << text;
        return path;
    }
    // One entry in the selected palette, titled "Web".
    library::RecordRef addEntry(const ColorValue& color, bool asScheme, SchemeKind kind) {
        const auto palette = h.app->selectedPalette();
        // The palette's title becomes the default name in the save panel.
        palette->set(library::keys::kTitle, "Web");
        // A fixed date and a new ID make the entry. The asScheme flag decides whether the exports
        // label its scheme blocks.
        auto entry = library::newColorEntry(library::currentColorStateOf(color, kind),
                                            library::Date{1.0}, library::newUniqueID());
        entry->set(library::keys::kSaveAsScheme, library::Boolean{asScheme});
        entry->set(library::keys::kTitle, "Sky");
        palette->listOf(kColors)->append(entry);
        return entry;
    }
    // Turns the file's bytes into a string so it can be searched for text.
    std::string fileText(const fs::path& path) {
        const auto bytes = fileBytes(path);
        return {bytes.begin(), bytes.end()};
    }
    AppHarness h;
};

TEST_F(ExchangeActionsTest, XMLImportAddsANamedPaletteSavesItAndOpensItsSheet) {
    const auto file = writeText("Autumn Leaves.xml", R"(<?xml version="1.0"?>
<colors><color><component>1</component><component>0.502</component><component>0</component></color>
<color><component>0.2</component><component>0.4</component><component>0.6</component>
<component>0.9</component></color></colors>)");
    // The library bytes from before the import are compared at the end, which proves the import
    // was saved.
    const auto before = fileBytes(h.storage().localLibraryFile());
    h.fakes.core.panels.answers = {file.string()};

    h.app->importXML();

    // The file name without ".xml" becomes the palette title. The new palette is appended at index
    // 1 and selected.
    EXPECT_EQ(h.fakes.core.panels.openRequests.back().title, "Import ColorSchemer Studio XML");
    ASSERT_EQ(h.app->palettes()->size(), 2u);
    EXPECT_EQ(h.app->paletteSelection(), 1u);
    const auto palette = h.app->selectedPalette();
    EXPECT_EQ(palette->textOf("title"), "Autumn Leaves");
    EXPECT_EQ(palette->textOf("description"), "ColorSchemer Studio Palette");
    const auto entries = palette->listOf(kColors);
    ASSERT_EQ(entries->size(), 2u);
    const auto first = entries->items()[0].record();
    // The components 1, 0.502 and 0 give 255, 128 and 0, because 0.502 × 255 = 128.01, which
    // rounds to 128.
    EXPECT_EQ(first->textOf("hex"), "#ff8000");
    EXPECT_EQ(first->find(library::keys::kSchemeKind)->integer(), 1);
    EXPECT_EQ(first->textOf("brightness"), "100%");
    EXPECT_EQ(first->textOf("alpha"), "1.000");
    EXPECT_TRUE(h.app->isEditAction());
    EXPECT_EQ(h.app->openSheet(), app::Sheet::palette);
    EXPECT_EQ(h.fakes.core.settings.textValue(app::settings::kXmlImportTitle), "");
    // Saved as added, before the sheet answers: Cancel only ends the editing and keeps it.
    const auto saved =
        library::readListFromArchiveFile(h.storage().localLibraryFile(), library::keys::kPalettes)
            .value();
    ASSERT_EQ(saved->size(), 2u);
    EXPECT_EQ(saved->items()[1].record()->textOf("title"), "Autumn Leaves");

    // Cancelling after the import only ends the editing. The palette stays both in memory and on
    // disk.
    h.app->cancelAddPalette();
    EXPECT_EQ(h.app->palettes()->size(), 2u);
    EXPECT_EQ(
        library::readListFromArchiveFile(h.storage().localLibraryFile(), library::keys::kPalettes)
            .value()
            ->size(),
        2u);
    EXPECT_NE(fileBytes(h.storage().localLibraryFile()), before);
}

TEST_F(ExchangeActionsTest, XMLThatAddsNoPalette) {
    struct Case {
        const char* text;
        bool alert;
        bool parseError;
    };
    // Not XML: the parser's alert and log line. No colors: nothing at all. A color with too few
    // components: the user is told why nothing came in.
    for (const Case c :
         {Case{"this is not < xml", true, true}, Case{"<colors></colors>", false, false},
          Case{"<c><color><component>1</component></color></c>", true, false}}) {
        // Alerts are counted from the number before each case, and the log is cleared for each
        // case, so every case is judged on its own.
        const auto alerts = h.fakes.core.alerts.shown.size();
        h.fakes.core.log.lines.clear();
        h.fakes.core.panels.answers = {writeText("in.xml", c.text).string()};
        h.app->importXML();
        EXPECT_EQ(h.app->palettes()->size(), 1u) << c.text;
        EXPECT_EQ(h.fakes.core.alerts.shown.size(), alerts + (c.alert ? 1 : 0)) << c.text;
        EXPECT_EQ(h.fakes.core.log.contains("XMLParser error: "), c.parseError) << c.text;
    }
    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "Error!");
}

TEST_F(ExchangeActionsTest, SwatchFileOfOnePlainRedEntry) {
    addEntry(ColorValue::colorWithCalibratedRed(1, 0, 0, 1), false, SchemeKind::variation);
    const auto target = h.folder.path() / "Web.ase";
    // The save panel is answered with a path inside the temporary folder.
    h.fakes.core.panels.answers = {target.string()};

    h.app->exportASE();

    const auto& request = h.fakes.core.panels.saveRequests.back();
    EXPECT_EQ(request.title, "Export Adobe Swatch Exchange File");
    EXPECT_EQ(request.defaultName, "Web");
    // The expected bytes are built in three parts: a fixed block, then the label "R=255 G=0 B=0"
    // with a zero byte before each character, then a fixed tail. The whole file must match byte
    // for byte.
    std::vector<std::uint8_t> expected = {0x41, 0x53, 0x45, 0x46, 0, 1,    0, 0, 0, 0,    0, 2,
                                          0xC0, 0x01, 0,    0,    0, 0x0A, 0, 4, 0, 'W',  0, 'e',
                                          0,    'b',  0,    0,    0, 1,    0, 0, 0, 0x30, 0, 0x0E};
    for (char c : std::string("R=255 G=0 B=0")) {
        expected.push_back(0);
        expected.push_back(static_cast<std::uint8_t>(c));
    }
    for (std::uint8_t b :
         {0, 0, 0x52, 0x47, 0x42, 0x20, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) {
        expected.push_back(b);
    }
    EXPECT_EQ(fileBytes(target), expected);
}

TEST_F(ExchangeActionsTest, HTMLPageLabelsSchemeBlocks) {
    // The entry is saved as a complementary scheme, so the page shows the entry's title once for
    // the main block and once for the complementary block.
    addEntry(ColorValue::colorWithCalibratedRed(1, 0, 0, 1), true, SchemeKind::complementary);
    const auto target = h.folder.path() / "Web.html";
    h.fakes.core.panels.answers = {target.string()};

    h.app->exportHTML();

    const std::string page = fileText(target);
    EXPECT_EQ(h.fakes.core.panels.saveRequests.back().title, "Export HTML");
    EXPECT_NE(page.find("<strong>Web</strong>"), std::string::npos);
    EXPECT_NE(page.find("Sky (Main)"), std::string::npos);
    EXPECT_NE(page.find("Sky (Complementary)"), std::string::npos);
}

TEST_F(ExchangeActionsTest, PDFExportShowsThePageFirstAndReportsAFailedPrint) {
    addEntry(ColorValue::colorWithCalibratedRed(0, 0, 1, 1), false, SchemeKind::variation);
    // No panel answer is given, so the export is cancelled. The page is still loaded into the web
    // view first and matches htmlString.
    h.app->exportPDF(); // cancelled
    ASSERT_EQ(h.fakes.webView.pages.size(), 1u);
    EXPECT_EQ(h.fakes.webView.pages[0], h.app->htmlString());
    EXPECT_TRUE(h.fakes.pdf.exports.empty());

    // The fake print fails, so the export is attempted once and the failure is reported with an
    // alert.
    h.fakes.pdf.succeed = false;
    h.fakes.core.panels.answers = {(h.folder.path() / "Web.pdf").string()};
    h.app->exportPDF();
    ASSERT_EQ(h.fakes.pdf.exports.size(), 1u);
    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "Ooops!");
}

TEST_F(ExchangeActionsTest, ExportsNeedASelectedPalette) {
    // With no palette selected, none of the three exports opens a save panel.
    h.app->selectPalette(std::nullopt);
    h.app->exportASE();
    h.app->exportHTML();
    h.app->exportPDF();
    EXPECT_TRUE(h.fakes.core.panels.saveRequests.empty());
}

} // namespace
} // namespace tw::testsupport
