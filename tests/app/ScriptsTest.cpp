// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

using integration::AdobeTarget;

// Checks that the two script buttons build a script for the application chosen for each target and
// hand it to the fake script runner. It also checks that the choice comes back after a new
// controller is made, and that a failing script raises no alert. SetUp launches as a later start
// and sets the well to pure red, so every test begins with a known current color.
class ScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAgain();
        h.app->wellColorDidChange(ColorValue::colorWithCalibratedRed(1, 0, 0, 1));
    }
    AppHarness h;
};

TEST_F(ScriptsTest, ButtonsSendTheCurrentColorToTheChosenApplication) {
    h.app->chooseAdobeApplication(AdobeTarget::photoshop, "Adobe Photoshop 2023");
    h.app->psAction(1);
    h.app->aiAction(2);

    ASSERT_EQ(h.fakes.scripts.scripts.size(), 2u);
    // Red 1 becomes 255, and each channel is printed as three zero-padded digits, so zero reads as
    // 000.
    EXPECT_EQ(h.fakes.scripts.scripts[0],
              "tell application \"Adobe Photoshop 2023\"\n"
              "                        activate\n"
              "                        set foreground color to {class:RGB color, red:255, "
              "green:000, blue:000}\n"
              "                        end tell");
    EXPECT_NE(h.fakes.scripts.scripts[1].find("tell application \"" +
                                              h.app->adobeApplication(AdobeTarget::illustrator) +
                                              "\"\n"),
              std::string::npos);
    EXPECT_NE(h.fakes.scripts.scripts[1].find("set default stroke color"), std::string::npos);
}

TEST_F(ScriptsTest, TheChoiceIsRememberedInTheSettings) {
    h.app->chooseAdobeApplication(AdobeTarget::illustrator, "Adobe Illustrator CS6");
    // The expected name has to come back after makeController, which is what ties the choice to
    // the stored settings.
    h.makeController();
    EXPECT_EQ(h.app->adobeApplication(AdobeTarget::illustrator), "Adobe Illustrator CS6");
}

TEST_F(ScriptsTest, AFailedScriptShowsNothing) {
    h.fakes.scripts.succeed = false;
    const auto alerts = h.fakes.core.alerts.shown.size();
    h.app->psAction(1);
    // Advancing the clock gives anything scheduled after the failure its chance to show an alert
    // before the count is compared.
    h.fakes.core.clock.advance(1.0);
    EXPECT_EQ(h.fakes.core.alerts.shown.size(), alerts);
}

} // namespace
} // namespace tw::testsupport
