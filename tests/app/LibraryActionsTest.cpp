// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/AppSettingKeys.h"
#include "colormodel/Formatter.h"
#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "library/Records.h"
#include "support/LibraryFixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tw::testsupport {
namespace {

namespace fs = std::filesystem;
using library::keys::kColors;

// Writes a library of two palettes with three colors each, relaunches so the app loads it, and
// keeps the file's bytes so a test can prove nothing was saved.
class LibraryActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeArchive(h.storage().localLibraryFile(), library::keys::kPalettes, sampleLibrary(2, 3));
        h.launchAgain();
        // The snapshot is taken after the launch, so a rewrite made during the launch does not
        // count as a change.
        saved = fileBytes(h.storage().localLibraryFile());
    }
    // Reads the library back from disk, which shows what was saved rather than what the app holds
    // in memory.
    library::ListRef fileLibrary() const {
        return library::readListFromArchiveFile(h.storage().localLibraryFile(),
                                                library::keys::kPalettes)
            .value();
    }
    bool fileUnchanged() const { return fileBytes(h.storage().localLibraryFile()) == saved; }

    AppHarness h;
    std::vector<std::uint8_t> saved;
};

// Adding appends an empty palette as index 2, selects it and opens the palette sheet in add mode;
// cancelling removes it again without writing the file.
TEST_F(LibraryActionsTest, AddingAPaletteAndCancellingLeavesLibraryAndFile) {
    h.app->addPalette();
    EXPECT_EQ(h.app->palettes()->size(), 3u);
    EXPECT_EQ(h.app->paletteSelection(), 2u);
    EXPECT_EQ(h.app->openSheet(), app::Sheet::palette);
    EXPECT_FALSE(h.app->isEditAction());
    // The library pane opened on the way.
    EXPECT_EQ(h.fakes.windows.width, 479);
    EXPECT_TRUE(h.fakes.core.settings.boolValue(app::settings::kInspectorVisible));
    EXPECT_TRUE(h.app->inspectorOpen());

    h.app->cancelAddPalette();
    EXPECT_EQ(h.app->palettes()->size(), 2u);
    EXPECT_EQ(h.app->openSheet(), app::Sheet::none);
    EXPECT_TRUE(fileUnchanged());
}

// The copy is inserted right after its original (index 0 gives index 1), gets " copy" after the
// title and a new unique ID, and its color list and entry records are separate objects holding the
// same values.
TEST_F(LibraryActionsTest, DuplicatesShareNothingWithTheirOriginalsAndAreSaved) {
    h.app->selectPalette(0);
    const auto original = h.app->selectedPalette();
    original->set(library::keys::kTitle, "Spring");
    h.app->duplicatePalette();
    ASSERT_EQ(h.app->palettes()->size(), 3u);
    EXPECT_EQ(h.app->paletteSelection(), 1u);
    const auto copy = h.app->selectedPalette();
    EXPECT_EQ(copy->textOf(library::keys::kTitle), "Spring copy");
    EXPECT_NE(copy->textOf(library::keys::kUniqueID), original->textOf(library::keys::kUniqueID));
    ASSERT_EQ(copy->listOf(kColors)->size(), 3u);
    EXPECT_NE(copy->listOf(kColors), original->listOf(kColors));
    EXPECT_NE(copy->listOf(kColors)->items()[0].record(),
              original->listOf(kColors)->items()[0].record());
    EXPECT_EQ(copy->listOf(kColors)->items()[0].record()->textOf("hex"),
              original->listOf(kColors)->items()[0].record()->textOf("hex"));
    // Duplicating saves at once: the file already holds three palettes.
    EXPECT_EQ(fileLibrary()->size(), 3u);

    // A color: right after itself, the current color untouched.
    h.app->selectColorEntry(2);
    const std::string current = h.app->information().hex;
    const auto historySize = h.app->historyEntries().size();
    h.app->duplicateColor();
    ASSERT_EQ(copy->listOf(kColors)->size(), 4u);
    EXPECT_EQ(h.app->colorSelection(), 3u);
    EXPECT_EQ(h.app->information().hex, current);
    EXPECT_EQ(h.app->historyEntries().size(), historySize);
    EXPECT_EQ(original->listOf(kColors)->size(), 3u) << "the original palette keeps its colors";
    // Palette 1 in the file is the copy, now saved with four colors.
    EXPECT_EQ(fileLibrary()->items()[1].record()->listOf(kColors)->size(), 4u);

    // Its code string, in the chosen notation.
    h.app->copyColorEntryString();
    ASSERT_FALSE(h.fakes.clipboard.copies.empty());
    // The clipboard text is the current hex without its leading '#'.
    EXPECT_EQ(h.fakes.clipboard.copies.back(), current.substr(1));
}

// Closing the add sheet commits the new palette and saves it, with the title set on the selected
// record while the sheet was open.
TEST_F(LibraryActionsTest, AddingAPaletteAndClosingSaves) {
    h.app->addPalette();
    h.app->selectedPalette()->set(library::keys::kTitle, "New");
    h.app->closeAddPalette();
    const auto file = fileLibrary();
    ASSERT_EQ(file->size(), 3u);
    EXPECT_EQ(file->items()[2].record()->textOf(library::keys::kTitle), "New");
}

// In edit mode, cancelling leaves the edited palette or color in place (two palettes, three
// colors) and saves nothing.
TEST_F(LibraryActionsTest, CancellingWhileEditingKeepsTheEditedRecord) {
    h.app->selectPalette(1);
    h.app->editPalette();
    EXPECT_TRUE(h.app->isEditAction());
    h.app->cancelAddPalette();
    EXPECT_EQ(h.app->palettes()->size(), 2u);

    h.app->selectColorEntry(1);
    h.app->editColor();
    h.app->cancelAddColor();
    EXPECT_EQ(h.app->selectedPalette()->listOf(kColors)->size(), 3u);
    EXPECT_TRUE(fileUnchanged());
}

// Picks the triad rule, answering the prompt with button 1, and sets orange as the current color;
// the new color goes to the end of palette 1, index 3 after its three entries.
TEST_F(LibraryActionsTest, AddingAColorAndClosingSavesTheCurrentState) {
    h.fakes.core.alerts.answers = {1};
    h.app->colorAction(SchemeKind::triad);
    h.app->wellColorDidChange(orange());
    h.app->selectPalette(1);
    h.app->addColor();
    EXPECT_EQ(h.app->colorSelection(), 3u);
    EXPECT_EQ(h.app->openSheet(), app::Sheet::color);
    h.app->closeAddColor();

    // The saved entry holds the current color, the rule and its flag, and each scheme color under
    // its own key: "hex3" is the formatted third scheme color, index 2.
    const auto entry = fileLibrary()->items()[1].record()->listOf(kColors)->items()[3].record();
    EXPECT_EQ(entry->textOf("hex"), "#ff8000");
    EXPECT_EQ(entry->find(library::keys::kSaveAsScheme)->boolean(), false);
    EXPECT_EQ(entry->find(library::keys::kSchemeKind)->integer(), 5);
    EXPECT_EQ(entry->textOf("hex3"),
              Formatter::colorToHEXRepresentation((*h.app->schemeColors())[2]));
}

TEST_F(LibraryActionsTest, AddingAColorThenCancellingRemovesOnlyIt) {
    // Adds to the palette selected at launch; cancelling removes only the added entry and saves
    // nothing.
    h.app->addColor();
    EXPECT_EQ(h.app->selectedPalette()->listOf(kColors)->size(), 4u);
    h.app->cancelAddColor();
    EXPECT_EQ(h.app->selectedPalette()->listOf(kColors)->size(), 3u);
    EXPECT_TRUE(fileUnchanged());
}

TEST_F(LibraryActionsTest, DeletingAsksFirst) {
    // Each case names what is deleted, the alert button chosen (0 is "Delete", 1 is "Cancel"), and
    // the palette count and the first palette's color count expected afterwards.
    struct Case {
        bool palette;
        std::size_t answer;
        std::size_t palettesAfter;
        std::size_t colorsAfter;
    };
    for (const Case c :
         {Case{true, 1, 2, 3}, Case{true, 0, 1, 3}, Case{false, 1, 2, 3}, Case{false, 0, 2, 2}}) {
        // Each case starts its own harness from the same library, so one case's deletion does not
        // carry over into the next.
        AppHarness fresh;
        writeArchive(fresh.storage().localLibraryFile(), library::keys::kPalettes,
                     sampleLibrary(2, 3));
        fresh.launchAgain();
        fresh.app->selectPalette(0);
        fresh.app->selectColorEntry(0);
        fresh.fakes.core.alerts.answers = {c.answer};
        if (c.palette) {
            fresh.app->deletePalette();
        } else {
            fresh.app->deleteColor();
        }
        const auto& alert = fresh.fakes.core.alerts.shown.back();
        EXPECT_EQ(alert.title, c.palette ? "Delete Palette" : "Delete Color");
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Delete", "Cancel"}));
        const auto file = library::readListFromArchiveFile(fresh.storage().localLibraryFile(),
                                                           library::keys::kPalettes)
                              .value();
        EXPECT_EQ(file->size(), c.palettesAfter);
        // After a palette is deleted, item 0 is the former second palette, which still has three
        // colors.
        EXPECT_EQ(file->items()[0].record()->listOf(kColors)->size(), c.colorsAfter);
        EXPECT_EQ(fresh.app->palettes()->size(), c.palettesAfter);
    }
}

// With no palette selected, both deletions do nothing: no alert result changes the library and no
// save is made.
TEST_F(LibraryActionsTest, DeletingWithoutSelectionRemovesAndSavesNothing) {
    h.app->selectPalette(std::nullopt);
    h.app->deletePalette();
    h.app->deleteColor();
    EXPECT_EQ(h.app->palettes()->size(), 2u);
    EXPECT_TRUE(fileUnchanged());
}

// Two palettes of three colors give six results; searching stamps each entry with its palette's ID
// and title but does not save, so only the next save writes those stamps.
TEST_F(LibraryActionsTest, SearchStampsEveryEntryAndTheNextSaveKeepsIt) {
    h.app->showSearch();
    ASSERT_TRUE(h.app->searchResults());
    EXPECT_EQ(h.app->searchResults()->size(), 6u);
    EXPECT_TRUE(h.app->searchPopoverVisible());
    EXPECT_FALSE(h.app->searchInProgress());
    EXPECT_TRUE(fileUnchanged()); // searching does not save

    h.app->addPalette();
    h.app->closeAddPalette();
    const auto file = fileLibrary();
    for (const auto& paletteValue : file->items()) {
        const auto palette = paletteValue.record();
        for (const auto& entry : palette->listOf(kColors)->items()) {
            // Every entry in every saved palette carries its own palette's "uniqueID" as
            // "paletteID" and its "title" as "misc1".
            EXPECT_EQ(entry.record()->textOf("paletteID"), palette->textOf("uniqueID"));
            EXPECT_EQ(entry.record()->textOf("misc1"), palette->textOf("title"));
        }
    }
}

TEST_F(LibraryActionsTest, GoingToAResultSelectsTheFirstPaletteWithItsID) {
    // The second palette is the first one imported again: same identifiers.
    const auto palettes = h.app->palettes();
    const auto first = palettes->items()[0].record();
    const auto twin = palettes->items()[1].record();
    // Giving the second palette the first one's ID makes both palettes match the same result.
    twin->set(library::keys::kUniqueID, first->textOf(library::keys::kUniqueID));
    h.app->searchColor();
    // Result 4 is the second entry of the second palette; its ID is then set to that of the first
    // palette's entry 2.
    const auto resultInTwin = h.app->searchResults()->items()[4].record();
    resultInTwin->set(library::keys::kUniqueID, first->listOf(kColors)->items()[2].record()->textOf(
                                                    library::keys::kUniqueID));

    // Going to the result picks the first palette whose ID matches, index 0, then the entry with
    // the result's ID, index 2, and makes that entry's main color current.
    h.app->showSearchResult(4);
    EXPECT_EQ(h.app->paletteSelection(), 0u);
    EXPECT_EQ(h.app->colorSelection(), 2u);
    EXPECT_EQ(h.app->mainColor(),
              first->listOf(kColors)->items()[2].record()->find("mainColor")->color()->color);
    EXPECT_FALSE(h.app->searchPopoverVisible());
}

TEST_F(LibraryActionsTest, AResultOfADeletedPaletteOnlyLogs) {
    // The results are taken before palette 0 is deleted, with answer 0 confirming "Delete", so
    // result 0 points into a palette that no longer exists.
    h.app->searchColor();
    h.app->selectPalette(0);
    h.fakes.core.alerts.answers = {0};
    h.app->deletePalette();
    h.app->selectPalette(std::nullopt);

    // Going to such a result only writes "Not found" to the log and leaves both selections empty.
    h.app->showSearchResult(0);
    EXPECT_TRUE(h.fakes.core.log.contains("Not found"));
    EXPECT_EQ(h.app->paletteSelection(), std::nullopt);
    EXPECT_EQ(h.app->colorSelection(), std::nullopt);
}

TEST_F(LibraryActionsTest, ASearchOfAnEmptyLibraryIsEmpty) {
    // Replacing the palettes with an empty list makes the search return no results at all.
    h.app->store().replacePalettes(library::makeList());
    h.app->searchColor();
    EXPECT_EQ(h.app->searchResults()->size(), 0u);
}

TEST_F(LibraryActionsTest, PaletteFileOpenedFromOutsideOpensThePaneAndAppends) {
    const auto file = h.folder.path() / "One.palette";
    // A single palette is archived under the key "palette", as a file opened from outside the app.
    const auto palette = sampleLibrary(1, 2)->items()[0];
    ASSERT_TRUE(
        library::writeFileAtomically(file, library::encodeSingleKeyArchive("palette", palette)));
    // Opening it shows the library pane, appends the palette as index 2, selects it and saves.
    EXPECT_TRUE(h.app->openFile(file.string()));
    EXPECT_EQ(h.fakes.windows.width, 479);
    EXPECT_EQ(fileLibrary()->size(), 3u);
    EXPECT_EQ(h.app->paletteSelection(), 2u);
}

// Another machine's change arrives through the synchronised folder (loaded silently) while a
// sheet is open: what the sheet adds or edits goes into the reloaded library and is saved, and
// the other machine's change stays.
class SyncReloadDuringSheetTest : public ::testing::Test {
protected:
    void SetUp() override { launchWithSyncFolder(); }
    // Builds a new harness each time, replacing any earlier one, and writes the library into the
    // sync folder before the launch so the app starts from that file.
    void launchWithSyncFolder() {
        harness = std::make_unique<AppHarness>();
        fs::create_directories(syncFolder());
        writeArchive(file(), library::keys::kPalettes, sampleLibrary(2, 3));
        // These settings make the app use the sync folder rather than the local library file.
        h().fakes.core.settings.setBool("useIcloud", true);
        h().fakes.core.settings.setText("dropboxPath", syncFolder().string());
        h().fakes.core.settings.setInteger("iCloudChangesTag", 1); // load without asking
        h().launchAgain();
    }
    AppHarness& h() { return *harness; }
    app::AppDelegate& app() { return *harness->app; }
    fs::path syncFolder() const { return harness->folder.path() / "sync"; }
    fs::path file() const { return syncFolder() / "Palettes.twpdb"; }
    library::ListRef fileLibrary() const {
        return library::readListFromArchiveFile(file(), library::keys::kPalettes).value();
    }
    // The other machine adds a palette "Theirs" to what the file holds; the next change check
    // loads it.
    void reloadTheirChange() {
        // Appends "Theirs" to the file's current contents; advancing the clock by one second
        // before writing and stamping the file with that time makes its modification time later
        // than the last load.
        const auto theirs = fileLibrary();
        auto palette = library::newPaletteRecord(library::Date{h().fakes.core.clock.now()},
                                                 library::newUniqueID());
        palette->set(library::keys::kTitle, "Theirs");
        theirs->append(palette);
        h().fakes.core.clock.advance(1.0);
        writeArchive(file(), library::keys::kPalettes, theirs);
        setModificationTime(file(), h().fakes.core.clock.now());
        // Advancing the clock lets the change check run; the assertion proves the app's palettes
        // now equal the file.
        h().fakes.core.clock.advance(5.0);
        ASSERT_TRUE(deepEqual(*app().palettes(), *theirs)) << "the change was not loaded";
    }
    // Collects the titles in list order; the sample entries have empty titles.
    static std::vector<std::string> titlesOf(const library::List& list) {
        std::vector<std::string> titles;
        for (const auto& item : list.items()) {
            titles.push_back(item.record()->textOf(library::keys::kTitle));
        }
        return titles;
    }

    std::unique_ptr<AppHarness> harness;
};

TEST_F(SyncReloadDuringSheetTest, TheSheetsResultGoesIntoTheReloadedLibrary) {
    struct Case {
        const char* name;
        std::function<void(app::AppDelegate&)> open;
        app::Sheet sheet;
        // Titles of the palettes in the file, and of palette 1's entries, once saved.
        std::vector<std::string> palettes;
        std::vector<std::string> entriesOfPalette1;
    };
    // The sheet is opened before their change is loaded: an added palette lands after "Theirs", an
    // edited one keeps its place, and a color added to palette 1 becomes its entry 3.
    const Case cases[] = {
        {"add palette",
         [](app::AppDelegate& a) { a.addPalette(); },
         app::Sheet::palette,
         {"Palette 0", "Palette 1", "Theirs", "Mine"},
         {"", "", ""}},
        {"edit palette",
         [](app::AppDelegate& a) {
             a.selectPalette(1);
             a.editPalette();
         },
         app::Sheet::palette,
         {"Palette 0", "Mine", "Theirs"},
         {"", "", ""}},
        {"add color",
         [](app::AppDelegate& a) {
             a.selectPalette(1);
             a.addColor();
         },
         app::Sheet::color,
         {"Palette 0", "Palette 1", "Theirs"},
         {"", "", "", "Mine"}},
        {"edit color",
         [](app::AppDelegate& a) {
             a.selectPalette(1);
             a.selectColorEntry(2);
             a.editColor();
         },
         app::Sheet::color,
         {"Palette 0", "Palette 1", "Theirs"},
         {"", "", "Mine"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Relaunching for each case starts every case from the same two-palette file.
        launchWithSyncFolder();
        c.open(app());
        ASSERT_EQ(app().openSheet(), c.sheet);
        // The record the sheet shows and writes into.
        const auto record =
            c.sheet == app::Sheet::palette ? app().selectedPalette() : app().selectedColorEntry();
        ASSERT_TRUE(record);
        reloadTheirChange();

        record->set(library::keys::kTitle, "Mine");
        c.sheet == app::Sheet::palette ? app().closeAddPalette() : app().closeAddColor();

        const auto saved = fileLibrary();
        EXPECT_EQ(titlesOf(*saved), c.palettes);
        EXPECT_EQ(titlesOf(*saved->items()[1].record()->listOf(kColors)), c.entriesOfPalette1);
        // The saved file and the app's palettes match in full, and the record now selected is the
        // one with the sheet's title.
        EXPECT_TRUE(deepEqual(*saved, *app().palettes()));
        // The result is what the tables select.
        const auto selected =
            c.sheet == app::Sheet::palette ? app().selectedPalette() : app().selectedColorEntry();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->textOf(library::keys::kTitle), "Mine");
    }
}

// Cancelling after a reload removes only the record the sheet added and keeps "Theirs".
TEST_F(SyncReloadDuringSheetTest, CancellingAnAddAfterAReloadRemovesNothingElse) {
    app().addPalette();
    reloadTheirChange();
    app().cancelAddPalette();
    EXPECT_EQ(titlesOf(*app().palettes()),
              (std::vector<std::string>{"Palette 0", "Palette 1", "Theirs"}));

    app().selectPalette(1);
    app().addColor();
    // Each reload appends another "Theirs" to the file's contents, so a second one is expected,
    // and palette 1 is back to three colors.
    reloadTheirChange();
    app().cancelAddColor();
    EXPECT_EQ(titlesOf(*app().palettes()),
              (std::vector<std::string>{"Palette 0", "Palette 1", "Theirs", "Theirs"}));
    EXPECT_EQ(app().palettes()->items()[1].record()->listOf(kColors)->size(), 3u);
}

} // namespace
} // namespace tw::testsupport
