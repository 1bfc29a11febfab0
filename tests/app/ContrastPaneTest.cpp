// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast pane's controller on the fake platform.

#include "AppHarness.h"
#include "app/ContrastPaneController.h"
#include "library/RecordKeys.h"
#include "support/LibraryFixtures.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

using app::ContrastLevel;

// Shorthand for every case below: the packed 0xRRGGBB value goes straight to
// ColorValue::colorWithRGBHex, so each case can name its colors the way the WCAG examples do.
ColorValue hex(std::uint32_t value) {
    return ColorValue::colorWithRGBHex(value);
}

class ContrastPaneTest : public ::testing::Test {
protected:
    // The library must be written before launchAgain so that the relaunched app reads it and has a
    // palette for the palette case below. The controller is made only after the relaunch because
    // it takes *h.app, the app that exists once the relaunch is done.
    void SetUp() override {
        writeArchive(h.storage().localLibraryFile(), library::keys::kPalettes, sampleLibrary(1, 3));
        h.launchAgain();
        contrast = std::make_unique<app::ContrastPaneController>(*h.app, h.fakes.beep);
    }
    // Gathers the passes flag of the first five badges, in the order the Case struct lists them,
    // so that a whole row of verdicts is checked in one EXPECT_EQ.
    std::array<bool, 5> verdicts() const {
        std::array<bool, 5> result{};
        for (std::size_t i = 0; i < result.size(); ++i) {
            result[i] = contrast->report().badges[i].passes;
        }
        return result;
    }
    AppHarness h;
    std::unique_ptr<app::ContrastPaneController> contrast;
};

// The WCAG examples at the thresholds; ratios from colorjs.io 0.5 (WCAG21).
TEST_F(ContrastPaneTest, TheBadgesAreDecidedOnTheUnroundedRatio) {
    // Thresholds are 4.5 and 7 for normal text, 3 and 4.5 for large text, and 3 for graphics.
    // 0x767676 on white shows 4.54:1 and passes normal AA, while 0x777777 at 4.47:1 fails it.
    // 0x959595 shows 2.99:1 and fails every badge, so the shown figure is never rounded up to 3.0
    // before the badges are decided.
    struct Case {
        std::uint32_t text, background;
        const char* shown;
        // normal AA, normal AAA, large AA, large AAA, graphics
        std::array<bool, 5> passes;
    };
    for (const Case c : {
             Case{0x767676, 0xffffff, "4.54:1", {true, false, true, true, true}},
             Case{0x777777, 0xffffff, "4.47:1", {false, false, true, false, true}},
             Case{0x959595, 0xffffff, "2.99:1", {false, false, false, false, false}},
             Case{0x0da980, 0xffffff, "2.99:1", {false, false, false, false, false}},
             Case{0x949494, 0xffffff, "3.03:1", {false, false, true, false, true}},
             Case{0x767676, 0x000000, "4.62:1", {true, false, true, true, true}},
             Case{0x000000, 0xffffff, "21.00:1", {true, true, true, true, true}},
             Case{0xff8000, 0xff8000, "1.00:1", {false, false, false, false, false}},
         }) {
        // Each case sets both colors again, so nothing carries over from the case before. The hex
        // in the failure message names the case that failed.
        h.app->wellColorDidChange(hex(c.text));
        contrast->setSecondColor(hex(c.background));
        EXPECT_EQ(contrast->report().ratioText, c.shown) << std::hex << c.text;
        EXPECT_EQ(verdicts(), c.passes) << std::hex << c.text;
    }
}

TEST_F(ContrastPaneTest, ATranslucentTextIsLaidOverTheBackgroundFirst) {
    // Black at half opacity on white shows as #808080 (3.95:1 against white), not 21:1.
    h.app->wellColorDidChange(ColorValue::colorWithDeviceRed(0, 0, 0, 0.5));
    contrast->setSecondColor(hex(0xffffff));
    // The ratio is taken after the half-opaque black is blended onto white, so it lands between
    // 3.9 and 4.0. Unblended black would give 21.
    EXPECT_LT(contrast->report().ratio, 4.0);
    EXPECT_GT(contrast->report().ratio, 3.9);
}

TEST_F(ContrastPaneTest, TheNearestPassingColorsPassAndOneClickMakesThemCurrent) {
    h.app->wellColorDidChange(hex(0xff8000)); // 2.52:1 on white
    // Orange on white has both a nearest AA color and a nearest AAA color. The AAA one is copied
    // now because takeNearest changes the current color, and the report changes with it.
    ASSERT_TRUE(contrast->report().nearestAA);
    ASSERT_TRUE(contrast->report().nearestAAA);
    const ColorValue aaa = *contrast->report().nearestAAA;

    contrast->takeNearest(ContrastLevel::AA);
    EXPECT_GE(contrast->report().ratio, 4.5);
    // Nearest: just across the line, not anywhere beyond it.
    EXPECT_LT(contrast->report().ratio, 4.7);
    EXPECT_TRUE(contrast->report().badges[0].passes);
    // Taking the nearest color goes through the normal update, so the newest history entry already
    // carries the texts of the new color.
    EXPECT_EQ(h.app->historyEntries().front()->textOf("hex"), h.app->information().hex);

    // Orange is picked again so that the AAA search starts from the same color that produced the
    // saved suggestion.
    h.app->wellColorDidChange(hex(0xff8000));
    contrast->takeNearest(ContrastLevel::AAA);
    EXPECT_EQ(h.app->mainColor(), aaa);
    EXPECT_GE(contrast->report().ratio, 7.0);
    // Neither take may fail, and a failure would sound the beep.
    EXPECT_EQ(h.fakes.beep.count, 0);
}

TEST_F(ContrastPaneTest, SwapExchangesTheCurrentAndTheSecondColor) {
    h.app->wellColorDidChange(hex(0x336699));
    contrast->setSecondColor(hex(0xffcc00));
    const double ratio = contrast->report().ratio;
    // The ratio stays the same because the contrast ratio divides the lighter luminance by the
    // darker one, whichever color is the text.
    contrast->swap();
    EXPECT_EQ(h.app->information().hex, "#ffcc00");
    EXPECT_EQ(contrast->secondColor(), hex(0x336699));
    EXPECT_NEAR(contrast->report().ratio, ratio, 1e-12);
}

TEST_F(ContrastPaneTest, TheSecondColorComesFromTextHistoryAndPalette) {
    h.app->wellColorDidChange(hex(0xffffff));
    // Text in oklch form is parsed as well as hex. oklch(0 0 0) is black, which gives 21:1 against
    // the white current color.
    ASSERT_TRUE(contrast->setSecondColorText("oklch(0 0 0)"));
    EXPECT_EQ(contrast->report().ratioText, "21.00:1");

    const ColorValue before = contrast->secondColor();
    // Text that cannot be read returns false, beeps exactly once and keeps the previous second
    // color.
    EXPECT_FALSE(contrast->setSecondColorText("not a color"));
    EXPECT_EQ(h.fakes.beep.count, 1);
    EXPECT_EQ(contrast->secondColor(), before);

    h.app->hexFieldDidChange("aa0000");
    h.app->hexFieldDidChange("00bb00");
    // History is newest first. After two hex edits, index 0 is 00bb00 and index 1 is aa0000.
    contrast->takeSecondFromHistory(1);
    EXPECT_EQ(contrast->secondColor(), *ColorValue::colorWithHexString("aa0000"));
    // An index past the end of the history changes nothing, and no exception is expected.
    contrast->takeSecondFromHistory(100000); // past the end: nothing
    EXPECT_EQ(contrast->secondColor(), *ColorValue::colorWithHexString("aa0000"));

    h.app->selectPalette(0);
    const auto entry =
        h.app->selectedPalette()->listOf(library::keys::kColors)->items()[2].record();
    contrast->takeSecondFromPalette(2);
    EXPECT_EQ(contrast->secondColor(), entry->find(library::keys::kMainColor)->color()->color);
    // Index 3 is out of range for the palette, so the second color taken from index 2 stays.
    contrast->takeSecondFromPalette(3);
    EXPECT_EQ(contrast->secondColor(), entry->find(library::keys::kMainColor)->color()->color);
}

} // namespace
} // namespace tw::testsupport
