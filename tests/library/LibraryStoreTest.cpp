// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryStore.h"

#include "library/ArchiveFiles.h"
#include "library/BackupNaming.h"
#include "library/LibraryFileLock.h"
#include "library/Records.h"
#include "support/FakePlatform.h"
#include "support/LibraryFixtures.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using namespace tw;
using namespace tw::library;
using namespace tw::testsupport;
namespace fs = std::filesystem;

namespace {

// Counts each listener callback so a test can check how often the store cleared the selection,
// replaced the library or changed its backup list, and keeps every appended palette index in
// arrival order.
struct RecordingListener : LibraryListener {
    void colorSelectionCleared() override { ++cleared; }
    void libraryReplaced() override { ++replaced; }
    void paletteAppended(std::size_t index) override { appended.push_back(index); }
    void backupsChanged() override { ++backupLists; }
    int cleared = 0;
    int replaced = 0;
    int backupLists = 0;
    std::vector<std::size_t> appended;
};

// Each test gets a fresh temporary folder, storage paths inside it, a fake platform whose worker,
// clock, alerts, settings and panels the test drives by hand, and a recording listener.
class LibraryStoreTest : public ::testing::Test {
protected:
    // Both roots point into the temporary folder, so the database, backup and sandbox-edition
    // paths derived from them stay inside it.
    LibraryStoreTest() {
        paths.dataHome = temp.path() / "data";
        paths.homeFolder = temp.path() / "home";
    }

    // Built on first use rather than in the constructor, because the store takes the ports and
    // paths when it is made; this lets a test write files and settings first. Later calls return
    // the same store.
    LibraryStore& store() {
        if (!store_) {
            store_ = std::make_unique<LibraryStore>(fake.ports, paths, &listener);
        }
        return *store_;
    }

    // loadData only queues work on the fake worker; settling runs that work, so the store is
    // loaded when this returns.
    void load() {
        store().loadData();
        fake.worker.settle();
    }

    // Reads a saved library back under the key the store writes it with.
    ListRef readLibrary(const fs::path& path) {
        return readListFromArchiveFile(path, "palettes").value();
    }

    // Uses the error-code overloads so a missing folder ends the loop instead of throwing;
    // counting a backup folder that was never created gives 0.
    std::size_t filesIn(const fs::path& folder) {
        std::error_code ec;
        std::size_t n = 0;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            ++n;
        }
        return n;
    }

    // Turns on the synchronised folder and puts a library file in it.
    fs::path synchronisedFolderWith(ListRef library) {
        // With a null library the folder stays empty. The boolean setting switches the
        // synchronised folder on and the text setting holds its path; the store reads both, so
        // they must be set before store() is first called.
        const fs::path folder = temp.path() / "Dropbox";
        fs::create_directories(folder);
        if (library) {
            writeArchive(folder / "Palettes.twpdb", "palettes", library);
        }
        fake.settings.setBool("useIcloud", true);
        fake.settings.setText("dropboxPath", folder.string());
        return folder;
    }

    TempFolder temp;
    StoragePaths paths;
    FakePlatform fake;
    RecordingListener listener;
    // Declared last, so it is destroyed first, while the fake platform and the listener it was
    // handed still exist.
    std::unique_ptr<LibraryStore> store_;
};

} // namespace

TEST_F(LibraryStoreTest, FirstStartCreatesTheFolderAndStartsEmptyWithoutBackup) {
    store().loadData();
    EXPECT_FALSE(store().isLoaded()); // nothing happens before the worker runs
    fake.worker.settle();
    ASSERT_TRUE(store().isLoaded());
    EXPECT_TRUE(fs::is_directory(paths.databaseFolder()));
    EXPECT_EQ(store().palettes()->size(), 0u);
    EXPECT_EQ(store().history()->size(), 0u);
    // No library file means no load date and no backup, and the backup folder is not even created.
    EXPECT_FALSE(store().loadDate());
    EXPECT_FALSE(fs::exists(paths.backupFolder()));
    EXPECT_TRUE(store().backups().empty());
    // The selection is cleared once on install, even for an empty library.
    EXPECT_EQ(listener.cleared, 1);
}

// A save killed before its rename leaves ".<name>.tmp-<number>" beside the library; start-up
// removes stale ones of that naming and nothing else.
TEST_F(LibraryStoreTest, StartUpRemovesStaleTemporaryFilesOfInterruptedSaves) {
    // A real library in the synchronised folder makes start-up scan that folder too, and lets the
    // test check that loading still works after the cleanup.
    const fs::path sync = synchronisedFolderWith(sampleLibrary(1, 1));
    // age is how many seconds before the fake clock's now the file was last modified; removed is
    // the expected outcome.
    struct Case {
        fs::path path;
        double age;
        bool removed;
    };
    // Removed only when the name is a leading dot, a known library, history or backup name,
    // ".tmp-" and digits, and the file is old enough: 60 s is, 1 s is not. No leading dot, letters
    // or nothing after ".tmp-", or a foreign name keeps the file.
    const Case cases[] = {
        {paths.databaseFolder() / ".Palettes.twpdb.tmp-123456789", 3600, true},
        {paths.databaseFolder() / ".History.twhdb.tmp-42", 60, true},
        {sync / ".Palettes.twpdb.tmp-987", 3600, true},
        {paths.backupFolder() / ".Dec 16, 2026 at 10:58 AM.tmp-5", 3600, true},
        {paths.databaseFolder() / ".Palettes.twpdb.tmp-77", 1, false}, // a save under way
        {paths.databaseFolder() / ".Palettes.twpdb.tmp-abc", 3600, false},
        {paths.databaseFolder() / "Palettes.twpdb.tmp-1", 3600, false},
        {sync / ".notes.txt.tmp-1", 3600, false}, // not ours
        {sync / ".Palettes.twpdb.tmp-", 3600, false},
    };
    for (const auto& c : cases) {
        writeBytes(c.path, {1, 2, 3});
        // Times are set against the fake clock, which is what the store compares file ages with.
        setModificationTime(c.path, fake.clock.now() - c.age);
    }
    load();
    for (const auto& c : cases) {
        // The path is streamed so a failure names its case.
        EXPECT_EQ(!fs::exists(c.path), c.removed) << c.path;
    }
    EXPECT_EQ(store().palettes()->size(), 1u);
}

// A library holding a pattern color is loaded (the color unsupported), not set aside, and the
// color survives the next save.
TEST_F(LibraryStoreTest, PatternColorsLoadAndSurviveASave) {
    // The fixtures folder is given to the test as a build-time macro.
    const auto fixture = fileBytes(fs::path(TINTWELL_LIBRARY_FIXTURES) / "pattern-color.tintwell");
    writeBytes(paths.localLibraryFile(), fixture);
    load();
    // No alert means the file was not treated as unreadable and set aside.
    EXPECT_TRUE(fake.alerts.shown.empty());
    ASSERT_EQ(store().palettes()->size(), 1u);
    // The title change shows in the saved file, proving the save rewrote the library and did not
    // merely keep the old bytes.
    store().palettes()->items()[0].record()->set("title", "Edited");
    store().saveData();
    const auto saved = readLibrary(paths.localLibraryFile());
    const auto entry =
        saved->items()[0].record()->listOf("colors")->items()[0].record()->find("mainColor");
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->get<UnsupportedColor>(), nullptr);
    EXPECT_EQ(saved->items()[0].record()->textOf("title"), "Edited");
}

TEST_F(LibraryStoreTest, LoadsBothFilesHandsThemToTheMainThreadAndBacksUp) {
    const auto library = sampleLibrary(2, 3);
    // Only deep equality is checked, so any list shape works for the history.
    const auto history = sampleLibrary(1, 0); // any list will do
    writeArchive(paths.localLibraryFile(), "palettes", library);
    writeArchive(paths.historyFile(), "history", history);

    store().loadData();
    // Runs only the background decoding; the installing step it queues for the main thread has not
    // run yet.
    fake.worker.runBackgroundWork();
    EXPECT_FALSE(store().isLoaded()); // decoded, but not yet installed
    fake.worker.runMainThreadWork();

    EXPECT_TRUE(deepEqual(*store().palettes(), *library));
    EXPECT_TRUE(deepEqual(*store().history(), *history));
    // The fake clock has not moved since loading, so the load date equals its current time.
    EXPECT_EQ(store().loadDate(), fake.clock.now());
    EXPECT_EQ(filesIn(paths.backupFolder()), 1u);
    ASSERT_EQ(store().backups().size(), 1u);
    // The one backup made at load time holds exactly the loaded library.
    EXPECT_TRUE(deepEqual(*readLibrary(store().backups()[0].path), *library));
}

TEST_F(LibraryStoreTest, SavesRequestedBeforeTheLoadWaitForIt) {
    const auto library = sampleLibrary(1, 2);
    writeArchive(paths.localLibraryFile(), "palettes", library);
    writeArchive(paths.historyFile(), "history", sampleLibrary(1, 1));
    const auto libraryBefore = fileBytes(paths.localLibraryFile());
    const auto historyBefore = fileBytes(paths.historyFile());

    // Saves requested before the load has installed anything must not write, or the files would be
    // replaced with the store's contents before loading.
    store().loadData();
    store().saveData();
    store().saveHistory();
    EXPECT_EQ(fileBytes(paths.localLibraryFile()), libraryBefore);
    EXPECT_EQ(fileBytes(paths.historyFile()), historyBefore);

    // Once settled, the deferred saves run against the loaded data: the library matches what was
    // on disk and the history keeps its one entry.
    fake.worker.settle();
    EXPECT_TRUE(deepEqual(*readLibrary(paths.localLibraryFile()), *library));
    EXPECT_EQ(readListFromArchiveFile(paths.historyFile(), "history").value()->size(), 1u);
}

// A save that fails is told once per file and reason, with the file and the reason; the data
// stays in memory and the next save tries again.
TEST_F(LibraryStoreTest, FailedSavesAreToldOncePerFileAndReasonAndRetried) {
    load();
    store().appendPalette(sampleLibrary(1, 2)->items()[0].record());
    const fs::path file = paths.localLibraryFile();
    // A folder at the file's path makes every write fail with the system's "Is a directory"
    // reason.
    fs::create_directories(file); // the file was replaced by a folder

    // Two failing saves of the same file for the same reason give a single alert.
    store().saveData();
    store().saveData();
    ASSERT_EQ(fake.alerts.shown.size(), 1u);
    EXPECT_EQ(fake.alerts.shown[0].title, "Error!");
    const std::string& message = fake.alerts.shown[0].message;
    // The message quotes the path and carries the system's reason text.
    EXPECT_NE(message.find("\"" + file.string() + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("Is a directory"), std::string::npos) << message;
    // The appended palette stays in memory despite the failures.
    EXPECT_EQ(store().palettes()->size(), 1u);

    fs::remove(file);
    store().saveData(); // the next save writes what was kept
    EXPECT_EQ(readLibrary(file)->size(), 1u);
    fs::remove(file);
    fs::create_directories(file);
    // A success clears the remembered failure, so the same failure alerts again, making two
    // alerts.
    store().saveData(); // a new failure after a success is told again
    EXPECT_EQ(fake.alerts.shown.size(), 2u);

    // The history, written on the worker, the same way; another reason is another alert.
    fs::create_directories(paths.historyFile());
    store().history()->append(sampleLibrary(1, 0)->items()[0]);
    store().saveHistoryInBackground();
    fake.worker.settle();
    // The second background failure repeats the file and reason, so it adds no alert.
    store().saveHistoryInBackground();
    fake.worker.settle();
    ASSERT_EQ(fake.alerts.shown.size(), 3u);
    EXPECT_NE(fake.alerts.shown[2].message.find(paths.historyFile().string()), std::string::npos);
    fs::remove(paths.historyFile());
    // With the database folder gone the write fails for a new reason, "No such file or directory",
    // which counts as a new alert.
    fs::remove_all(paths.databaseFolder());
    store().saveHistoryInBackground();
    fake.worker.settle();
    ASSERT_EQ(fake.alerts.shown.size(), 4u);
    EXPECT_NE(fake.alerts.shown[3].message.find("No such file or directory"), std::string::npos);
}

// The history is written on the worker while the application runs; a request during a write
// is served by one more write, and a late background write never replaces the final one.
TEST_F(LibraryStoreTest, HistoryIsWrittenInTheBackgroundAndTheFinalWriteWins) {
    load();
    const auto history = store().history();
    history->append(Value(makeRecord()));
    store().saveHistoryInBackground();
    // The request only queues a job on the worker; nothing is written yet.
    EXPECT_FALSE(fs::exists(paths.historyFile())); // nothing on the main thread
    fake.worker.settle();
    EXPECT_EQ(readListFromArchiveFile(paths.historyFile(), "history").value()->size(), 1u);

    history->append(Value(makeRecord()));
    store().saveHistoryInBackground();
    history->append(Value(makeRecord()));
    store().saveHistoryInBackground(); // while the first runs: one more write afterwards
    // The second request is folded into the queued job rather than adding another; after settling
    // the file holds all three entries, so the write takes the list as it is when it runs.
    ASSERT_EQ(fake.worker.background.size(), 1u);
    fake.worker.settle();
    EXPECT_EQ(readListFromArchiveFile(paths.historyFile(), "history").value()->size(), 3u);

    history->append(Value(makeRecord()));
    store().saveHistoryInBackground(); // four entries, still queued
    history->append(Value(makeRecord()));
    // The final save writes five entries at once; the queued four-entry background job that runs
    // afterwards must not replace it.
    store().saveHistory(); // the end: five entries, written now
    fake.worker.settle();  // the older background version arrives late
    EXPECT_EQ(readListFromArchiveFile(paths.historyFile(), "history").value()->size(), 5u);
    EXPECT_TRUE(fake.alerts.shown.empty());
}

TEST_F(LibraryStoreTest, UnreadableFilesAreSetAsideReportedAndNeverOverwritten) {
    struct Case {
        const char* name;
        bool historyFile;
        std::vector<std::uint8_t> bytes;
    };
    // A valid encoded archive, whose first 200 bytes make the truncated case.
    const auto valid = encodeSingleKeyArchive("palettes", sampleLibrary(1, 1));
    const std::vector<Case> cases{
        {"garbage library", false, std::vector<std::uint8_t>(300, 'x')},
        {"truncated library", false, std::vector<std::uint8_t>(valid.begin(), valid.begin() + 200)},
        {"library without its key", false, encodeSingleKeyArchive("palette", makeList())},
        {"palettes that are texts", false,
         encodeSingleKeyArchive("palettes",
                                std::make_shared<List>(std::vector<Value>{Value("a")}))},
        {"garbage history", true, std::vector<std::uint8_t>(50, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, paths and platform, so files and alerts never carry over
        // between cases.
        TempFolder folder;
        StoragePaths p{folder.path(), folder.path()};
        FakePlatform platform;
        const fs::path file = c.historyFile ? p.historyFile() : p.localLibraryFile();
        writeBytes(file, c.bytes);

        // No listener is passed; the store must work without one.
        LibraryStore s(platform.ports, p);
        s.loadData();
        platform.worker.settle();

        ASSERT_TRUE(s.isLoaded());
        EXPECT_EQ((c.historyFile ? s.history() : s.palettes())->size(), 0u);
        ASSERT_EQ(platform.alerts.shown.size(), 1u);
        EXPECT_EQ(platform.alerts.shown[0].title, "Error!");
        // The unreadable file is renamed beside itself with ".unreadable-" and a stamp of the load
        // time, and the alert names that new path.
        const std::string kept = file.string() + ".unreadable-" + fileStampOf(platform.clock.now());
        EXPECT_NE(platform.alerts.shown[0].message.find(kept), std::string::npos)
            << platform.alerts.shown[0].message;
        // Same bytes at the new path: the file was moved, not rewritten.
        EXPECT_EQ(fileBytes(kept), c.bytes);

        // Saving afterwards writes an empty list under the right key at the original path and
        // leaves the set-aside copy alone.
        s.saveData();
        s.saveHistory();
        EXPECT_EQ(fileBytes(kept), c.bytes);
        EXPECT_EQ(
            readListFromArchiveFile(file, c.historyFile ? "history" : "palettes").value()->size(),
            0u);
    }
}

TEST_F(LibraryStoreTest, SynchronisedFolderHoldsTheLibraryAndTheTimerStartsBeforeItIsRead) {
    const auto library = sampleLibrary(1, 1);
    const fs::path folder = synchronisedFolderWith(library);
    store().loadData();
    fake.worker.runBackgroundWork();
    // Background work leaves two main-thread tasks; running only the first starts the change-check
    // timer while the library is still not installed.
    ASSERT_EQ(fake.worker.main.size(), 2u);
    fake.worker.main.front()();
    fake.worker.main.pop_front();
    EXPECT_EQ(fake.clock.runningTimers(), 1u);
    EXPECT_FALSE(store().isLoaded());
    fake.worker.runMainThreadWork();

    // The library comes from the synchronised folder, while the history path stays local.
    EXPECT_EQ(store().dataPath(), folder / "Palettes.twpdb");
    EXPECT_EQ(store().historyPath(), paths.historyFile()); // the history stays local
    EXPECT_TRUE(deepEqual(*store().palettes(), *library));
}

TEST_F(LibraryStoreTest, ChangeCheckFindsOwnSaveEqualAndAdvancesTheLoadDate) {
    const fs::path folder = synchronisedFolderWith(sampleLibrary(1, 2));
    load();
    fake.clock.advance(1.0);
    store().palettes()->items()[0].record()->set("title", "Renamed");
    store().saveData();
    // The file's time is set to now so it looks newer than the last load.
    setModificationTime(store().dataPath(), fake.clock.now()); // the save happened now
    const double saveTime = fake.clock.now();

    fake.clock.advance(5.0);
    // The check found the file equal to the library: no alert, and the load date moved past the
    // save time so the file no longer counts as newer.
    EXPECT_TRUE(fake.alerts.shown.empty());
    EXPECT_GT(*store().loadDate(), saveTime);
    EXPECT_EQ(fake.clock.runningTimers(), 1u);
    fake.clock.advance(5.0);
    // The timer keeps running, and a later check logs that nothing newer was found.
    EXPECT_TRUE(fake.log.contains("newer data not found"));
}

TEST_F(LibraryStoreTest, AnotherMachinesSaveIsOfferedOrLoadedByTheChangesTag) {
    struct Case {
        std::int64_t changesTag;
        // The answer is the index of the button the fake alert returns.
        std::size_t answer; // 0 load, 1 keep
        bool expectAlert;
        bool expectLoaded;
    };
    // Tag 0 asks, with answer 0 loading and 1 keeping; tag 1 loads without asking.
    for (const Case c :
         {Case{0, 0, true, true}, Case{0, 1, true, false}, Case{1, 0, false, true}}) {
        // Tag times 10 plus answer labels each case: tag 0 with answer 1 traces as 1, tag 1 with
        // answer 0 as 10.
        SCOPED_TRACE(c.changesTag * 10 + static_cast<std::int64_t>(c.answer));
        TempFolder folder;
        StoragePaths p{folder.path() / "data", folder.path()};
        FakePlatform platform;
        RecordingListener events;
        fs::create_directories(folder.path() / "sync");
        const fs::path file = folder.path() / "sync" / "Palettes.twpdb";
        writeArchive(file, "palettes", sampleLibrary(1, 1));
        platform.settings.setBool("useIcloud", true);
        platform.settings.setText("dropboxPath", (folder.path() / "sync").string());
        platform.settings.setInteger("iCloudChangesTag", c.changesTag);
        LibraryStore s(platform.ports, p, &events);
        platform.clock.advance(38.0); // 800000000 + 38 is 2 s before a full minute
        s.loadData();
        platform.worker.settle();
        const double firstLoad = *s.loadDate();

        const auto theirs = sampleLibrary(2, 2);
        // The other machine's save lands 2 s later, with its modification time set to that moment.
        platform.clock.advance(2.0);
        writeArchive(file, "palettes", theirs);
        setModificationTime(file, platform.clock.now());
        // Queues the answer the next alert will return.
        platform.alerts.answers.push_back(c.answer);
        platform.clock.advance(3.0); // the first check, 5 s after the start

        EXPECT_EQ(platform.alerts.shown.size(), c.expectAlert ? 1u : 0u);
        if (c.expectAlert) {
            EXPECT_EQ(platform.alerts.shown[0].title, "Newer Data Available");
            EXPECT_EQ(platform.alerts.shown[0].buttons,
                      (std::vector<std::string>{"Load Newer Data", "Keep Local Version"}));
        }
        EXPECT_EQ(deepEqual(*s.palettes(), *theirs), c.expectLoaded);
        if (c.expectLoaded) {
            EXPECT_EQ(events.cleared, 2);      // once at start-up, once now
            // Loading the newer data clears the selection again and adds a second backup, and the
            // load date becomes now.
            EXPECT_EQ(s.backups().size(), 2u); // start-up and the newer data
            EXPECT_EQ(*s.loadDate(), platform.clock.now());
        } else {
            // Keeping the local version leaves the load date alone, so the file still counts as
            // newer.
            EXPECT_EQ(*s.loadDate(), firstLoad);
            platform.alerts.answers.push_back(1);
            platform.clock.advance(5.0); // still newer and different: asked again
            EXPECT_EQ(platform.alerts.shown.size(), 2u);
            // Saving makes the file equal the library, so later checks stay silent even though the
            // file is newer.
            s.saveData(); // the file now equals the library: no more questions
            setModificationTime(file, platform.clock.now());
            platform.clock.advance(10.0);
            EXPECT_EQ(platform.alerts.shown.size(), 2u);
        }
        // Loading or asking never starts a second timer.
        EXPECT_EQ(platform.clock.runningTimers(), 1u);
    }
}

TEST_F(LibraryStoreTest, BackupRotationKeepsNineAndSameMinuteReplaces) {
    writeArchive(paths.localLibraryFile(), "palettes", sampleLibrary(1, 1));
    load();
    ASSERT_EQ(filesIn(paths.backupFolder()), 1u);
    // The same moment gives the same backup name, so the file is replaced and the count stays 1.
    store().createBackup(); // same moment, same name
    EXPECT_EQ(filesIn(paths.backupFolder()), 1u);

    // Eight files of the user's own make nine, and they count toward the limit.
    for (int i = 0; i < 8; ++i) { // the user's own files count as backups
        writeBytes(paths.backupFolder() / ("extra " + std::to_string(i)), {1});
    }
    ASSERT_EQ(filesIn(paths.backupFolder()), 9u);
    // A minute later the name differs; the tenth file makes the store delete one, leaving nine.
    fake.clock.advance(60.0);
    store().createBackup(); // the tenth name: one file goes
    EXPECT_EQ(filesIn(paths.backupFolder()), 9u);
    ASSERT_EQ(store().backups().size(), 9u);
    for (const auto& entry : store().backups()) {
        EXPECT_TRUE(fs::exists(entry.path)) << entry.title;
        // Backups the store wrote are named title plus ".tintwell"; for the user's files the title
        // is the whole file name.
        EXPECT_EQ(entry.path.filename().string(),
                  entry.title + (entry.path.extension() == ".tintwell" ? ".tintwell" : ""));
    }
}

// The names keep the locale's date wording but must be valid on every file system and open
// as library files.
TEST_F(LibraryStoreTest, BackupNamesAreSafeFileNamesWithTheLibraryExtension) {
    for (const double moment : {800000000.0, 800043300.0, 0.0}) {
        const std::string name = backupNameFor(moment);
        // Each name ends with the 9-character ".tintwell" and has no character forbidden on common
        // file systems; its title is the name without those 9 characters.
        ASSERT_GT(name.size(), std::string(".tintwell").size());
        EXPECT_EQ(name.substr(name.size() - 9), ".tintwell") << name;
        EXPECT_EQ(name.find_first_of(":/\\*?\"<>|"), std::string::npos) << name;
        EXPECT_EQ(backupTitleOf(name), name.substr(0, name.size() - 9));
    }
    writeArchive(paths.localLibraryFile(), "palettes", sampleLibrary(2, 1));
    load();
    ASSERT_EQ(store().backups().size(), 1u);
    const auto& backup = store().backups()[0];
    EXPECT_EQ(backup.path.extension(), ".tintwell");
    EXPECT_EQ(readLibrary(backup.path)->size(), 2u);
}

TEST_F(LibraryStoreTest, BackupThatCannotBeWrittenIsReportedAndKeepsTheList) {
    writeArchive(paths.localLibraryFile(), "palettes", sampleLibrary(1, 1));
    load();
    const auto listBefore = store().backups();
    fs::remove_all(paths.backupFolder());
    // A plain file where the backup folder should be makes the backup fail.
    writeBytes(paths.backupFolder(), {0}); // a file where the folder should be
    // A minute later gives a new name, so a new backup is attempted rather than a same-minute
    // replacement.
    fake.clock.advance(60.0);
    store().createBackup();
    ASSERT_EQ(fake.alerts.shown.size(), 1u);
    EXPECT_EQ(fake.alerts.shown[0].message, "Could not create backup.");
    // The failed backup leaves the list as it was.
    EXPECT_EQ(store().backups(), listBefore);
}

TEST_F(LibraryStoreTest, RestoreAsksReplacesAndSaves) {
    const auto original = sampleLibrary(1, 1);
    writeArchive(paths.localLibraryFile(), "palettes", original);
    load();
    // at() stops the test here if the load made no backup.
    const BackupEntry backup = store().backups().at(0);
    store().replacePalettes(sampleLibrary(3, 1));
    store().saveData();

    // Answer 1 cancels, so the three-palette library stays.
    fake.alerts.answers = {1}; // Cancel
    store().selectBackup(backup);
    EXPECT_EQ(store().palettes()->size(), 3u);

    // Answer 0 restores and also saves, so both memory and file match the backup.
    fake.alerts.answers = {0}; // Restore
    store().selectBackup(backup);
    EXPECT_EQ(fake.alerts.shown.back().title, "Restore Palettes");
    EXPECT_TRUE(deepEqual(*store().palettes(), *original));
    EXPECT_TRUE(deepEqual(*readLibrary(paths.localLibraryFile()), *original));

    // A backup whose file is missing is reported rather than restored.
    store().selectBackup({"gone", paths.backupFolder() / "gone"});
    EXPECT_EQ(fake.alerts.shown.back().message, "Backup is not available.");
}

TEST_F(LibraryStoreTest, MigrationReadsTheSandboxEditionOnce) {
    load();
    // Without a sandbox-edition file nothing is loaded and nothing saved, so the local file is not
    // even created.
    store().migrateFromSandboxEdition(); // no such file: nothing changes, nothing saved
    EXPECT_EQ(store().palettes()->size(), 0u);
    EXPECT_FALSE(fs::exists(paths.localLibraryFile()));

    const auto theirs = sampleLibrary(2, 1);
    writeArchive(paths.sandboxEditionLibraryFile(), "palettes", theirs);
    // Answer 0 accepts the warning; the imported library is then written to the local file.
    fake.alerts.answers = {0};
    store().migrateFromSandboxEdition();
    EXPECT_EQ(fake.alerts.shown.back().title, "Warning!");
    EXPECT_TRUE(deepEqual(*readLibrary(paths.localLibraryFile()), *theirs));
    EXPECT_EQ(paths.sandboxEditionLibraryFile(),
              paths.homeFolder / ".var/app/app.tintwell.Tintwell/data/Tintwell/Palettes.twpdb");
}

TEST_F(LibraryStoreTest, PickingAFolderMovesTheLibraryThere) {
    const auto mine = sampleLibrary(1, 1);
    writeArchive(paths.localLibraryFile(), "palettes", mine);
    load();

    // A cancelled panel leaves the library where it is.
    fake.panels.answers = {std::nullopt}; // cancelled: nothing changes
    store().selectDropboxPath();
    EXPECT_EQ(store().dataPath(), paths.localLibraryFile());
    // The open panel was asked to choose folders.
    EXPECT_TRUE(fake.panels.openRequests.back().chooseFolders);

    const fs::path empty = temp.path() / "empty";
    fs::create_directories(empty);
    // An empty folder receives the library in memory, the path is stored in the settings, and one
    // change-check timer runs.
    fake.panels.answers = {empty.string()};
    store().selectDropboxPath();
    EXPECT_TRUE(deepEqual(*readLibrary(empty / "Palettes.twpdb"), *mine));
    EXPECT_EQ(fake.settings.textValue("dropboxPath"), empty.string());
    EXPECT_EQ(fake.clock.runningTimers(), 1u);

    const auto theirs = sampleLibrary(2, 2);
    const fs::path holding = temp.path() / "holding";
    // A folder that already holds a library is loaded rather than overwritten; the minute's
    // advance gives its backup a new name, making two.
    writeArchive(holding / "Palettes.twpdb", "palettes", theirs);
    fake.clock.advance(60.0);
    fake.panels.answers = {holding.string()};
    store().selectDropboxPath();
    EXPECT_TRUE(deepEqual(*store().palettes(), *theirs));
    EXPECT_EQ(store().loadDate(), fake.clock.now());
    EXPECT_EQ(store().backups().size(), 2u);
    EXPECT_EQ(fake.clock.runningTimers(), 1u);

    // Turning the feature off writes the library in memory to the local file.
    fake.settings.setBool("useIcloud", false);
    // Turning the feature off synchronises the settings once; the data path switches only after
    // 0.3 s, and then the local file holds the library in memory.
    store().changeDatabaseLocation();
    EXPECT_EQ(fake.settings.synchronizeCount, 1);
    EXPECT_EQ(store().dataPath(), holding / "Palettes.twpdb"); // not before 0.3 s
    fake.clock.advance(0.3);
    EXPECT_EQ(store().dataPath(), paths.localLibraryFile());
    EXPECT_TRUE(deepEqual(*readLibrary(paths.localLibraryFile()), *theirs));
}

// While another program holds the library's lock the save waits, then gives up without
// writing; the next save writes everything.
TEST_F(LibraryStoreTest, ASaveWaitsForAnotherWriterAndTheNextSaveWrites) {
    writeArchive(paths.localLibraryFile(), "palettes", sampleLibrary(1, 1));
    load();
    // Shortens the wait for the lock so the blocked save gives up after 100 ms.
    store().setLockWait(std::chrono::milliseconds(100));
    store().appendPalette(newPaletteRecord(Date{0}, "MINE"));
    const auto before = fileBytes(paths.localLibraryFile());
    {
        // A second lock on the same file in this process stands for another program holding it.
        const LibraryFileLock other(paths.localLibraryFile());
        ASSERT_TRUE(other.locked());
        // The save waits, gives up, leaves the file untouched and logs that another program holds
        // the lock.
        store().saveData();
        EXPECT_EQ(fileBytes(paths.localLibraryFile()), before);
        ASSERT_FALSE(fake.log.lines.empty());
        EXPECT_NE(fake.log.lines.back().find("another program"), std::string::npos)
            << fake.log.lines.back();
    }
    // With the other lock released at the end of the block, the save writes everything kept in
    // memory.
    store().saveData();
    EXPECT_TRUE(deepEqual(*readLibrary(paths.localLibraryFile()), *store().palettes()));
}

// A library file that is a symbolic link is saved through it: the target gets the data, in its
// own folder, and the link stays a link.
TEST_F(LibraryStoreTest, ASymlinkedLibraryIsSavedToItsTarget) {
    const fs::path elsewhere = temp.path() / "elsewhere";
    const fs::path target = elsewhere / "Real.twpdb";
    writeArchive(target, "palettes", sampleLibrary(1, 1));
    fs::create_directories(paths.localLibraryFile().parent_path());
    // A relative link, resolved from the link's own folder.
    fs::create_symlink(fs::relative(target, paths.localLibraryFile().parent_path()),
                       paths.localLibraryFile());
    load();
    store().appendPalette(newPaletteRecord(Date{0}, "MINE"));
    store().saveData();

    EXPECT_TRUE(fs::is_symlink(paths.localLibraryFile()));
    // The target gained the appended palette, making two.
    EXPECT_EQ(readLibrary(target)->size(), 2u);
    // Only the target and its lock file are in the target's folder: the temporary file was
    // renamed there, not in the link's folder.
    EXPECT_EQ(filesIn(elsewhere), 2u);
    // No temporary file is left in the link's folder either.
    for (const auto& entry : fs::directory_iterator(paths.localLibraryFile().parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
    }
}

// The library and the history live under $HOME (or the XDG data home) as the settings do; the
// account database is asked only without HOME.
TEST(StoragePathsTest, DataFollowsHomeLikeTheSettings) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    // The environment is shared by the whole process, so these four variables are saved here and
    // restored at the end, keeping other tests unaffected.
    std::vector<Saved> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "TINTWELL_DATA_HOME", "TINTWELL_HOME"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        ::unsetenv(name);
    }
    ::setenv("HOME", "/tmp/someone-else", 1);
    auto paths = storagePathsFromEnvironment();
    EXPECT_EQ(paths.homeFolder, fs::path("/tmp/someone-else"));
    // Without an XDG data home, the data home is HOME plus ".local/share".
    EXPECT_EQ(paths.dataHome, fs::path("/tmp/someone-else/.local/share"));
    EXPECT_EQ(paths.localLibraryFile(),
              fs::path("/tmp/someone-else/.local/share/Tintwell PRO/Palettes.twpdb"));

    ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    // An XDG data home replaces that default.
    EXPECT_EQ(storagePathsFromEnvironment().dataHome, fs::path("/tmp/xdg-data"));

    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    // Without HOME the home folder comes from the account database and must not be empty.
    paths = storagePathsFromEnvironment();
    EXPECT_FALSE(paths.homeFolder.empty()); // the account's home folder
    EXPECT_EQ(paths.dataHome, paths.homeFolder / ".local" / "share");

    // Each variable is put back, or unset if it had no value before.
    for (const auto& s : saved) {
        if (s.value) {
            ::setenv(s.name, s.value->c_str(), 1);
        } else {
            ::unsetenv(s.name);
        }
    }
}
