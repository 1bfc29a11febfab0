// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/AppSettingKeys.h"
#include "app/AutostartEntry.h"
#include "app/WebAddresses.h"
#include "support/LibraryFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace keys = app::settings;

// Each test starts from `h.launchAgain()` in `SetUp`, so settings and fakes changed by one test's
// steps are seen only by the later steps of that same test.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override { h.launchAgain(); }
    AppHarness h;
};

// Widths below 300 open the inspector and widen the window to 479; widths of 300 or more close it
// and shrink the window to 296. Trace: 299 gives 479 and visible, 300 gives 296 and hidden, and 0
// counts as below 300, so it gives 479.
TEST_F(WindowsTest, InspectorOpensBelowThreeHundredPointsAndClosesFromThere) {
    struct Case {
        double width;
        double newWidth;
        bool visible;
    };
    for (const Case c :
         {Case{300, 296, false}, Case{299, 479, true}, Case{479, 296, false}, Case{0, 479, true}}) {
        // The fake width is written before every toggle. The expected visibility alternates
        // hidden, shown, hidden, shown, so the stored setting and `inspectorOpen()` must both
        // follow each toggle.
        h.fakes.windows.width = c.width;
        h.app->toggleInspector();
        EXPECT_EQ(h.fakes.windows.width, c.newWidth) << c.width;
        EXPECT_EQ(h.fakes.core.settings.boolValue(keys::kInspectorVisible), c.visible);
        EXPECT_EQ(h.app->inspectorOpen(), c.visible);
    }
}

TEST_F(WindowsTest, HidingTheDockIconAsksThenSavesAndRestarts) {
    h.fakes.core.settings.setBool(keys::kHideDockIcon, true);
    // The first run answers the alert with button 1, which the test treats as cancel. The second
    // run answers 0, which confirms.
    h.fakes.core.alerts.answers = {1};
    h.app->toggleDockIcon();
    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "Warning!");
    const std::string& message = h.fakes.core.alerts.shown.back().message;
    // The alert must not use macOS terms and must say "the taskbar icon" instead.
    for (const char* macWord : {"Dock", "Finder", "Agent", "Menu bar"}) {
        EXPECT_EQ(message.find(macWord), std::string::npos) << macWord;
    }
    EXPECT_NE(message.find("the taskbar icon"), std::string::npos);
    EXPECT_EQ(h.fakes.process.relaunches, 0);
    // Cancelled: the setting is off again, so the next start does not hide the icon either.
    EXPECT_FALSE(h.fakes.core.settings.boolValue(keys::kHideDockIcon));
    // The library file is written only on the confirmed path, so its absence shows that cancelling
    // saved nothing.
    EXPECT_FALSE(std::filesystem::exists(h.storage().localLibraryFile()));

    // The setting is turned on again because the cancelled run switched it off.
    h.fakes.core.settings.setBool(keys::kHideDockIcon, true);
    h.fakes.core.alerts.answers = {0};
    h.app->toggleDockIcon();
    EXPECT_TRUE(h.fakes.core.settings.boolValue(keys::kHideDockIcon));
    EXPECT_TRUE(std::filesystem::exists(h.storage().localLibraryFile()));
    EXPECT_EQ(h.fakes.process.relaunches, 1);
    EXPECT_EQ(h.fakes.process.terminations, 1);
}

// Without the hide setting turned on, the toggle restarts at once: no alert, one relaunch and one
// termination.
TEST_F(WindowsTest, ShowingTheDockIconAgainRestartsWithoutAlert) {
    h.app->toggleDockIcon();
    EXPECT_TRUE(h.fakes.core.alerts.shown.empty());
    EXPECT_EQ(h.fakes.process.relaunches, 1);
    EXPECT_EQ(h.fakes.process.terminations, 1);
}

// The first call is answered 1 and writes no entry. The second call has no queued answer left and
// does write it.
TEST_F(WindowsTest, LoginItemIsAnAutostartEntryOnlyOnYes) {
    const auto entry = h.configuration().autostartFolder / app::kAutostartEntryName;
    h.fakes.core.alerts.answers = {1};
    h.app->addLoginItem();
    EXPECT_FALSE(std::filesystem::exists(entry));

    h.app->addLoginItem();
    const auto bytes = fileBytes(entry);
    const std::string text(bytes.begin(), bytes.end());
    // The program path contains a space, so it must appear quoted as a single Exec argument.
    EXPECT_NE(text.find("Exec=\"/opt/Tintwell PRO/bin/tintwell\"\n"), std::string::npos);
}

TEST_F(WindowsTest, StartPromptShowsTheManualHintOnlyOnTheFirstClick) {
    // Two clicks show the manual alert once and open the manual page once, but show the color
    // panel on both clicks.
    h.app->clickAction();
    h.app->clickAction();
    ASSERT_EQ(h.fakes.core.alerts.shown.size(), 1u);
    EXPECT_EQ(h.fakes.core.alerts.shown[0].title, "Tintwell Manual");
    EXPECT_EQ(h.fakes.workspace.addresses, std::vector<std::string>{app::web::kManualPage});
    EXPECT_EQ(h.fakes.colorPanel.shown, 2);
    EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::dismissed);
    // The late check no longer brings the prompt back.
    h.fakes.core.clock.advance(1.0);
    EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::dismissed);
}

TEST_F(WindowsTest, MenuBarItemFollowsItsSetting) {
    EXPECT_TRUE(h.app->statusItemPresent());
    // The status item starts present. Toggling while its setting is true removes it.
    h.fakes.core.settings.setBool(keys::kShowStatusItem, true);
    h.app->toggleStatusItem();
    EXPECT_FALSE(h.app->statusItemPresent());
}

TEST_F(WindowsTest, PreferencesRefreshThePluginCommandTitle) {
    // Opening preferences writes the plugin command's title into the settings and shows the window
    // exactly once.
    h.app->showPreferences();
    EXPECT_EQ(h.fakes.core.settings.textValue(keys::kPickerEnabledString),
              "Enable ColorPicker Plugin");
    EXPECT_EQ(h.fakes.windows.preferencesShown, 1);
}

TEST(AutostartEntryTest, TheProgramPathIsOneQuotedArgument) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // The rules: `"`, `$`, backtick and backslash are escaped with a backslash, and then every
    // backslash is doubled; `%` is doubled; a newline becomes the two characters `\n`.
    const Case cases[] = {
        {"/usr/bin/tintwell", R"("/usr/bin/tintwell")"},
        {"/opt/My Apps/tintwell", R"("/opt/My Apps/tintwell")"},
        // Reserved inside quotes: backslash-escaped, then the backslashes escaped once more.
        {R"(/x/a"b$c`d\e/tw)", R"("/x/a\\"b\\$c\\`d\\\\e/tw")"},
        {"/x/100%/tw", R"("/x/100%%/tw")"},
        // A line break cannot end the line and start a key of its own.
        {"/x/a\nExec=evil/tw", R"("/x/a\nExec=evil/tw")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::desktopEntryExecValue(c.path), c.exec) << c.path;
        const std::string text = app::autostartEntryText(c.path);
        // The entry text must always hold six line breaks, whatever the path, so an escaped
        // newline cannot add a line.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << c.path;
    }
}

} // namespace
} // namespace tw::testsupport
