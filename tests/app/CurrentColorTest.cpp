// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/AppSettingKeys.h"
#include "library/RecordKeys.h"
#include "support/LibraryFixtures.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace keys = app::settings;

class CurrentColorTest : public ::testing::Test {
protected:
    // Each test starts from a relaunched app. No library file is written first.
    void SetUp() override { h.launchAgain(); }
    AppHarness h;
};

TEST_F(CurrentColorTest, OrangeShowsItsTenTexts) {
    h.app->wellColorDidChange(orange());
    const auto& info = h.app->information();
    // For orange (255, 128, 0), each channel is shown as three digits, and 128/255 rounds to 50%.
    // CMYK follows from the same numbers: yellow is 1 − 0 = 100% and magenta is 1 − 0.502 ≈ 50%.
    EXPECT_EQ(info.rgb, "255, 128, 000");
    EXPECT_EQ(info.rgbPercent, "rgb(100%,50%,0%)");
    EXPECT_EQ(info.hex, "#ff8000");
    EXPECT_EQ(info.hex2, "#FF8000");
    EXPECT_EQ(info.hue, "30°");
    EXPECT_EQ(info.saturation, "100%");
    EXPECT_EQ(info.brightness, "100%");
    EXPECT_FALSE(info.colorAsText.empty());
    EXPECT_EQ(info.alpha, "1.000");
    EXPECT_EQ(info.cmyk, "0%, 50%, 100%, 0%");
}

TEST_F(CurrentColorTest, OneUpdateFillsSchemeTextsHistoryAndStringInThatOrder) {
    auto& settings = h.fakes.core.settings;
    settings.setBool(keys::kCopyAutomatically, true);
    // The sync count is read after setBool, so the comparison below counts only the synchronize
    // done by the update.
    const int syncs = settings.synchronizeCount;
    std::vector<std::string> order;
    // One recorder is hooked to each signal before the update, so the order vector records the
    // order in which one update fires them.
    h.app->schemeColors.changed().connect([&] { order.push_back("scheme"); });
    h.app->information.changed().connect([&] { order.push_back("texts"); });
    // Comparing against the current texts inside the history handler shows that the texts are
    // filled in before the history entry is made.
    h.app->historyChanged.connect([&] {
        // The entry carries the texts of this very update.
        EXPECT_EQ(h.app->historyEntries().front()->textOf("hex"), h.app->information().hex);
        order.push_back("history");
    });
    h.app->colorString.changed().connect([&] { order.push_back("string"); });

    h.app->wellColorDidChange(orange());

    EXPECT_EQ(order, (std::vector<std::string>{"scheme", "texts", "history", "string"}));
    // With copying on, the string is stored without the '#', written to disk once and copied to
    // the clipboard.
    EXPECT_EQ(settings.textValue(keys::kCurrentColorString), "ff8000");
    EXPECT_EQ(settings.synchronizeCount, syncs + 1);
    EXPECT_EQ(h.fakes.clipboard.copies.back(), "ff8000");
}

TEST_F(CurrentColorTest, PickedColorsOfOtherModelsAreReadAsCalibratedRGB) {
    // White in the calibrated white model becomes calibrated RGB #ffffff. Device CMYK with no cyan
    // and full magenta and yellow becomes pure red.
    h.app->wellColorDidChange(ColorValue::colorWithCalibratedWhite(1.0, 1.0));
    EXPECT_EQ(h.app->mainColor().space(), ColorSpace::calibratedRGB);
    EXPECT_EQ(h.app->information().hex, "#ffffff");

    h.app->wellColorDidChange(ColorValue::colorWithDeviceCyan(0, 1, 1, 0, 1));
    EXPECT_TRUE(h.app->mainColor().usesRGBColorspace());
    EXPECT_EQ(h.app->information().hex, "#ff0000");
}

TEST_F(CurrentColorTest, ConversionIntoTheChosenSpace) {
    auto& settings = h.fakes.core.settings;
    const auto& spaces = h.app->colorSpaces();
    ASSERT_GE(spaces.size(), 2u);
    settings.setBool(keys::kConvertColor, true);
    settings.setInteger(keys::kSelectedColorSpace, 1);
    h.app->wellColorDidChange(orange());
    // With conversion on and index 1 chosen, the main color moves into spaces[1]. The well keeps
    // the color as it was picked.
    EXPECT_EQ(h.app->mainColor().space(), spaces[1].space);
    EXPECT_EQ(h.app->wellColor(), orange()); // the well keeps what was picked

    // An index outside the list leaves the picked color as it is.
    settings.setInteger(keys::kSelectedColorSpace, 99);
    // updateColorInfoAction reads the index again. Index 99 is past the list, so the main color
    // stays the picked orange.
    h.app->updateColorInfoAction();
    EXPECT_EQ(h.app->mainColor(), orange());
}

TEST_F(CurrentColorTest, ContrastColorIsTheInverseWithTheSameAlpha) {
    h.app->wellColorDidChange(ColorValue::colorWithCalibratedRed(1, 1, 1, 1));
    // Each channel becomes 1 minus itself and alpha is kept: (1, 0, 0, 0.5) becomes (0, 1, 1,
    // 0.5).
    EXPECT_EQ(h.app->contrastColor(), ColorValue::colorWithCalibratedRed(0, 0, 0, 1));
    h.app->wellColorDidChange(ColorValue::colorWithCalibratedRed(1, 0, 0, 0.5));
    EXPECT_EQ(h.app->contrastColor(), ColorValue::colorWithCalibratedRed(0, 1, 1, 0.5));
}

TEST_F(CurrentColorTest, SchemeSwatchTagsChooseTheirColor) {
    h.app->wellColorDidChange(orange());
    // The scheme is copied once, and orange is picked again before each tag, so every case reads
    // swatches from the same scheme.
    const auto scheme = *h.app->schemeColors();
    struct Case {
        int tag;
        std::size_t index;
    };
    // Tags 1, 9 and 0 all choose swatch 0, tag 3 chooses swatch 2 and tag 5 chooses swatch 4.
    // Every pick also dismisses the start prompt.
    for (const Case c : {Case{1, 0}, Case{9, 0}, Case{0, 0}, Case{3, 2}, Case{5, 4}}) {
        h.app->wellColorDidChange(orange());
        h.app->setSubColorToMain(c.tag);
        EXPECT_EQ(h.app->wellColor(), scheme[c.index]) << c.tag;
        EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::dismissed);
    }
}

TEST_F(CurrentColorTest, ChoosingARuleShowsTheHintOnceAndRecordsNothing) {
    h.app->wellColorDidChange(orange());
    const auto entries = h.app->historyEntries().size();
    // The hint alert is answered with 0, and the test expects one address to be opened.
    h.fakes.core.alerts.answers = {0};

    h.app->colorAction(SchemeKind::triad);
    ASSERT_EQ(h.fakes.core.alerts.shown.size(), 1u);
    EXPECT_EQ(h.fakes.core.alerts.shown[0].title, "Let There Be Light!");
    EXPECT_EQ(h.fakes.workspace.addresses.size(), 1u);
    EXPECT_EQ(storedSchemeKind(h.app->schemeKind()), 5);
    EXPECT_EQ(h.fakes.core.settings.integerValue(keys::kSchemeKind), 5);
    EXPECT_EQ(h.app->historyEntries().size(), entries);

    // A second rule shows no alert, so the hint appears only once. Choosing a rule adds no history
    // entry.
    h.app->colorAction(SchemeKind::complementary);
    EXPECT_EQ(h.fakes.core.alerts.shown.size(), 1u);
    EXPECT_EQ(storedSchemeKind(h.app->schemeKind()), 3);
}

TEST_F(CurrentColorTest, SelectingAnEntryRestoresItsRuleOnlyWhenSavedAsScheme) {
    h.app->store().replacePalettes(sampleLibrary(1, 2));
    const auto colors = h.app->selectedPalette()->listOf(library::keys::kColors);
    const auto asScheme = colors->items()[1].record();
    asScheme->set(library::keys::kSaveAsScheme, library::Boolean{true});
    asScheme->set(library::keys::kSchemeKind, library::Integer{7});
    // The complementary rule is chosen first, so that selecting an entry not saved as a scheme
    // shows that rule is left untouched.
    h.app->colorAction(SchemeKind::complementary);

    h.app->selectColorEntry(0);
    EXPECT_EQ(storedSchemeKind(h.app->schemeKind()), 3);
    EXPECT_EQ(h.app->mainColor(), colors->items()[0].record()->find("mainColor")->color()->color);

    h.app->selectColorEntry(1);
    // Only an entry saved as a scheme brings back its stored rule, and the rule is written to the
    // settings too.
    EXPECT_EQ(storedSchemeKind(h.app->schemeKind()), 7);
    EXPECT_EQ(h.fakes.core.settings.integerValue(keys::kSchemeKind), 7);
}

TEST_F(CurrentColorTest, AnOpenPreviewFollowsTheColor) {
    h.app->wellColorDidChange(orange());
    // While the preview is closed, a color change sends no page to it.
    EXPECT_TRUE(h.fakes.webView.pages.empty());
    h.fakes.windows.previewVisible = true;
    h.app->wellColorDidChange(ColorValue::colorWithCalibratedRed(0, 0, 1, 1));
    ASSERT_EQ(h.fakes.webView.pages.size(), 1u);
    // No template was installed: the page says so and the beep sounds.
    EXPECT_NE(h.fakes.webView.pages[0].find("No valid template"), std::string::npos);
    EXPECT_EQ(h.fakes.beep.count, 1);
}

} // namespace
} // namespace tw::testsupport
