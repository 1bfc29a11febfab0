// SPDX-License-Identifier: GPL-3.0-or-later
// The audit view of the selected palette.

#include "app/PaletteAudit.h"

#include "AppHarness.h"
#include "library/RecordKeys.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

// Fixture with one palette titled "Signals" and five entries in this order: #ff0000, #00ff00,
// #ff0100, #0000ff, #777777, so the near twins #ff0000 and #ff0100 sit at indices 0 and 2.
class PaletteAuditTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAgain();
        // Six answers of 1 are queued for any alerts that the adding actions in this setup raise.
        h.fakes.core.alerts.answers = {1, 1, 1, 1, 1, 1};
        h.app->addPalette();
        h.app->selectedPalette()->set(library::keys::kTitle, "Signals");
        h.app->closeAddPalette();
        // Each hex is typed into the field before addColor, so each new entry takes the color
        // currently in the field.
        for (const char* hex : {"ff0000", "00ff00", "ff0100", "0000ff", "777777"}) {
            h.app->hexFieldDidChange(hex);
            h.app->addColor();
            h.app->closeAddColor();
        }
    }
    AppHarness h;
};

TEST_F(PaletteAuditTest, WithoutASelectedPaletteThereIsNothingToAudit) {
    // With no palette selected, the audit returns an empty optional rather than a report.
    h.app->selectPalette(std::nullopt);
    EXPECT_FALSE(app::auditSelectedPalette(*h.app, 10));
}

TEST_F(PaletteAuditTest, ThePaletteIsAuditedForEachVisionWithItsLabelsAndContrasts) {
    // The second argument is the deltaE threshold: the loop below checks that every reported pair
    // is under 10.
    const auto report = app::auditSelectedPalette(*h.app, 10);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->title, "Signals");
    ASSERT_EQ(report->colors.size(), 5u);
    EXPECT_NE(report->colors[0].label.find("#ff0000"), std::string::npos);
    // WCAG: #777777 is 4.48:1 on white (colorjs.io 0.5), black 21:1 on white.
    EXPECT_NEAR(report->colors[4].againstWhite, 4.478, 0.001);
    // For any color, the WCAG ratios against white and against black multiply to 1.05 / 0.05 = 21.
    // For red, with luminance 0.2126, they are about 4.0 and 5.25.
    EXPECT_NEAR(report->colors[0].againstWhite * report->colors[0].againstBlack, 21.0, 1e-9);

    std::vector<std::string> names;
    for (const auto& vision : report->visions) {
        names.emplace_back(vision.name);
        // The near twins are too close in every vision.
        ASSERT_FALSE(vision.closePairs.empty()) << vision.name;
        // The pairs are sorted by ascending deltaE, as the inner loop checks, so front() is the
        // closest pair; first and second are indices into report->colors.
        const auto& closest = vision.closePairs.front();
        EXPECT_EQ(closest.first, 0u);
        EXPECT_EQ(closest.second, 2u);
        EXPECT_LT(closest.deltaE, 1.0);
        for (std::size_t i = 1; i < vision.closePairs.size(); ++i) {
            EXPECT_LE(vision.closePairs[i - 1].deltaE, vision.closePairs[i].deltaE);
            EXPECT_LT(vision.closePairs[i].deltaE, 10.0);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Normal vision", "Protanopia", "Deuteranopia",
                                               "Tritanopia"}));
    // Under normal vision only the twin pair falls under the threshold of 10.
    EXPECT_EQ(report->visions[0].closePairs.size(), 1u);
    EXPECT_FALSE(report->visions[0].deficiency);
}

TEST_F(PaletteAuditTest, EntriesWithoutAColorAreLeftOutAndTheThresholdIsTheUsers) {
    const auto colors = h.app->selectedPalette()->listOf(library::keys::kColors);
    // Giving the second entry unreadable color text drops it from the audit. Four colors remain,
    // so #ff0100 moves from index 2 to index 1.
    colors->items()[1].record()->set(library::keys::kMainColor, "no color");
    // A threshold of 0.01 lies below the twins' distance, so no pair is reported under normal
    // vision.
    const auto report = app::auditSelectedPalette(*h.app, 0.01);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->colors.size(), 4u);
    EXPECT_NE(report->colors[1].label.find("#ff0100"), std::string::npos);
    EXPECT_TRUE(report->visions[0].closePairs.empty()); // the twins are 0.03 apart
    // The report keeps the threshold it was given, unchanged.
    EXPECT_EQ(report->threshold, 0.01);
}

} // namespace
} // namespace tw::testsupport
