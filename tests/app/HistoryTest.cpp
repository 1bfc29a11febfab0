// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

class HistoryTest : public ::testing::Test {
protected:
    // Each test relaunches and then empties the stored history, so it counts only the entries it
    // adds itself and none left by the launch or an earlier test.
    void SetUp() override {
        h.launchAgain();
        h.app->store().history()->items().clear();
    }
    // Reads the hex text of each entry in the order the app lists them; the expectations below
    // show the newest entry first.
    std::vector<std::string> hexes() const {
        std::vector<std::string> result;
        for (const auto& entry : h.app->historyEntries()) {
            result.push_back(entry->textOf("hex"));
        }
        return result;
    }
    // Acts as if the text were typed into the hex field; the recorded entry gains a leading '#',
    // as "aa0000" becomes "#aa0000".
    void set(const char* hex) { h.app->hexFieldDidChange(hex); }
    AppHarness h;
};

// A repeat is dropped only when it equals the newest entry: the second "aa0000" is dropped, while
// the "aa0000" that follows "00bb00" is recorded again.
TEST_F(HistoryTest, OnlyConsecutiveRepeatsAreDropped) {
    set("aa0000");
    set("aa0000");
    EXPECT_EQ(hexes(), (std::vector<std::string>{"#aa0000"}));
    set("00bb00");
    set("aa0000");
    EXPECT_EQ(hexes(), (std::vector<std::string>{"#aa0000", "#00bb00", "#aa0000"}));
}

TEST_F(HistoryTest, ColorsWithEqualHexTextsCountAsOne) {
    // Both reds give the same hex text: 0.4 × 255 = 102 and 0.4015 × 255 ≈ 102.38 both round to
    // 102, so the second change is a repeat of the newest entry.
    h.app->wellColorDidChange(ColorValue::colorWithCalibratedRed(0.4, 0.4, 0.4, 1));
    h.app->wellColorDidChange(ColorValue::colorWithCalibratedRed(0.4015, 0.4, 0.4, 1));
    EXPECT_EQ(hexes().size(), 1u);
}

TEST_F(HistoryTest, TheCapKeepsFourHundredNinetyNineAndDropsTheOldest) {
    // Records 501 distinct colors whose hex values run from 1 to 501.
    for (int i = 1; i <= 501; ++i) {
        h.app->wellColorDidChange(ColorValue::colorWithRGBHex(static_cast<std::uint32_t>(i)));
    }
    const auto list = hexes();
    // 501 entries against a cap of 499 removes the two oldest, values 1 and 2, leaving 3 as the
    // oldest; 501 is 0x1f5, the newest.
    ASSERT_EQ(list.size(), 499u);
    EXPECT_EQ(list.front(), "#0001f5"); // 501
    EXPECT_EQ(list.back(), "#000003");  // 1 and 2 went first
}

TEST_F(HistoryTest, ChoosingAnEntryMakesItCurrentAndRecordsItAgainUnlessNewest) {
    set("aa0000");
    set("00bb00");
    set("0000cc");
    h.app->showHistory();
    EXPECT_TRUE(h.app->historyPopoverVisible());

    // Index 0 is the newest entry, "#0000cc": choosing it records nothing new, yet it still closes
    // the popover.
    h.app->selectHistoryItem(0);
    EXPECT_EQ(hexes().size(), 3u);
    EXPECT_FALSE(h.app->historyPopoverVisible());

    // Index 2 is the oldest entry, "#aa0000": choosing it makes it the current color and records
    // it again at the front.
    h.app->selectHistoryItem(2);
    EXPECT_EQ(h.app->information().hex, "#aa0000");
    EXPECT_EQ(hexes(), (std::vector<std::string>{"#aa0000", "#0000cc", "#00bb00", "#aa0000"}));
    EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::dismissed);

    // Neither a cleared choice nor an index past the end of the list records anything.
    h.app->selectHistoryItem(std::nullopt);
    h.app->selectHistoryItem(40);
    EXPECT_EQ(hexes().size(), 4u);
}

TEST_F(HistoryTest, ChoosingARuleOrNotationRecordsNothing) {
    set("aa0000");
    // The fake alert answers button 1 to whatever prompt the scheme action raises.
    h.fakes.core.alerts.answers = {1};
    h.app->colorAction(SchemeKind::analogous);
    h.app->updateColorInfoAction();
    EXPECT_EQ(hexes().size(), 1u);
}

} // namespace
} // namespace tw::testsupport
