// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/panel/ColorPanel.h"

#include "qt/panel/ColorWheel.h"
#include "qt/panel/ComponentSliders.h"
#include "qt/panel/GradientSlider.h"
#include "qt/picking/ScreenEyedropper.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace tw::qt {
namespace {

// One step of an 8-bit channel; for example 128 * kEightBit ≈ 0.502.
constexpr double kEightBit = 1.0 / 255.0;

// Converts the color to calibrated RGB and stops the test if that gives nothing. Otherwise each
// channel must lie within the tolerance.
void expectRGB(const ColorValue& color, double r, double g, double b, double tolerance) {
    const auto rgb = color.colorUsingColorSpace(ColorSpace::calibratedRGB);
    ASSERT_TRUE(rgb);
    EXPECT_NEAR(rgb->component(0), r, tolerance);
    EXPECT_NEAR(rgb->component(1), g, tolerance);
    EXPECT_NEAR(rgb->component(2), b, tolerance);
}

class ColorPanelTest : public ::testing::Test {
protected:
    // Waiting for the window to be exposed makes sure widget sizes, and so the wheel and slider
    // positions, are valid before a test clicks.
    void SetUp() override {
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    ColorValue lastReported(const QSignalSpy& spy) const {
        // Takes the first argument of the most recent colorChanged emission.
        return qvariant_cast<ColorValue>(spy.last().at(0));
    }

    ColorPanel panel;
};

TEST_F(ColorPanelTest, WheelDragReportsEveryMoveWithTheColorUnderThePointer) {
    panel.setColor(ColorValue::colorWithCalibratedWhite(1.0, 1.0));
    QSignalSpy spy(&panel, &ColorPanel::colorChanged);
    ColorWheel* wheel = panel.wheel();
    // The color starts at white with brightness 1, so each reported color has brightness 1 and
    // depends only on hue and saturation.
    const QPoint center = wheel->positionOf(0, 0).toPoint();

    QTest::mousePress(wheel, Qt::LeftButton, {}, center);
    std::vector<QPoint> path;
    for (int step = 1; step <= 40; ++step) {
        // Step 40 gives hue 0.999 and saturation 1; the 0.999 keeps the last hue just short of a
        // full turn.
        path.push_back(wheel->positionOf(step / 40.0 * 0.999, step / 40.0).toPoint());
    }
    for (const QPoint& point : path) {
        QTest::mouseMove(wheel, point);
    }
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, path.back());

    // The press at the centre reports once and each of the 40 moves once, 41 in all; the release
    // adds none.
    ASSERT_EQ(spy.count(), 1 + static_cast<int>(path.size()));
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Compares with the hue and saturation the wheel reads back at the rounded pixel, not the
        // requested values, so toPoint rounding cannot cause a mismatch.
        const auto [hue, saturation] = wheel->hueSaturationAt(path[i]);
        const auto reported = qvariant_cast<ColorValue>(spy.at(static_cast<int>(i) + 1).at(0));
        EXPECT_EQ(reported, ColorValue::colorWithCalibratedHue(hue, saturation, 1.0, 1.0)) << i;
    }
}

TEST_F(ColorPanelTest, WheelPositionsGiveTheirHues) {
    struct Case {
        double hue;
        double r, g, b;
    };
    // Hues are fractions of a turn: 0 is red, 0.25 is (0.5, 1, 0), 0.5 is cyan and 0.75 is (0.5,
    // 0, 1). The 0.03 tolerance absorbs pixel rounding.
    const Case cases[] = {{0.0, 1, 0, 0}, {0.25, 0.5, 1, 0}, {0.5, 0, 1, 1}, {0.75, 0.5, 0, 1}};
    panel.setColor(ColorValue::colorWithCalibratedWhite(1.0, 1.0));
    QSignalSpy spy(&panel, &ColorPanel::colorChanged);
    ColorWheel* wheel = panel.wheel();
    for (const Case& c : cases) {
        // Past the rim still picks full saturation.
        const QPointF rim = wheel->positionOf(c.hue, 1.0);
        const QPointF center = wheel->positionOf(0, 0);
        // A point 5% beyond the rim along the same radius.
        const QPoint outside = (center + (rim - center) * 1.05).toPoint();
        QTest::mouseClick(wheel, Qt::LeftButton, {}, outside);
        ASSERT_FALSE(spy.isEmpty());
        expectRGB(lastReported(spy), c.r, c.g, c.b, 0.03);
    }
    // The centre has saturation 0, which at brightness 1 gives white.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->positionOf(0, 0).toPoint());
    expectRGB(lastReported(spy), 1, 1, 1, 0.03);
}

TEST_F(ColorPanelTest, BrightnessSliderDarkensAndKeepsHue) {
    panel.setColor(ColorValue::colorWithCalibratedRed(1, 0, 0, 1));
    QSignalSpy spy(&panel, &ColorPanel::colorChanged);
    GradientSlider* brightness = panel.brightnessSlider();
    // Clicking the bottom pixel row should set brightness to about 0, reported once.
    QTest::mouseClick(brightness, Qt::LeftButton, {},
                      {brightness->width() / 2, brightness->height() - 1});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_NEAR(lastReported(spy).brightness(), 0.0, 0.01);
    // Black has no hue; raising the brightness again brings back the red.
    brightness->setFocus();
    // Home sets the slider to full brightness, and the exact red must come back, showing the hue
    // was kept through black.
    QTest::keyClick(brightness, Qt::Key_Home);
    expectRGB(lastReported(spy), 1, 0, 0, 1e-9);
}

TEST_F(ColorPanelTest, FieldsAndSlidersOfEachModelRoundTrip) {
    struct Case {
        SliderModel model;
        std::vector<int> typed;
        ColorSpace space;
        std::vector<double> components;
        std::vector<int> rgbShown;
    };
    // HSB 240,50,100 is hue 2/3, saturation 0.5 and brightness 1, i.e. RGB (0.5, 0.5, 1). 0.5 ×
    // 255 = 127.5 rounds to 128 in the fields. CMYK 0,50,100,0 shows as RGB 255,128,0.
    const Case cases[] = {
        {SliderModel::rgb,
         {255, 128, 0},
         ColorSpace::calibratedRGB,
         {1, 128 * kEightBit, 0},
         {255, 128, 0}},
        {SliderModel::hsb,
         {240, 50, 100},
         ColorSpace::calibratedRGB,
         {0.5, 0.5, 1},
         {128, 128, 255}},
        {SliderModel::cmyk, {0, 50, 100, 0}, ColorSpace::deviceCMYK, {0, 0.5, 1, 0}, {255, 128, 0}},
        {SliderModel::gray, {0}, ColorSpace::calibratedWhite, {0}, {0, 0, 0}},
    };
    panel.setCurrentTab(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.model));
        // Each case starts from the same color, so the cases do not depend on each other.
        panel.setColor(ColorValue::colorWithCalibratedRed(0.2, 0.3, 0.4, 1));
        panel.setSliderModel(c.model);
        ComponentSliders* group = panel.sliders(c.model);
        QSignalSpy spy(&panel, &ColorPanel::colorChanged);
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            QSpinBox* field = group->field(static_cast<int>(i));
            field->setFocus();
            // selectAll makes the typed digits replace the old value, and Return commits it.
            field->selectAll();
            QTest::keyClicks(field, QString::number(c.typed[i]));
            QTest::keyClick(field, Qt::Key_Return);
        }
        ASSERT_FALSE(spy.isEmpty());
        const ColorValue color = lastReported(spy);
        EXPECT_EQ(color.space(), c.space);
        for (std::size_t i = 0; i < c.components.size(); ++i) {
            EXPECT_NEAR(color.component(static_cast<int>(i)), c.components[i], 1e-9) << i;
        }
        // The sliders show what the fields say.
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            // A slider value is its field's value divided by the field's maximum; for example 128
            // of 255 gives about 0.502.
            EXPECT_NEAR(group->slider(static_cast<int>(i))->value(),
                        static_cast<double>(c.typed[i]) /
                            group->field(static_cast<int>(i))->maximum(),
                        1e-9);
        }
        // Another model shows the same color.
        panel.setSliderModel(SliderModel::rgb);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(panel.sliders(SliderModel::rgb)->field(i)->value(),
                      c.rgbShown[static_cast<std::size_t>(i)])
                << i;
        }
    }
}

TEST_F(ColorPanelTest, SliderDragFollowsThePointerAndUpdatesItsField) {
    panel.setCurrentTab(1);
    panel.setSliderModel(SliderModel::rgb);
    panel.setColor(ColorValue::colorWithCalibratedRed(0.5, 0.5, 0.5, 1));
    GradientSlider* green = panel.sliders(SliderModel::rgb)->slider(1);
    QSignalSpy spy(&panel, &ColorPanel::colorChanged);
    const int y = green->height() / 2;
    QTest::mousePress(green, Qt::LeftButton, {}, {0, y});
    QTest::mouseMove(green, {green->width() / 2, y});
    QTest::mouseMove(green, {green->width() - 1, y});
    QTest::mouseRelease(green, Qt::LeftButton, {}, {green->width() - 1, y});
    // The press at x=0 and the two moves report three colors, and the release reports none. Green
    // goes from 0 to 1 and the field ends at 255.
    ASSERT_EQ(spy.count(), 3);
    expectRGB(qvariant_cast<ColorValue>(spy.at(0).at(0)), 0.5, 0.0, 0.5, 1e-9);
    expectRGB(lastReported(spy), 0.5, 1.0, 0.5, 1e-9);
    EXPECT_EQ(panel.sliders(SliderModel::rgb)->field(1)->value(), 255);
}

TEST_F(ColorPanelTest, OpacityKeepsTheColorSpace) {
    panel.setColor(ColorValue::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1));
    QSignalSpy spy(&panel, &ColorPanel::colorChanged);
    // Opacity 40 becomes alpha 0.4, while the CMYK space and its four components stay the same.
    panel.opacityField()->setValue(40);
    ASSERT_EQ(spy.count(), 1);
    const ColorValue color = lastReported(spy);
    EXPECT_EQ(color, ColorValue::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 0.4));
    EXPECT_DOUBLE_EQ(panel.opacitySlider()->value(), 0.4);
}

TEST_F(ColorPanelTest, AColorPickedFromTheScreenIsOpaque) {
    // #11223344: a current color of opacity 0.27.
    panel.setColor(ColorValue::colorWithCalibratedRed(0x11 * kEightBit, 0x22 * kEightBit,
                                                      0x33 * kEightBit, 0x44 * kEightBit));
    QSignalSpy spy(&panel, &ColorPanel::colorChanged);
    // The picked signal is emitted directly, so no screen is read. The current opacity 0x44/255 ≈
    // 0.27 must not carry over: the result has alpha 1 and the field shows 100.
    Q_EMIT panel.eyedropper()->picked(QColor(200, 100, 50));
    ASSERT_EQ(spy.count(), 1);
    const ColorValue picked = lastReported(spy);
    expectRGB(picked, 200 * kEightBit, 100 * kEightBit, 50 * kEightBit, 1e-9);
    EXPECT_DOUBLE_EQ(picked.alpha(), 1.0);
    EXPECT_EQ(panel.opacityField()->value(), 100);
}

TEST_F(ColorPanelTest, SettingTheColorShowsItWithoutReportingIt) {
    QSignalSpy spy(&panel, &ColorPanel::colorChanged);
    // setColor must emit nothing. Pure blue shows as hue 2/3 with saturation 1, and alpha 0.5
    // shows as 50.
    panel.setColor(ColorValue::colorWithCalibratedRed(0, 0, 1, 0.5));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_NEAR(panel.wheel()->hue(), 2.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(panel.wheel()->saturation(), 1.0);
    EXPECT_EQ(panel.opacityField()->value(), 50);
}

TEST_F(ColorPanelTest, PickerPlugInsAddTabs) {
    const int before = panel.tabCount();
    auto* page = new QLabel(QStringLiteral("plug-in view"));
    // The new tab's index must equal the previous tab count, and the label text becomes its
    // tooltip.
    const int index = panel.addPickerTab(page, QIcon(), QStringLiteral("Tintwell Library"));
    EXPECT_EQ(index, before);
    EXPECT_EQ(panel.tabCount(), before + 1);
    panel.setCurrentTab(index);
    EXPECT_TRUE(page->isVisible());
    const auto* tabs = panel.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabToolTip(index), QStringLiteral("Tintwell Library"));
}

} // namespace
} // namespace tw::qt
