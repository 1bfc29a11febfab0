// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ColorWellButton.h"

#include "qt/panel/ColorPanel.h"
#include "qt/panel/ColorWheel.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace tw::widgets {
namespace {

using qt::ColorPanel;

// Follows a click on the well through the whole editing path. The well becomes the panel's active
// well, and the panel opens showing the well's color. Drags on the wheel then write back into that
// well, until another well takes over or the panel closes.
TEST(ColorWellButton, ClickActivatesThePanelWhichThenEditsTheWell) {
    ColorPanel panel;
    ColorWellButton well;
    ColorWellButton other;
    panel.attachWell(&well);
    panel.attachWell(&other);
    // The four arguments are red, green, blue and alpha, each in 0..1, so orange here is full red
    // with half green.
    const auto orange = ColorValue::colorWithCalibratedRed(1, 0.5, 0, 1);
    well.setColor(orange);
    well.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&well));

    QTest::mouseClick(&well, Qt::LeftButton);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(well.isActive());
    EXPECT_EQ(panel.activeWell(), &well);
    EXPECT_EQ(panel.color(), orange);

    // The spy is made only after activation, so it counts the wheel's changes and not the setColor
    // or the click.
    QSignalSpy wellChanges(&well, &ColorWellButton::colorChanged);
    qt::ColorWheel* wheel = panel.wheel();
    // The press lands at (0.5, 1) and the move goes to (0.6, 1). The release is at that same
    // point, so it adds no change: the count of two is one for the press and one for the move.
    QTest::mousePress(wheel, Qt::LeftButton, {}, wheel->positionOf(0.5, 1).toPoint());
    QTest::mouseMove(wheel, wheel->positionOf(0.6, 1).toPoint());
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, wheel->positionOf(0.6, 1).toPoint());
    EXPECT_EQ(wellChanges.count(), 2);
    EXPECT_EQ(well.color(), panel.color());

    // A second well takes over; the first keeps its color.
    const ColorValue kept = well.color();
    other.show();
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_FALSE(well.isActive());
    EXPECT_TRUE(other.isActive());
    // Position (0, 0) gives a color different from the one just set, so the change is visible in
    // the newly active well only.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->positionOf(0, 0).toPoint());
    EXPECT_EQ(well.color(), kept);
    EXPECT_EQ(other.color(), panel.color());

    // Closing the panel lets go of the well.
    panel.close();
    EXPECT_FALSE(other.isActive());
    EXPECT_EQ(panel.activeWell(), nullptr);
}

// A setColor on the active well shows up in the panel without the panel emitting colorChanged. The
// spy therefore stays at zero while the panel's color matches.
TEST(ColorWellButton, ActiveWellChangedElsewhereIsShownInThePanel) {
    ColorPanel panel;
    ColorWellButton well;
    panel.attachWell(&well);
    well.show();
    QTest::mouseClick(&well, Qt::LeftButton);
    QSignalSpy panelChanges(&panel, &ColorPanel::colorChanged);
    const auto green = ColorValue::colorWithCalibratedRed(0, 1, 0, 1);
    well.setColor(green);
    EXPECT_EQ(panel.color(), green);
    EXPECT_EQ(panelChanges.count(), 0);
}

// Each case builds its own mime data. Qt color data is taken as is, and hex text is taken even
// with surrounding spaces. Text that is not a color is refused and leaves the well's color
// unchanged.
TEST(ColorWellButton, TakesDroppedColors) {
    struct Case {
        const char* name;
        std::optional<QColor> colorData;
        QString text;
        std::optional<ColorValue> expected;
    };
    const Case cases[] = {
        {"color data", QColor(255, 0, 0), {}, ColorValue::colorWithCalibratedRed(1, 0, 0, 1)},
        {"hex text", std::nullopt, QStringLiteral(" #00FF80 "),
         ColorValue::colorWithHexString("#00FF80")},
        {"other text", std::nullopt, QStringLiteral("not a color"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorWellButton well;
        // This is the well's initial color, which a refused drop must leave as it is.
        const ColorValue before = well.color();
        QMimeData data;
        if (c.colorData) {
            data.setColorData(*c.colorData);
        }
        // Text is set only when the case has some, so the color-data case carries nothing else.
        if (!c.text.isEmpty()) {
            data.setText(c.text);
        }
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&well, &enter);
        // The drag enter is accepted exactly when the data yields a color.
        EXPECT_EQ(enter.isAccepted(), c.expected.has_value());
        // The drop is sent even after a refused enter, to show that it then changes nothing.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&well, &drop);
        EXPECT_EQ(well.color(), c.expected.value_or(before));
    }
}

// Setting the same color twice emits once: the second call compares equal and reports nothing.
TEST(ColorWellButton, ReportsOnlyRealChanges) {
    ColorWellButton well;
    QSignalSpy spy(&well, &ColorWellButton::colorChanged);
    const auto blue = ColorValue::colorWithCalibratedRed(0, 0, 1, 1);
    well.setColor(blue);
    well.setColor(blue);
    EXPECT_EQ(spy.count(), 1);
}

// With the well focused, Space activates it and opens the attached panel just as a click does.
TEST(ColorWellButton, KeyboardActivates) {
    ColorPanel panel;
    ColorWellButton well;
    panel.attachWell(&well);
    well.show();
    well.setFocus();
    QTest::keyClick(&well, Qt::Key_Space);
    EXPECT_TRUE(well.isActive());
    EXPECT_TRUE(panel.isVisible());
}

} // namespace
} // namespace tw::widgets
