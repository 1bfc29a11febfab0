// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/AppSettingKeys.h"
#include "app/DesktopEntryOffer.h"
#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "support/LibraryFixtures.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace tw::testsupport {
namespace {

namespace keys = app::settings;

// The check the loop applies to every title, message and button once marking is on. Text that is
// more than two characters long and wrapped in angle brackets counts as having passed through the
// catalog.
bool marked(const std::string& text) {
    return text.size() > 2 && text.front() == '<' && text.back() == '>';
}

// The alerts the controller words itself take every text from the catalog, so that they can be
// shown in the user's language.
TEST(ControllerTexts, TheControllersOwnAlertsAreWordedThroughTheCatalog) {
    // Each case names itself for failure messages and raises one kind of alert through the
    // harness.
    struct Case {
        const char* what;
        std::function<void(AppHarness&)> raise;
    };
    const Case cases[] = {
        {"scheme hint", [](AppHarness& h) { h.app->colorAction(SchemeKind::grey); }},
        {"delete palette", [](AppHarness& h) { h.app->deletePalette(); }},
        {"delete color", [](AppHarness& h) { h.app->deleteColor(); }},
        {"restore templates", [](AppHarness& h) { h.app->restoreDefaultTemplates(); }},
        {"hide the taskbar icon",
         [](AppHarness& h) {
             // Hiding the icon is set to true and the alert is answered with 1, so the toggle
             // reaches the alert it words itself.
             h.fakes.core.settings.setBool(keys::kHideDockIcon, true);
             h.fakes.core.alerts.answers = {1};
             h.app->toggleDockIcon();
         }},
        {"login item", [](AppHarness& h) { h.app->addLoginItem(); }},
        {"manual", [](AppHarness& h) { h.app->clickAction(); }},
        {"page not opened",
         [](AppHarness& h) {
             h.app->addressCouldNotBeOpened("https://a.example/%2", "no browser");
         }},
        {"plug-in help", [](AppHarness& h) { h.app->colorPickerHelp(); }},
        {"no GIMP or Inkscape", [](AppHarness& h) { h.app->sendPaletteToGimpAndInkscape(); }},
        {"ColorSchemer file not read",
         [](AppHarness& h) {
             // The XML file is left unclosed, and the open panel is answered with its path, so
             // importXML fails on unreadable content.
             const auto path = h.folder.path() / "broken.xml";
             std::ofstream(path) << "<colors><color>";
             h.fakes.core.panels.answers = {path.string()};
             h.app->importXML();
         }},
        {"desktop entry",
         [](AppHarness& h) {
             // Every folder lies under the harness's temporary folder, so the offer writes nothing
             // outside the test.
             const auto root = h.folder.path();
             app::offerDesktopEntry(h.fakes.core.ports, h.fakes.texts,
                                    {root / "applications", {root / "system"}, root / "icons"},
                                    "/opt/tintwell/tintwell", {});
         }},
    };
    // Each case gets a fresh harness so that alerts cannot leak from one case into the next.
    for (const Case& c : cases) {
        AppHarness h;
        writeArchive(h.storage().localLibraryFile(), library::keys::kPalettes, sampleLibrary(1, 1));
        h.launchAgain();
        // Alerts shown while launching are cleared before marking is turned on, so only the case's
        // own alerts are checked.
        h.fakes.core.alerts.shown.clear();
        h.fakes.texts.marking = true;
        c.raise(h);
        // At least one alert is required, so a case that shows none fails instead of passing with
        // nothing checked.
        ASSERT_FALSE(h.fakes.core.alerts.shown.empty()) << c.what;
        for (const auto& alert : h.fakes.core.alerts.shown) {
            EXPECT_TRUE(marked(alert.title)) << c.what << ": " << alert.title;
            EXPECT_TRUE(marked(alert.message)) << c.what << ": " << alert.message;
            ASSERT_FALSE(alert.buttons.empty()) << c.what;
            for (const auto& button : alert.buttons) {
                EXPECT_TRUE(marked(button)) << c.what << ": " << button;
            }
        }
    }
}

TEST(ControllerTexts, ArgumentsAreTakenAsTheyAre) {
    AppHarness h;
    h.launchAgain();
    // A "%2" in the address is part of it, not a place for the reason.
    h.app->addressCouldNotBeOpened("https://a.example/%2", "no browser");
    // Marking is off here, so the plain catalog text comes back. The "%2" inside the argument
    // stays literal, which means arguments are filled in once and never searched again for
    // placeholders.
    EXPECT_EQ(h.fakes.core.alerts.shown.back().message,
              "The page https://a.example/%2 could not be opened (no browser). Open it in a web "
              "browser yourself.");
}

} // namespace
} // namespace tw::testsupport
