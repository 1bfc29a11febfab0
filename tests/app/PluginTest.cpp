// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/AppSettingKeys.h"
#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "support/LibraryFixtures.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace fs = std::filesystem;
namespace keys = app::settings;

// The plug-in library's file name inside the bundle's Contents/Linux folder, checked after
// installing.
constexpr const char* kLibrary = "libTintwellApplicationPicker.so";

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bundle folder the build provides; the sanitizer build, which has no Qt, has no
        // plug-in and installs a folder of the same layout.
#ifdef TINTWELL_PICKER_BUNDLE
        fs::create_directories(h.pluginSource().parent_path());
        // Copies the whole bundle folder recursively into the place the app installs from.
        fs::copy(TINTWELL_PICKER_BUNDLE, h.pluginSource(), fs::copy_options::recursive);
#else
        // Builds the same layout by hand, with a placeholder file standing where the library goes.
        fs::create_directories(h.pluginSource() / "Contents" / "Linux");
        fs::create_directories(h.pluginSource() / "Contents" / "Resources");
        std::ofstream(h.pluginSource() / "Contents" / "Linux" / kLibrary) << "plug-in";
#endif
        // Two sample palettes are saved before any launch. The start-up refresh test reads them
        // back from the copy.
        writeArchive(h.storage().localLibraryFile(), library::keys::kPalettes, sampleLibrary(2, 2));
    }
    fs::path installed() const {
        return h.app->installedPluginPath();
    }
    fs::path copy() const {
        // Where the app keeps its copy of the library file for the plug-in. The copy exists only
        // while an installed bundle holds it.
        return h.app->pluginLibraryCopyPath();
    }

    AppHarness h;
};

TEST_F(PluginTest, EnablingRemovesAnOldBundleFirstEvenWhenCancelled) {
    h.launchAgain();
    // A stale folder in the install place shows that enabling removes an old bundle before the
    // user answers.
    fs::create_directories(installed() / "stale");
    // Answer 1 cancels the enable question.
    h.fakes.core.alerts.answers = {1};

    h.app->allowColorPickerAction();

    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "Enable ColorPicker Plugin");
    // The words of this desktop, not another platform's.
    const std::string& message = h.fakes.core.alerts.shown.back().message;
    // It says where the palettes show, and does not promise them in other programs.
    EXPECT_NE(message.find("tintwell-colorpanel"), std::string::npos) << message;
    EXPECT_EQ(message.find("from within apps like"), std::string::npos) << message;
    EXPECT_EQ(message.find("OS X"), std::string::npos);
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_FALSE(h.fakes.core.settings.boolValue(keys::kPickerEnabled));
}

TEST_F(PluginTest, EnablingInstallsTheBundleAndEverySaveRefreshesTheCopy) {
    h.launchAgain();
    // With no answer queued, enabling goes ahead, as the checks below show.
    h.app->allowColorPickerAction();

    EXPECT_TRUE(fs::exists(installed() / "Contents" / "Linux" / kLibrary));
    EXPECT_TRUE(h.fakes.core.settings.boolValue(keys::kPickerEnabled));
    // The stored menu text switches to the disable wording.
    EXPECT_EQ(h.fakes.core.settings.textValue(keys::kPickerEnabledString),
              "Disable ColorPicker Plugin");
    ASSERT_TRUE(fs::exists(copy()));

    // Adding a palette saves, and each save makes the copy match the library file byte for byte.
    h.app->addPalette();
    h.app->closeAddPalette();
    EXPECT_EQ(fileBytes(copy()), fileBytes(h.storage().localLibraryFile()));
}

TEST_F(PluginTest, DisablingRemovesTheBundleWithoutAQuestion) {
    h.launchAgain();
    h.app->allowColorPickerAction();
    const auto alerts = h.fakes.core.alerts.shown.size();

    // The second call disables the plug-in without showing any new alert.
    h.app->allowColorPickerAction();

    EXPECT_EQ(h.fakes.core.alerts.shown.size(), alerts);
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_EQ(h.fakes.core.settings.textValue(keys::kPickerEnabledString),
              "Enable ColorPicker Plugin");
}

TEST_F(PluginTest, WhileDisabledSavesNeverTouchTheColorPickerFolder) {
    h.launchAgain();
    h.app->addPalette();
    h.app->closeAddPalette();
    // While the plug-in is disabled, saving never creates the color picker folder.
    EXPECT_FALSE(fs::exists(h.configuration().colorPickerFolder));
}

TEST_F(PluginTest, AMissingBundleIsLoggedAndTheRestGoesOn) {
    // With no bundle to install, enabling logs an error but still records the setting as enabled.
    fs::remove_all(h.pluginSource());
    h.launchAgain();
    h.app->allowColorPickerAction();
    EXPECT_TRUE(h.fakes.core.log.contains("ERROR: "));
    EXPECT_TRUE(h.fakes.core.settings.boolValue(keys::kPickerEnabled));
    EXPECT_FALSE(fs::exists(copy())); // no bundle to hold it
}

TEST_F(PluginTest, StartUpRefreshSavesAfterTheDelayButNotBeforeTheLoad) {
    // The plug-in is enabled before launch and an old folder is present, so the start-up refresh
    // has an old bundle to replace.
    h.fakes.core.settings.setBool(keys::kPickerEnabled, true);
    fs::create_directories(installed() / "old-version");

    h.launchAgain(false); // the load is still running
    // The bundle is replaced during launch: an update alert is shown, the done flag is set, and
    // the old folder is gone.
    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "Color Picker Plugin Updated");
    EXPECT_EQ(h.fakes.core.alerts.shown.back().message.find("OS X"), std::string::npos);
    EXPECT_TRUE(h.fakes.core.settings.boolValue(keys::kPickerUpdateDone));
    EXPECT_FALSE(fs::exists(installed() / "old-version"));
    EXPECT_TRUE(fs::exists(installed() / "Contents" / "Linux" / kLibrary));
    const auto before = fileBytes(h.storage().localLibraryFile());

    // After the two-second delay, nothing is saved yet because the load has not finished. Neither
    // the copy nor the library file changes.
    h.fakes.core.clock.advance(2.0);
    EXPECT_FALSE(fs::exists(copy()));
    EXPECT_EQ(fileBytes(h.storage().localLibraryFile()), before);

    // Settling the worker finishes the load, and the delayed save then writes a copy holding the
    // two saved palettes.
    h.fakes.core.worker.settle();
    ASSERT_TRUE(fs::exists(copy()));
    const auto palettes =
        library::readListFromArchiveFile(copy(), library::keys::kPalettes).value();
    EXPECT_EQ(palettes->size(), 2u);

    // Later starts leave the bundle alone.
    const auto alerts = h.fakes.core.alerts.shown.size();
    // A fresh controller sees the done flag set, so launching again installs nothing and shows no
    // alert.
    h.makeController();
    h.launchAgain();
    h.fakes.core.clock.advance(2.0);
    EXPECT_EQ(h.fakes.core.alerts.shown.size(), alerts);
}

TEST_F(PluginTest, NoRefreshWhileDisabled) {
    h.launchAgain();
    // While disabled, the delay passes with no update flag set and no alert shown.
    h.fakes.core.clock.advance(2.0);
    EXPECT_FALSE(h.fakes.core.settings.boolValue(keys::kPickerUpdateDone));
    EXPECT_TRUE(h.fakes.core.alerts.shown.empty());
}

} // namespace
} // namespace tw::testsupport
