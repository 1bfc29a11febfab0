// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/ExternalPaletteFolders.h"
#include "exchange/GimpPalette.h"
#include "exchange/SwatchExchangeReader.h"
#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "library/Records.h"
#include "support/LibraryFixtures.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace fs = std::filesystem;
namespace keys = library::keys;

// Big-endian swatch exchange bytes, laid out by hand.
std::string aseWithTwoGroups() {
    // The length is passed explicitly because the bytes contain NULs. Built from a plain char
    // pointer, the string would stop at the first NUL.
    std::string b = std::string("ASEF\0\1\0\0\0\0\0\4", 12);
    // Each call appends one group block: a fixed 9-byte prefix, the letter cast to a single byte,
    // and two NUL bytes.
    const auto group = [&](char16_t letter) {
        b += std::string("\xC0\x01\0\0\0\x06\0\x02\0", 9) + static_cast<char>(letter) +
             std::string("\0\0", 2);
    };
    // Each call appends the same 30-byte color block, so both groups hold an identical single
    // color.
    const auto red = [&] {
        // name "R", "RGB ", 1 0 0, global
        b += std::string("\0\x01\0\0\0\x18\0\x02\0R\0\0RGB \x3F\x80\0\0\0\0\0\0\0\0\0\0\0\0", 30);
    };
    // Two groups with one color each, which the import tests expect as palettes "A" and "B" with
    // one entry each.
    group(u'A');
    red();
    group(u'B');
    red();
    return b;
}

// Each test starts from a saved library holding one sample palette, so palette counts below start
// at 1.
class PaletteFilesActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeArchive(h.storage().localLibraryFile(), keys::kPalettes, sampleLibrary(1, 1));
        h.launchAgain();
    }
    // The bytes are written in binary mode into the harness folder. The temporary stream is
    // flushed and closed at the end of the statement, before the path is returned.
    fs::path write(const std::string& name, const std::string& bytes) {
        const auto path = h.folder.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Reads the library file back from disk, so the checks cover what was saved and not only the
    // in-memory list.
    std::vector<std::string> savedTitles() {
        const auto saved =
            library::readListFromArchiveFile(h.storage().localLibraryFile(), keys::kPalettes)
                .value();
        std::vector<std::string> titles;
        for (const auto& item : saved->items()) {
            titles.push_back(item.record()->textOf(keys::kTitle));
        }
        return titles;
    }
    std::string text(const fs::path& path) {
        const auto bytes = fileBytes(path);
        return {bytes.begin(), bytes.end()};
    }
    AppHarness h;
};

TEST_F(PaletteFilesActionsTest, ImportPaletteTellsTheKindFromTheContentAndSavesOnce) {
    struct Case {
        const char* fileName;
        std::string bytes;
        std::vector<std::string> titles; // of the palettes added
        std::size_t entriesOfFirst;
    };
    // The cases are a named GIMP palette, an unnamed one titled from its file name, swatch
    // exchange bytes behind a .gpl name, and a binary .aco file titled from its name.
    const Case cases[] = {
        {"Brand.gpl",
         "GIMP Palette\nName: Brand Colors\n255 128 0 Orange\n0 0 0\n",
         {"Brand Colors"},
         2},
        {"Untitled.txt", "GIMP Palette\n1 2 3 One\n", {"Untitled"}, 1},
        {"Groups.gpl", aseWithTwoGroups(), {"A", "B"}, 1}, // the content wins over the extension
        {"Photo.aco", std::string("\0\1\0\1\0\0\xFF\xFF\0\0\0\0\0\0", 14), {"Photo"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        // New palettes are appended after the existing ones, so index before is where the first
        // imported palette lands.
        const auto before = h.app->palettes()->size();
        // The open panel's queued answer is the file just written, so the panel picks it.
        h.fakes.core.panels.answers = {write(c.fileName, c.bytes).string()};
        h.app->importAnyPaletteFile();
        h.fakes.core.worker.settle(); // the entries are made on the worker

        const auto& request = h.fakes.core.panels.openRequests.back();
        EXPECT_EQ(request.title, "Import Palette");
        EXPECT_TRUE(request.offerAllFiles);
        ASSERT_EQ(h.app->palettes()->size(), before + c.titles.size());
        // The first imported palette is selected. In the first case this is index 1, right after
        // the sample palette.
        EXPECT_EQ(h.app->paletteSelection(), before);
        const auto first = h.app->selectedPalette();
        EXPECT_EQ(first->textOf(keys::kTitle), c.titles[0]);
        EXPECT_EQ(first->listOf(keys::kColors)->size(), c.entriesOfFirst);
        const auto titles = savedTitles();
        // The saved file holds as many palettes as memory does, so the import saved everything it
        // added. The last title confirms the final group or file came through.
        ASSERT_EQ(titles.size(), before + c.titles.size());
        EXPECT_EQ(titles.back(), c.titles.back());
    }
    EXPECT_TRUE(h.fakes.core.alerts.shown.empty());
    // Index 1 is the palette from Brand.gpl, the first case, added right after the sample palette.
    const auto orange = h.app->palettes()->items()[1].record()->listOf(keys::kColors);
    EXPECT_EQ(orange->items()[0].record()->textOf(keys::kTitle), "Orange");
    // The GIMP values 255 128 0 become the hex text #ff8000.
    EXPECT_EQ(orange->items()[0].record()->textOf("hex"), "#ff8000");
}

TEST_F(PaletteFilesActionsTest, ADamagedOrUnknownFileAddsNothingAndSaysWhy) {
    // The library bytes are captured so that each failing import can be shown to leave the saved
    // file untouched.
    const auto library = fileBytes(h.storage().localLibraryFile());
    // The cases are swatch bytes cut at 40 bytes, a GIMP line with a value above 255, plain text,
    // text starting like a binary property list, and four bytes of no known kind.
    const std::pair<std::string, const char*> cases[] = {
        {aseWithTwoGroups().substr(0, 40), "block 2 claims 24 bytes; the file is truncated"},
        {"GIMP Palette\n1 2 3 ok\n1 2 300 bad\n", "line 3: the value 300"},
        {"just some notes", "is not a palette file Tintwell can read"},
        {"bplist00 broken", "could not be imported"},
        {std::string("\0\1\xFF\xFF", 4), "is not a palette file"},
    };
    for (const auto& [bytes, message] : cases) {
        // Alerts are cleared so each case is checked for exactly one alert of its own.
        h.fakes.core.alerts.shown.clear();
        // The path is passed directly, with no panel. Every case reuses the name bad.gpl, so the
        // extension never decides the kind.
        h.app->importPaletteFile(write("bad.gpl", bytes).string());
        h.fakes.core.worker.settle();
        ASSERT_EQ(h.fakes.core.alerts.shown.size(), 1u) << message;
        EXPECT_EQ(h.fakes.core.alerts.shown[0].title, "Error!");
        EXPECT_NE(h.fakes.core.alerts.shown[0].message.find(message), std::string::npos)
            << h.fakes.core.alerts.shown[0].message;
        // The library still holds only the one sample palette.
        EXPECT_EQ(h.app->palettes()->size(), 1u);
        EXPECT_EQ(fileBytes(h.storage().localLibraryFile()), library);
    }
}

TEST_F(PaletteFilesActionsTest, ImportPaletteAlsoTakesTintwellFilesAndXML) {
    // A palette file is appended; a library file replaces the library after the warning.
    const auto palettes = sampleLibrary(2, 1);
    const auto paletteFile = h.folder.path() / "one.bin";
    // Writes a single palette under the palette key, which the import appends instead of treating
    // it as a library.
    ASSERT_TRUE(library::writeFileAtomically(
        paletteFile,
        library::encodeSingleKeyArchive(keys::kPalette, palettes->items()[0].record())));
    // No worker settle is needed here: the count is already 2 right after the call.
    h.app->importPaletteFile(paletteFile.string());
    EXPECT_EQ(h.app->palettes()->size(), 2u);
    EXPECT_EQ(savedTitles().size(), 2u);

    const auto libraryFile = h.folder.path() / "all.bin";
    writeArchive(libraryFile, keys::kPalettes, sampleLibrary(3, 0));
    // Answering 1 cancels the replace warning, so the count stays at 2.
    h.fakes.core.alerts.answers = {1}; // Cancel
    h.app->importPaletteFile(libraryFile.string());
    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "Warning!");
    EXPECT_EQ(h.app->palettes()->size(), 2u);
    h.app->importPaletteFile(libraryFile.string()); // Import…
    // The library file's three palettes replace the two in memory instead of adding to them, so
    // the count is 3 and not 5.
    EXPECT_EQ(h.app->palettes()->size(), 3u);

    // The XML palette is titled from its file name, is selected, and has its palette sheet opened.
    h.app->importPaletteFile(write("Spring.xml",
                                   "<colors><color><component>1</component><component>0</component>"
                                   "<component>0</component></color></colors>")
                                 .string());
    EXPECT_EQ(h.app->selectedPalette()->textOf(keys::kTitle), "Spring");
    EXPECT_EQ(h.app->openSheet(), app::Sheet::palette);
}

TEST_F(PaletteFilesActionsTest, ExportPaletteAsWritesTheChosenFormat) {
    const auto palette = h.app->selectedPalette();
    palette->set(keys::kTitle, "Web");
    // The output format follows the chosen extension. Each case checks only the opening bytes of
    // the file.
    const std::pair<const char*, const char*> cases[] = {
        {"out.gpl", "GIMP Palette\nName: Web\n"},
        {"out.ase", "ASEF"},
        {"out.css", "/* Web */\n:root {\n  --"},
        {"out.html", "<!DOCTYPE html>"},
    };
    for (const auto& [name, start] : cases) {
        const auto path = h.folder.path() / name;
        // The save panel's queued answer is the path to write.
        h.fakes.core.panels.answers = {path.string()};
        h.app->exportPaletteAs();
        EXPECT_TRUE(text(path).starts_with(start)) << name << ": " << text(path).substr(0, 40);
    }
    // The save panel offers the palette title as the default name, plus five extensions with one
    // file-type name each.
    const auto& request = h.fakes.core.panels.saveRequests.back();
    EXPECT_EQ(request.title, "Export Palette As");
    EXPECT_EQ(request.defaultName, "Web");
    EXPECT_EQ(request.allowedExtensions,
              (std::vector<std::string>{"gpl", "ase", "css", "html", "pdf"}));
    EXPECT_EQ(request.fileTypeNames.size(), 5u);

    // A PDF goes through the PDF exporter instead of being written directly, and one export is
    // recorded for the chosen path.
    h.fakes.core.panels.answers = {(h.folder.path() / "out.pdf").string()};
    h.app->exportPaletteAs();
    ASSERT_EQ(h.fakes.pdf.exports.size(), 1u);
    EXPECT_EQ(h.fakes.pdf.exports[0].path, (h.folder.path() / "out.pdf").string());

    // A failing PDF export is reported with an alert saying printing failed.
    h.fakes.pdf.succeed = false;
    h.fakes.core.panels.answers = {(h.folder.path() / "again.pdf").string()};
    h.app->exportPaletteAs();
    EXPECT_NE(h.fakes.core.alerts.shown.back().message.find("printing failed"), std::string::npos);
    // An extension outside the allowed list gets an alert and no file.
    h.fakes.core.panels.answers = {(h.folder.path() / "out.txt").string()};
    h.app->exportPaletteAs();
    EXPECT_NE(h.fakes.core.alerts.shown.back().message.find("none of the extensions"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(h.folder.path() / "out.txt"));
}

TEST_F(PaletteFilesActionsTest, SendWritesIntoTheExistingProfilesAndAsksBeforeReplacing) {
    const auto palette = h.app->selectedPalette();
    // The slash in the title becomes an underscore in the file name, Brand_2024.gpl, while the
    // palette name inside keeps it.
    palette->set(keys::kTitle, "Brand/2024");
    const fs::path config = h.folder.path() / "config";

    // Neither program's configuration folder exists yet, so nothing is written and the not-found
    // alert is shown.
    h.app->sendPaletteToGimpAndInkscape();
    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "No GIMP or Inkscape Found");

    // Only the folders that already exist receive a palettes subfolder. No GIMP 3.0 folder is
    // created.
    fs::create_directories(config / "GIMP" / "2.10");
    fs::create_directories(config / "inkscape");
    h.app->sendPaletteToGimpAndInkscape();
    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "Palette Sent");
    const fs::path gimp = config / "GIMP/2.10/palettes/Brand_2024.gpl";
    const fs::path inkscape = config / "inkscape/palettes/Brand_2024.gpl";
    EXPECT_FALSE(fs::exists(config / "GIMP" / "3.0"));
    const auto sent = readGimpPalette(text(gimp), "x");
    EXPECT_EQ(sent.name, "Brand/2024");
    EXPECT_EQ(sent.colors.size(), 1u);
    EXPECT_EQ(text(inkscape), text(gimp));

    // The file exists now: Cancel keeps it, Replace writes it.
    std::ofstream(gimp) << "GIMP Palette\nName: mine\n";
    // The alert count is taken here so the next send can be shown to add exactly one alert, the
    // replace question.
    const auto shown = h.fakes.core.alerts.shown.size();
    // Answer 1 is Cancel, which keeps the user's file. Answer 0 below is Replace.
    h.fakes.core.alerts.answers = {1};
    h.app->sendPaletteToGimpAndInkscape();
    ASSERT_EQ(h.fakes.core.alerts.shown.size(), shown + 1);
    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "Replace Palette?");
    // The question names the program version whose file already exists.
    EXPECT_NE(h.fakes.core.alerts.shown.back().message.find("GIMP 2.10"), std::string::npos);
    EXPECT_EQ(text(gimp), "GIMP Palette\nName: mine\n");
    h.fakes.core.alerts.answers = {0};
    h.app->sendPaletteToGimpAndInkscape();
    EXPECT_EQ(text(gimp), text(inkscape));
}

TEST(ExternalPaletteFolders, FileNamesAreSafe) {
    // Slashes and the newline become underscores. Leading dots and surrounding spaces are trimmed,
    // so "../../etc/passwd" gives "_.._etc_passwd". An empty title or ".." falls back to
    // "Palette". Names are cut at 200 bytes: "é" takes two bytes after 199 "a"s, does not fit, and
    // is dropped whole rather than split.
    const std::pair<std::string, std::string> cases[] = {
        {"Web", "Web.gpl"},
        {"../../etc/passwd", "_.._etc_passwd.gpl"},
        {"..", "Palette.gpl"},
        {"", "Palette.gpl"},
        {" .hidden ", "hidden.gpl"},
        {"Line\nbreak", "Line_break.gpl"},
        {std::string(300, 'a'), std::string(200, 'a') + ".gpl"},
        {std::string(199, 'a') + "\u00E9", std::string(199, 'a') + ".gpl"},
    };
    for (const auto& [title, name] : cases) {
        EXPECT_EQ(app::gimpPaletteFileName(title), name) << title;
    }
}

TEST_F(PaletteFilesActionsTest, DroppedPaletteFilesAreImportedOtherFilesAreLeft) {
    const auto gpl = write("drop.gpl", "GIMP Palette\nName: Dropped\n1 2 3 A\n");
    const auto svg = write("logo.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    const auto notes = write("notes.txt", "hello");
    // Returns false when none of the dropped files is a palette, and nothing is imported.
    EXPECT_FALSE(h.app->importDroppedPaletteFiles({svg.string(), notes.string()}));
    EXPECT_EQ(h.app->palettes()->size(), 1u);
    // Returns true when at least one file is a palette. The notes file is skipped and the GIMP
    // palette is imported.
    EXPECT_TRUE(h.app->importDroppedPaletteFiles({notes.string(), gpl.string()}));
    h.fakes.core.worker.settle();
    EXPECT_EQ(h.app->selectedPalette()->textOf(keys::kTitle), "Dropped");

    // A controller gone before the worker finished is left alone.
    h.app->importPaletteFile(gpl.string());
    // The controller is destroyed while its import is still queued. The settle afterwards passes
    // only if the worker's result does not reach the destroyed controller.
    h.app.reset();
    h.fakes.core.worker.settle();
}

TEST_F(PaletteFilesActionsTest, FilesHandedOverByTheDesktopImportOtherProgramsPalettes) {
    // What the file manager hands over: a GIMP palette and a swatch file are imported, one
    // palette per group; an unrelated file is left alone.
    const auto gpl = write("opened.gpl", "GIMP Palette\nName: Opened\n1 2 3 A\n");
    const auto ase = write("groups.ase", aseWithTwoGroups());
    const auto notes = write("notes.txt", "hello");
    EXPECT_TRUE(h.app->openFile(gpl.string()));
    h.fakes.core.worker.settle();
    EXPECT_TRUE(h.app->openFile(ase.string()));
    h.fakes.core.worker.settle();
    // openFile returns true even for the notes file, yet the saved titles show it added nothing.
    EXPECT_TRUE(h.app->openFile(notes.string()));
    h.fakes.core.worker.settle();
    // The saved titles are the sample palette, then Opened, then one palette for each swatch
    // group.
    EXPECT_THAT(savedTitles(), ::testing::ElementsAre(::testing::_, "Opened", "A", "B"));
}

} // namespace
} // namespace tw::testsupport
