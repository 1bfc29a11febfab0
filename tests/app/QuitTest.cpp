// SPDX-License-Identifier: GPL-3.0-or-later
// Quit with changes that could not be saved: tried once more, then one question.
#include "AppHarness.h"
#include "library/ArchiveFiles.h"
#include "library/LibraryFileLock.h"
#include "library/RecordKeys.h"
#include "library/Records.h"
#include "support/LibraryFixtures.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace fs = std::filesystem;

// Button indices of the "Unsaved Changes" question, in the order checked below. When export is not
// offered, index 1 is Quit and Lose Changes.
constexpr std::size_t kTryAgain = 0;
constexpr std::size_t kExport = 1;
constexpr std::size_t kQuitAndLose = 2;

class QuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The saved library starts with one palette, so a count of 1 afterwards means a new
        // palette was not saved.
        writeArchive(h.storage().localLibraryFile(), library::keys::kPalettes, sampleLibrary(1, 2));
        h.launchAgain();
    }
    // The lock file's path is derived from the library's data path.
    fs::path lockFile() const { return library::LibraryFileLock::lockFileOf(libraryFile()); }
    fs::path libraryFile() const { return h.app->store().dataPath(); }
    // The lock file cannot be made: a folder stands in its place (as a read-only folder does
    // for a user who is not root).
    void blockTheLock() const { fs::create_directories(lockFile() / "blocked"); }
    // Removing the blocking folder lets the lock be taken again.
    void unblockTheLock() const { fs::remove_all(lockFile()); }
    // Closing the add-palette sheet triggers a save.
    void addPalette(const std::string& title) {
        h.app->addPalette();
        h.app->selectedPalette()->set(library::keys::kTitle, title);
        h.app->closeAddPalette();
    }
    std::size_t paletteCountIn(const fs::path& file) const {
        return library::readListFromArchiveFile(file, library::keys::kPalettes).value()->size();
    }
    // Keeps only the quit question, leaving out the error alerts that failed saves raise.
    std::vector<platform::AlertRequest> questions() const {
        std::vector<platform::AlertRequest> found;
        for (const auto& alert : h.fakes.core.alerts.shown) {
            if (alert.title == "Unsaved Changes") {
                found.push_back(alert);
            }
        }
        return found;
    }

    AppHarness h;
};

TEST_F(QuitTest, ASaveThatCannotTakeTheLockIsToldAsAFailedSave) {
    // With the lock blocked, the save fails with an error alert. The change stays marked unsaved
    // and the file keeps one palette.
    blockTheLock();
    addPalette("Kept");
    ASSERT_EQ(h.fakes.core.alerts.shown.size(), 1u);
    EXPECT_EQ(h.fakes.core.alerts.shown[0].title, "Error!");
    EXPECT_NE(h.fakes.core.alerts.shown[0].message.find("could not be saved"), std::string::npos);
    EXPECT_TRUE(h.app->hasUnsavedChanges());
    EXPECT_EQ(paletteCountIn(libraryFile()), 1u);
}

TEST_F(QuitTest, NothingUnsavedQuitsWithoutAQuestion) {
    // This save succeeds, so quitting finds nothing unsaved and asks nothing.
    addPalette("Saved");
    h.app->settleUnsavedChangesBeforeQuit();
    EXPECT_TRUE(h.fakes.core.alerts.shown.empty());
    EXPECT_EQ(paletteCountIn(libraryFile()), 2u);
}

TEST_F(QuitTest, AFailureThatHasPassedIsSavedAtQuitWithoutAQuestion) {
    blockTheLock();
    addPalette("Late");
    unblockTheLock();
    // The retry at quit succeeds once the lock is free, so no question is asked.
    h.app->settleUnsavedChangesBeforeQuit();
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(paletteCountIn(libraryFile()), 2u);
    EXPECT_FALSE(h.app->hasUnsavedChanges());
}

TEST_F(QuitTest, TheUsersChoiceDecidesWhatBecomesOfTheUnsavedLibrary) {
    // questionsAsked counts "Unsaved Changes" alerts. palettesInLibraryFile reaches 2 only when a
    // retry finally saves. An export leaves the library at 1 and writes 2 palettes to the exported
    // file.
    const struct {
        const char* name;
        std::deque<std::size_t> answers;
        std::deque<std::optional<std::string>> exportPaths; // relative to the test's folder
        bool unblockWhileAsked;
        std::size_t questionsAsked;
        std::size_t palettesInLibraryFile;
        std::optional<std::string> exportedFile;
    } cases[] = {
        {"quit and lose them", {kQuitAndLose}, {}, false, 1, 1, {}},
        {"try again, still failing, then lose them",
         {kTryAgain, kQuitAndLose},
         {},
         false,
         2,
         1,
         {}},
        {"try again once the cause is gone", {kTryAgain}, {}, true, 1, 2, {}},
        {"export elsewhere", {kExport}, {"elsewhere.tintwell"}, false, 1, 1, "elsewhere.tintwell"},
        {"export cancelled, asked again, then lose them",
         {kExport, kQuitAndLose},
         {std::nullopt},
         false,
         2,
         1,
         {}},
        {"export to a place that cannot be written, asked again",
         {kExport, 0 /* OK to the alert that says so */, kQuitAndLose},
         {"missing-folder/elsewhere.tintwell"},
         false,
         2,
         1,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness, so alerts, panel answers and files cannot carry over
        // between cases.
        AppHarness harness;
        writeArchive(harness.storage().localLibraryFile(), library::keys::kPalettes,
                     sampleLibrary(1, 2));
        harness.launchAgain();
        const fs::path file = harness.app->store().dataPath();
        const fs::path lock = library::LibraryFileLock::lockFileOf(file);
        // The lock is blocked before the palette is added, so that save fails.
        fs::create_directories(lock / "blocked");
        harness.app->addPalette();
        harness.app->selectedPalette()->set(library::keys::kTitle, "New");
        harness.app->closeAddPalette();
        auto& alerts = harness.fakes.core.alerts;
        // Clearing the alerts drops the save's error alert, so only alerts raised while quitting
        // are counted.
        alerts.shown.clear();
        alerts.answers = c.answers;
        // Each export path is queued for the save panel under the harness folder. nullopt stands
        // for a cancelled panel.
        for (const auto& path : c.exportPaths) {
            harness.fakes.core.panels.answers.push_back(
                path ? std::optional<std::string>((harness.folder.path() / *path).string())
                     : std::nullopt);
        }
        int asked = 0;
        // Runs as each alert opens. On the first question it can free the lock so that Try Again
        // succeeds. After five questions it forces Quit and Lose, so an endless loop ends and the
        // count check fails.
        alerts.whileOpen = [&](const platform::AlertRequest& request) {
            if (request.title != "Unsaved Changes") {
                return;
            }
            if (++asked == 1 && c.unblockWhileAsked) {
                fs::remove_all(lock);
            }
            if (asked > 5) {
                alerts.answers.assign(1, kQuitAndLose); // a question that never ends fails
            }
        };

        harness.app->settleUnsavedChangesBeforeQuit();

        std::size_t questionsAsked = 0;
        for (const auto& alert : alerts.shown) {
            if (alert.title == "Unsaved Changes") {
                ++questionsAsked;
                EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Try Again", "Export Library…",
                                                                   "Quit and Lose Changes"}));
                EXPECT_NE(alert.message.find("your library"), std::string::npos);
            }
        }
        EXPECT_EQ(questionsAsked, c.questionsAsked);
        EXPECT_EQ(paletteCountIn(file), c.palettesInLibraryFile);
        if (c.exportedFile) {
            EXPECT_EQ(paletteCountIn(harness.folder.path() / *c.exportedFile), 2u);
        }
    }
}

TEST_F(QuitTest, AnUnsavedHistoryAloneIsNotOfferedForExport) {
    // The history file's place is taken by a folder that cannot be replaced.
    const fs::path history = h.app->store().historyPath();
    // A folder takes the history file's place, so saving the history fails while the library
    // saves.
    fs::remove(history);
    fs::create_directories(history / "blocked");
    h.app->wellColorDidChange(orange());
    h.app->saveSessionNow();
    ASSERT_TRUE(h.app->hasUnsavedChanges());
    // With only two buttons offered, answer 1 is Quit and Lose Changes.
    h.fakes.core.alerts.answers = {1};
    h.app->settleUnsavedChangesBeforeQuit();
    const auto asked = questions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"Try Again", "Quit and Lose Changes"}));
    EXPECT_NE(asked[0].message.find("your history"), std::string::npos);
}

} // namespace
} // namespace tw::testsupport
