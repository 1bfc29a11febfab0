// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryFileActions.h"

#include "library/ArchiveFiles.h"
#include "support/FakePlatform.h"
#include "support/LibraryFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::library;
using namespace tw::testsupport;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder, fake platform and store. Members are built in declaration order,
// so temp comes before paths, which reads its path, and store comes before files, which wraps it.
class LibraryFileActionsTest : public ::testing::Test {
protected:
    LibraryFileActionsTest()
        : paths{temp.path() / "data", temp.path()}, store(fake.ports, paths), files(store) {
        // Counts each request to bring the library pane forward; the open-file test checks the
        // total.
        files.setOpenLibraryPane([this] { ++panesOpened; });
    }

    // loadData hands its work to the fake worker, and settle runs that work, so the load has
    // finished when this returns.
    void load() {
        store.loadData();
        fake.worker.settle();
    }

    // Reads back what the store wrote to disk, under the same "palettes" key the archives use.
    ListRef savedLibrary() {
        return readListFromArchiveFile(paths.localLibraryFile(), "palettes").value();
    }

    TempFolder temp;
    FakePlatform fake;
    StoragePaths paths;
    LibraryStore store;
    LibraryFileActions files;
    int panesOpened = 0;
};

} // namespace

// Export uses the save panel with a fixed title and default name. Import first shows a warning,
// where answer 0 continues, then replaces the palettes and saves.
TEST_F(LibraryFileActionsTest, ExportedLibraryImportsEqualAndServesAsDatabase) {
    load();
    const auto library = sampleLibrary(2, 3);
    store.replacePalettes(library);
    const fs::path exported = temp.path() / "Mine.tintwell";
    fake.panels.answers = {exported.string()};
    files.exportLibrary();
    EXPECT_EQ(fake.panels.saveRequests[0].title, "Export Tintwell Library");
    EXPECT_EQ(fake.panels.saveRequests[0].defaultName, "Tintwell Library");

    // Emptying the palettes first means the later equality shows that the import restored them.
    store.replacePalettes(makeList());
    fake.alerts.answers = {0};
    fake.panels.answers = {exported.string()};
    files.importLibrary();
    EXPECT_EQ(fake.alerts.shown[0].title, "Warning!");
    EXPECT_TRUE(deepEqual(*store.palettes(), *library));
    EXPECT_TRUE(deepEqual(*savedLibrary(), *library)); // saved after importing

    // The same file under the database's name loads as the library.
    TempFolder other;
    StoragePaths otherPaths{other.path(), other.path()};
    fs::create_directories(otherPaths.databaseFolder());
    // An exported library has the same format as the stored library file, so a copy placed at the
    // local library path is loaded at start-up.
    fs::copy_file(exported, otherPaths.localLibraryFile());
    FakePlatform otherPlatform;
    LibraryStore otherStore(otherPlatform.ports, otherPaths);
    otherStore.loadData();
    otherPlatform.worker.settle();
    EXPECT_TRUE(deepEqual(*otherStore.palettes(), *library));
}

TEST_F(LibraryFileActionsTest, CancellingTheConfirmationOrThePanelChangesNothing) {
    load();
    // Answer 1 cancels the warning before any open panel appears. Next, a nullopt panel answer
    // stands for a cancelled panel, and nothing is written.
    fake.alerts.answers = {1};
    files.importLibrary();
    EXPECT_TRUE(fake.panels.openRequests.empty());
    fake.alerts.answers = {0};
    fake.panels.answers = {std::nullopt};
    files.importLibrary();
    EXPECT_FALSE(fs::exists(paths.localLibraryFile()));
}

TEST_F(LibraryFileActionsTest, PaletteFileImportedTwiceGivesTwoPalettesWithOneIdentifier) {
    load();
    const auto palette = sampleLibrary(1, 2)->items()[0].record();
    const fs::path file = temp.path() / "Sunset.palette";
    fake.panels.answers = {file.string()};
    // The default file name comes from the palette, here "Palette 0".
    files.exportPalette(palette);
    EXPECT_EQ(fake.panels.saveRequests[0].defaultName, "Palette 0");

    // The two queued answers serve the two imports. Each import appends a copy that keeps its
    // uniqueID, so duplicates are neither merged nor given new identifiers.
    fake.panels.answers = {file.string(), file.string()};
    files.importPalette();
    files.importPalette();
    const auto saved = savedLibrary();
    ASSERT_EQ(saved->size(), 2u);
    EXPECT_EQ(saved->items()[0].record()->textOf("uniqueID"), palette->textOf("uniqueID"));
    EXPECT_EQ(saved->items()[1].record()->textOf("uniqueID"), palette->textOf("uniqueID"));
    EXPECT_TRUE(deepEqual(*saved->items()[1].record(), *palette));
}

// Extensions match case-sensitively. openFile returns true for c.Palette and notes.txt, yet
// imports nothing and shows no alert.
TEST_F(LibraryFileActionsTest, OpeningFromOutsideGoesByTheExactExtension) {
    load();
    const auto library = sampleLibrary(1, 1);
    const auto palette = sampleLibrary(1, 1)->items()[0].record();
    writeArchive(temp.path() / "a.tintwell", "palettes", library);
    writeBytes(temp.path() / "b.palette", encodeSingleKeyArchive("palette", palette));
    fs::copy_file(temp.path() / "b.palette", temp.path() / "c.Palette");
    fs::copy_file(temp.path() / "a.tintwell", temp.path() / "d.twpdb");

    EXPECT_TRUE(files.openFile((temp.path() / "c.Palette").string()));
    EXPECT_TRUE(files.openFile((temp.path() / "notes.txt").string()));
    EXPECT_EQ(store.palettes()->size(), 0u);
    EXPECT_TRUE(fake.alerts.shown.empty());

    // A .twpdb file is refused with an explanation and leaves the palettes as they were.
    EXPECT_TRUE(files.openFile((temp.path() / "d.twpdb").string()));
    ASSERT_EQ(fake.alerts.shown.size(), 1u);
    EXPECT_EQ(fake.alerts.shown[0].message,
              "You can't import a Tintwell database directly. You may want to export and "
              "re-import a Tintwell library instead.");
    EXPECT_EQ(store.palettes()->size(), 0u);

    // A .palette file is appended without any confirmation, while a .tintwell file replaces the
    // library only after answer 0 confirms the warning.
    EXPECT_TRUE(files.openFile((temp.path() / "b.palette").string())); // no question asked
    EXPECT_EQ(fake.alerts.shown.size(), 1u);
    EXPECT_EQ(store.palettes()->size(), 1u);

    fake.alerts.answers = {1}; // Cancel
    files.openFile((temp.path() / "a.tintwell").string());
    EXPECT_EQ(store.palettes()->size(), 1u);
    fake.alerts.answers = {0};
    files.openFile((temp.path() / "a.tintwell").string());
    EXPECT_TRUE(deepEqual(*savedLibrary(), *library));
    EXPECT_EQ(panesOpened, 3);
}

TEST_F(LibraryFileActionsTest, FileOpenedDuringStartUpWaitsForTheLoad) {
    writeArchive(paths.localLibraryFile(), "palettes", sampleLibrary(2, 1));
    const auto palette = sampleLibrary(1, 1)->items()[0].record();
    writeBytes(temp.path() / "b.palette", encodeSingleKeyArchive("palette", palette));
    // The load is started but not settled, so the open arrives while the stored library is still
    // loading. Settling then runs both, and the palette lands after the loaded two.
    store.loadData();
    files.openFile((temp.path() / "b.palette").string());
    fake.worker.settle();
    EXPECT_EQ(store.palettes()->size(), 3u); // appended to the loaded library, not replacing it
    EXPECT_EQ(savedLibrary()->size(), 3u);
}

TEST_F(LibraryFileActionsTest, FilesThatLackTheirKeyOrCannotBeReadChangeNothing) {
    load();
    store.replacePalettes(sampleLibrary(1, 1));
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* messagePart;
    };
    // Each case breaks one thing: the wrong key, a list of texts instead of records, a palette
    // file holding a list, 64 junk bytes, and an empty file.
    const Case cases[] = {
        {"wrong.tintwell", encodeSingleKeyArchive("palette", makeRecord()),
         "holds no Tintwell library"},
        {"texts.tintwell",
         encodeSingleKeyArchive("palettes", std::make_shared<List>(std::vector<Value>{Value("a")})),
         "holds no Tintwell library"},
        {"wrong.palette", encodeSingleKeyArchive("palettes", makeList()),
         "holds no Tintwell palette"},
        {"broken.tintwell", std::vector<std::uint8_t>(64, 'x'), "not in Tintwell's library format"},
        {"broken.palette", {}, "too short"},
    };
    for (const auto& c : cases) {
        const fs::path file = temp.path() / c.file;
        writeBytes(file, c.bytes);
        // Answer 0 confirms the library warning, so the read is really attempted.
        fake.alerts.answers = {0};
        files.openFile(file.string());
        ASSERT_FALSE(fake.alerts.shown.empty());
        EXPECT_EQ(fake.alerts.shown.back().title, "Error!");
        EXPECT_NE(fake.alerts.shown.back().message.find(c.messagePart), std::string::npos)
            << fake.alerts.shown.back().message;
        EXPECT_NE(fake.alerts.shown.back().message.find(c.file), std::string::npos);
        EXPECT_EQ(store.palettes()->size(), 1u);
        // replacePalettes above does not write the file, so its absence shows that no failed
        // import saved anything.
        EXPECT_FALSE(fs::exists(paths.localLibraryFile())); // nothing saved
    }
}
