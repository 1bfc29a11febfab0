// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/AppSettingKeys.h"
#include "app/StoredColorSetting.h"
#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "library/Records.h"
#include "preview/PreviewTemplates.h"
#include "support/LibraryFixtures.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace keys = app::settings;

// Follows the start-up sequence through AppHarness and its fakes. A first start writes defaults
// and centers the window, then times the start prompt, an update check and the login item offer on
// the virtual clock. A later start restores the stored color and scheme kind and offers nothing.
// Other tests cover unreadable stored colors, the order of work at termination, how entries made
// before the history load merge with loaded ones, and the stored color text format.
// kFirstStartColor is the color a first start shows.
const ColorValue kFirstStartColor = ColorValue::colorWithCalibratedRed(0.619, 0.718, 0.789, 1.0);

TEST(StartupTest, FirstStartWritesDefaultsAndOffersTheLoginItemNineSecondsLater) {
    AppHarness h;
    auto& settings = h.fakes.core.settings;
    // Answers are used in order; 1 declines the login item, so no autostart entry gets written.
    h.fakes.core.alerts.answers = {1}; // "No" to the login item

    h.app->awakeFromNib();
    EXPECT_TRUE(settings.boolValue(keys::kIs1StartDone));
    EXPECT_GE(settings.synchronizeCount, 1);
    EXPECT_EQ(settings.integerValue(keys::kColorSchemeKindTag), 222);
    ASSERT_TRUE(settings.textValue(keys::kICloudChangesTag));
    EXPECT_EQ(settings.integerValue(keys::kICloudChangesTag), 0);
    EXPECT_EQ(h.fakes.windows.centered, 1);
    EXPECT_TRUE(h.fakes.previewSettings.objectForKey(kWebTemplateKey));
    EXPECT_EQ(settings.textValue(keys::kCurrentColorString), "");
    EXPECT_TRUE(h.fakes.colorPanel.configured);
    // The prompt stays hidden until a timer started after launching fires.
    EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::hidden);

    h.app->applicationDidFinishLaunching();
    EXPECT_EQ(h.fakes.process.foreground, 1);
    EXPECT_EQ(h.app->mainColor(), kFirstStartColor);
    EXPECT_EQ(storedSchemeKind(h.app->schemeKind()), 222);
    EXPECT_TRUE(h.app->schemeColors().has_value());
    EXPECT_FALSE(h.app->colorString().empty());

    auto& clock = h.fakes.core.clock;
    // The prompt appears between 0.69 and 0.71 seconds. The update check has run by 7.01 seconds,
    // with no alert yet, and the login item alert is shown by 9.01 seconds.
    clock.advance(0.69);
    EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::hidden);
    clock.advance(0.02);
    EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::visible);
    clock.advance(6.3);
    EXPECT_EQ(h.fakes.updates.checks, 1);
    EXPECT_TRUE(h.fakes.core.alerts.shown.empty());
    clock.advance(2.0);
    ASSERT_EQ(h.fakes.core.alerts.shown.size(), 1u);
    EXPECT_EQ(h.fakes.core.alerts.shown[0].title, "Add To Login Items");
    // Declining leaves the autostart folder absent.
    EXPECT_FALSE(std::filesystem::exists(h.configuration().autostartFolder));
}

// One question per start: when the desktop-entry offer was put at the first start, the login
// item is offered at the next start instead of on top of it.
TEST(StartupTest, TheLoginItemOfferWaitsWhenAnotherQuestionWasAsked) {
    AppHarness h;
    auto& alerts = h.fakes.core.alerts;
    h.launch();
    // Marks that another question was asked at this start, so the login item offer is put off and
    // recorded as pending.
    h.app->startQuestionAsked();
    h.fakes.core.clock.advance(20.0);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_TRUE(h.fakes.core.settings.boolValue(keys::kLoginItemOfferPending));

    h.makeController();
    h.launch();
    alerts.answers = {1};
    // At the next start the pending offer fires between 8.9 and 9.1 seconds and clears the pending
    // flag.
    h.fakes.core.clock.advance(8.9);
    EXPECT_TRUE(alerts.shown.empty());
    h.fakes.core.clock.advance(0.2);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Add To Login Items");
    EXPECT_FALSE(h.fakes.core.settings.boolValue(keys::kLoginItemOfferPending));

    h.makeController();
    h.launch();
    h.fakes.core.clock.advance(20.0);
    EXPECT_EQ(alerts.shown.size(), 1u); // asked once only
}

TEST(StartupTest, LaterStartRestoresTheStoredColorAndOffersNothing) {
    AppHarness h;
    auto& settings = h.fakes.core.settings;
    const auto stored = ColorValue::colorWithDeviceRed(0.2, 0.4, 0.6, 0.5);
    settings.setText(keys::kColor, app::storedColorText(stored));
    settings.setInteger(keys::kSchemeKind, 5);
    // A stored color, scheme kind and hidden dock icon make this a later start; the last check
    // expects no move to the foreground with the dock icon hidden.
    settings.setBool(keys::kHideDockIcon, true);

    h.launchAgain();
    h.fakes.core.clock.advance(20.0);

    EXPECT_EQ(h.app->mainColor(), stored);
    // The restored color shows its information at once; the start prompt stays away.
    EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::dismissed);
    EXPECT_EQ(storedSchemeKind(h.app->schemeKind()), 5);
    EXPECT_EQ(h.fakes.windows.centered, 0);
    EXPECT_FALSE(h.fakes.previewSettings.objectForKey(kWebTemplateKey));
    EXPECT_TRUE(h.fakes.core.alerts.shown.empty());
    EXPECT_EQ(h.fakes.process.foreground, 0);
}

TEST(StartupTest, UnreadableStoredColorFallsBackAndRuleZeroMeansTheDefault) {
    // An empty text, non-color text, too few components and a non-numeric component all fail to
    // parse and fall back to the same device RGB default.
    for (const char* stored : {"", "garbage", "calibratedRGB 1 2", "calibratedRGB 0.1 x 0 0 1"}) {
        AppHarness h;
        h.fakes.core.settings.setText(keys::kColor, stored);
        // A stored scheme kind of 0 reads as the default 222, but only in memory.
        h.fakes.core.settings.setInteger(keys::kSchemeKind, 0);
        h.launchAgain();
        EXPECT_EQ(h.app->mainColor(), ColorValue::colorWithDeviceRed(0.371, 0.618, 0.789, 1.0))
            << stored;
        EXPECT_EQ(storedSchemeKind(h.app->schemeKind()), 222);
        h.fakes.core.clock.advance(1.0); // no color to show: the start prompt asks for one
        EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::visible);
        // The repaired rule is not written back.
        EXPECT_EQ(h.fakes.core.settings.integerValue(keys::kSchemeKind), 0);
    }
}

TEST(StartupTest, TerminationWritesHistoryThenClosesThePanelThenStoresTheColor) {
    AppHarness h;
    h.launch();
    h.app->hexFieldDidChange("336699");
    auto& settings = h.fakes.core.settings;
    const auto storedBefore = settings.textValue(keys::kColor);
    bool historyWrittenFirst = false;
    bool colorStillOld = false;
    // onClose runs while termination closes the color panel, so its snapshot shows that moment:
    // the history file already written and the stored color not yet changed.
    h.fakes.colorPanel.onClose = [&] {
        historyWrittenFirst = std::filesystem::exists(h.storage().historyFile());
        colorStillOld = settings.textValue(keys::kColor) == storedBefore;
    };
    const int syncs = settings.synchronizeCount;

    h.app->applicationWillTerminate();

    EXPECT_TRUE(historyWrittenFirst);
    EXPECT_TRUE(colorStillOld);
    EXPECT_EQ(settings.textValue(keys::kColor), app::storedColorText(h.app->mainColor()));
    // Termination synchronizes the settings exactly once.
    EXPECT_EQ(settings.synchronizeCount, syncs + 1);

    // The next launch starts with the color of the moment of quitting.
    const auto last = h.app->mainColor();
    h.makeController();
    h.launchAgain();
    EXPECT_EQ(h.app->mainColor(), last);
    const auto history = h.app->historyEntries();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front()->textOf("hex"), "#336699");
}

TEST(StartupTest, ColorsRecordedBeforeTheLoadJoinTheLoadedHistory) {
    AppHarness h;
    auto stored = library::makeList();
    const auto a = ColorValue::colorWithCalibratedRed(0.1, 0.2, 0.3, 1.0);
    const auto b = ColorValue::colorWithCalibratedRed(0.4, 0.5, 0.6, 1.0);
    // Written oldest first, as the file of another version may hold them.
    stored->append(library::newHistoryEntry(a, colorInformationOf(a), library::Date{100.0}));
    stored->append(library::newHistoryEntry(b, colorInformationOf(b), library::Date{200.0}));
    writeArchive(h.storage().historyFile(), library::keys::kHistory, stored);
    const auto c = ColorValue::colorWithCalibratedRed(0.7, 0.8, 0.9, 1.0);
    h.fakes.core.settings.setText(keys::kColor, app::storedColorText(c));

    // With false, launchAgain leaves the history load to the worker; it runs only at settle, so
    // the typed change is recorded before it.
    h.launchAgain(false);
    h.app->hexFieldDidChange("123456");
    // Two entries before the load: the launch color c and the typed 123456.
    ASSERT_EQ(h.app->historyEntries().size(), 2u); // before the load: this launch's entries
    h.fakes.core.worker.settle();

    const auto history = h.app->historyEntries();
    // After the load, the file's entries, stored oldest first, follow this launch's entries,
    // newest first: 123456, c, b, a.
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0]->textOf("hex"), "#123456");
    EXPECT_EQ(history[1]->textOf("hex"), colorInformationOf(c).hex);
    EXPECT_EQ(history[2]->textOf("hex"), colorInformationOf(b).hex);
    EXPECT_EQ(history[3]->textOf("hex"), colorInformationOf(a).hex);
}

TEST(StartupTest, TheLaunchColorDoesNotRepeatTheNewestStoredEntry) {
    AppHarness h;
    const auto c = ColorValue::colorWithCalibratedRed(0.7, 0.8, 0.9, 1.0);
    auto stored = library::makeList();
    stored->append(library::newHistoryEntry(c, colorInformationOf(c), library::Date{100.0}));
    writeArchive(h.storage().historyFile(), library::keys::kHistory, stored);
    h.fakes.core.settings.setText(keys::kColor, app::storedColorText(c));

    h.launchAgain(false);
    // The launch color equals the newest stored entry, so the merge keeps a single entry.
    h.fakes.core.worker.settle();

    EXPECT_EQ(h.app->historyEntries().size(), 1u);
}

TEST(StartupTest, StoredColorTextRoundTripsEverySpace) {
    // One third has no exact binary form, so exact equality after the round trip needs the text to
    // carry full precision.
    const double components[4] = {0.125, 1.0 / 3.0, 0.9, 0.05};
    for (auto space : {ColorSpace::calibratedRGB, ColorSpace::deviceRGB, ColorSpace::displayP3,
                       ColorSpace::deviceWhite, ColorSpace::deviceCMYK}) {
        const auto color = ColorValue::colorWithComponents(space, components, 4, 0.75);
        EXPECT_EQ(app::colorFromStoredText(app::storedColorText(color)), color);
    }
}

} // namespace
} // namespace tw::testsupport
