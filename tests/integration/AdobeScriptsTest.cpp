// SPDX-License-Identifier: GPL-3.0-or-later
#include "integration/AdobeScripts.h"

#include <gtest/gtest.h>

namespace tw::integration {
namespace {

// Red 1, green 0, blue 0, alpha 1, which the scripts print as the three-digit values 255, 000 and
// 000.
const ColorValue kRed = ColorValue::colorWithCalibratedRed(1, 0, 0, 1);

// When the application sends the script, every line after the first is indented by 24 spaces and
// the tag 1 sets the foreground colour.
TEST(AdobeScriptsTest, PhotoshopForegroundFromTheApplicationIndentsBy24) {
    EXPECT_EQ(adobeScript(AdobeTarget::photoshop, "Adobe Photoshop 2024", 1, kRed,
                          ScriptSender::application),
              "tell application \"Adobe Photoshop 2024\"\n"
              "                        activate\n"
              "                        set foreground color to {class:RGB color, red:255, "
              "green:000, blue:000}\n"
              "                        end tell");
}

// When the picker sends the script, every line after the first is indented by 28 spaces and
// Illustrator gets the default fill colour.
TEST(AdobeScriptsTest, IllustratorFillFromThePickerIndentsBy28) {
    EXPECT_EQ(
        adobeScript(AdobeTarget::illustrator, "Adobe Illustrator", 1, kRed, ScriptSender::picker),
        "tell application \"Adobe Illustrator\"\n"
        "                            activate\n"
        "                            set default fill color in current document to "
        "{red:255, green:000, blue:000}\n"
        "                            end tell");
}

// Tag 1 chooses foreground or fill, and both other tags checked, 0 and 2, choose background or
// stroke. Only the matching phrase is looked for, not the whole script.
TEST(AdobeScriptsTest, EveryTagButOneChoosesBackgroundOrStroke) {
    struct Case {
        AdobeTarget target;
        long long tag;
        const char* part;
    };
    for (const Case& c : {Case{AdobeTarget::photoshop, 1, "set foreground color"},
                          Case{AdobeTarget::photoshop, 0, "set background color"},
                          Case{AdobeTarget::photoshop, 2, "set background color"},
                          Case{AdobeTarget::illustrator, 1, "set default fill color"},
                          Case{AdobeTarget::illustrator, 0, "set default stroke color"},
                          Case{AdobeTarget::illustrator, 2, "set default stroke color"}}) {
        const auto script = adobeScript(c.target, "X", c.tag, kRed, ScriptSender::application);
        EXPECT_NE(script.find(c.part), std::string::npos) << c.tag << "\n" << script;
    }
}

// A stored name that is still offered is kept as is. A name not in the list, or a null pointer,
// gives the first name from adobeApplicationNames.
TEST(AdobeScriptsTest, TheMenuChoiceFallsBackToTheNewestOffered) {
    const std::string stored = "Adobe Photoshop CS6";
    const std::string gone = "Photoshop 3.0";
    EXPECT_EQ(chosenAdobeApplication(AdobeTarget::photoshop, &stored), stored);
    EXPECT_EQ(chosenAdobeApplication(AdobeTarget::photoshop, &gone),
              adobeApplicationNames(AdobeTarget::photoshop).front());
    EXPECT_EQ(chosenAdobeApplication(AdobeTarget::illustrator, nullptr),
              adobeApplicationNames(AdobeTarget::illustrator).front());
}

} // namespace
} // namespace tw::integration
