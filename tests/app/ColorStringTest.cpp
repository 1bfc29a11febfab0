// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/AppSettingKeys.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace keys = app::settings;

class ColorStringTest : public ::testing::Test {
protected:
    // Each test starts as a returning user whose start-up load has settled.
    void SetUp() override { h.launchAgain(); }
    AppHarness h;
};

TEST_F(ColorStringTest, NotationNumbersChooseTheString) {
    struct Case {
        std::optional<long long> kindTag;
        const char* expected;
    };
    // Each case sets the kind-tag setting, or removes it for nullopt, then checks the string.
    // Going only by the expected results: no setting gives "ff8000" without "#"; 1, 17 and -3 give
    // "#ff8000"; 22 gives upper case; 4 gives percentages.
    for (const Case c : {Case{std::nullopt, "ff8000"}, Case{1, "#ff8000"}, Case{17, "#ff8000"},
                         Case{22, "#FF8000"}, Case{4, "100%,50%,0%"}, Case{-3, "#ff8000"}}) {
        if (c.kindTag) {
            h.fakes.core.settings.setInteger(keys::kKindTag, *c.kindTag);
        } else {
            h.fakes.core.settings.remove(keys::kKindTag);
        }
        // A new notation alone rebuilds nothing; the next refresh does.
        h.app->wellColorDidChange(orange());
        // The refresh rebuilds the string and also stores it under kCurrentColorString; both are
        // checked.
        h.app->updateColorInfoAction();
        EXPECT_EQ(h.app->colorString(), c.expected);
        EXPECT_EQ(h.fakes.core.settings.textValue(keys::kCurrentColorString), c.expected);
    }
}

TEST_F(ColorStringTest, PasteColorTakesACssColorTextAndBeepsAtAnythingElse) {
    // Surrounding spaces are trimmed and the alpha of 0.5 does not show in the hex. With no kind
    // tag set, the string is the bare "ff8000".
    h.fakes.clipboard.pasteText = "  rgba(255, 128, 0, 0.5) ";
    h.app->pasteColor();
    EXPECT_EQ(h.app->information().hex, "#ff8000");
    EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::dismissed);
    EXPECT_EQ(h.app->colorString(), "ff8000");
    EXPECT_EQ(h.fakes.beep.count, 0);

    // hsl(240, 100%, 50%) is pure blue, hence #0000ff.
    h.fakes.clipboard.pasteText = "hsl(240, 100%, 50%)";
    h.app->pasteColor();
    EXPECT_EQ(h.app->information().hex, "#0000ff");

    // Three failures, one beep each: a word, no text on the clipboard, and an empty text.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>("Hello"), std::optional<std::string>(),
          std::optional<std::string>("")}) {
        h.fakes.clipboard.pasteText = text;
        h.app->pasteColor();
    }
    EXPECT_EQ(h.fakes.beep.count, 3);
    EXPECT_EQ(h.app->information().hex, "#0000ff"); // unchanged
}

TEST_F(ColorStringTest, WithoutAutomaticCopyOnlyTheCopyActionCopies) {
    // Copies made while launching are cleared, so only this test's copies are counted.
    h.fakes.clipboard.copies.clear();
    h.app->wellColorDidChange(orange());
    EXPECT_EQ(h.app->colorString(), "ff8000");
    EXPECT_TRUE(h.fakes.clipboard.copies.empty());

    h.app->copyToClipboard();
    EXPECT_EQ(h.fakes.clipboard.copies, std::vector<std::string>{"ff8000"});
}

TEST_F(ColorStringTest, AutomaticCopyCopiesEveryChange) {
    h.fakes.core.settings.setBool(keys::kCopyAutomatically, true);
    h.fakes.clipboard.copies.clear();
    // The HEX field reads short text as a number padded on the left: "ff8" becomes "000ff8".
    h.app->hexFieldDidChange("ff");
    h.app->hexFieldDidChange("ff8");
    EXPECT_EQ(h.fakes.clipboard.copies.back(), "000ff8");
    // At least one copy per change; more are allowed.
    EXPECT_GE(h.fakes.clipboard.copies.size(), 2u);
}

TEST_F(ColorStringTest, CopyButtonBlinksAndEndsVisibleEvenWhenCopiedTwice) {
    std::vector<std::pair<double, bool>> states;
    auto& clock = h.fakes.core.clock;
    const double start = clock.now();
    // Records the elapsed time and the visibility at every change of the button.
    h.app->copyButtonVisible.changed().connect(
        [&] { states.emplace_back(clock.now() - start, h.app->copyButtonVisible()); });

    h.app->copyToClipboard();
    clock.advance(1.0);
    // A blink hides the button at once, then flips it every 0.125 s: three hides and three shows,
    // ending visible at 0.625.
    const std::vector<std::pair<double, bool>> blink = {
        {0.0, false}, {0.125, true}, {0.25, false}, {0.375, true}, {0.5, false}, {0.625, true}};
    EXPECT_EQ(states, blink);

    // A second copy 0.3 s into a blink and a third after it still leave the button visible once
    // the clock has moved on.
    h.app->copyToClipboard();
    clock.advance(0.3);
    h.app->copyToClipboard();
    clock.advance(1.0);
    EXPECT_TRUE(h.app->copyButtonVisible());
}

} // namespace
} // namespace tw::testsupport
