/*
 * Tests the screen eyedropper both alone and through the color panel. A solid window of known
 * color is placed on screen, and the panel starts picking. A click over the window ends picking
 * and sends one color change, with the panel's own opacity kept. Escape ends picking, emits a
 * cancel, and later clicks pick nothing.
 */
#include "qt/ScreenEyedropper.h"

#include "qt/ColorPanel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

// A window of one solid color on the (offscreen) screen.
class SolidWindow : public QWidget {
public:
    // The palette's Window color is used with autoFillBackground, so the frameless 60×40 window is
    // entirely that color.
    explicit SolidWindow(const QColor& color) {
        setWindowFlags(Qt::FramelessWindowHint);
        QPalette p = palette();
        p.setColor(QPalette::Window, color);
        setPalette(p);
        setAutoFillBackground(true);
        setGeometry(200, 150, 60, 40);
        show();
    }
};

TEST(ScreenEyedropper, ClickPicksThePixelUnderThePointer) {
    SolidWindow target(QColor(18, 200, 99));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    // (30, 20) is the centre of the 60×40 window.
    const QPoint onTarget = target.mapToGlobal(QPoint(30, 20));
    // If reading the screen directly does not return the window's color, the picking test cannot
    // say anything and is skipped.
    if (ScreenEyedropper::colorAt(onTarget) != QColor(18, 200, 99)) {
        GTEST_SKIP() << "this platform cannot read the screen";
    }
    ColorPanel panel;
    // Half-opaque white; the 0.5 alpha must survive into the picked color.
    panel.setColor(ColorValue::colorWithCalibratedWhite(1, 0.5));
    QSignalSpy changes(&panel, &ColorPanel::colorChanged);

    panel.startEyedropper();
    ScreenEyedropper* dropper = panel.eyedropper();
    ASSERT_TRUE(dropper->isPicking());
    QTest::mouseClick(dropper, Qt::LeftButton, {}, dropper->mapFromGlobal(onTarget));

    EXPECT_FALSE(dropper->isPicking());
    ASSERT_EQ(changes.count(), 1);
    const auto picked = qvariant_cast<ColorValue>(changes.last().at(0));
    // The pixel's color with the panel's opacity.
    EXPECT_EQ(picked, ColorValue::colorWithCalibratedRed(18 / 255.0, 200 / 255.0, 99 / 255.0, 0.5));
}

TEST(ScreenEyedropper, EscapeCancels) {
    ScreenEyedropper dropper;
    QSignalSpy picked(&dropper, &ScreenEyedropper::picked);
    QSignalSpy cancelled(&dropper, &ScreenEyedropper::cancelled);
    dropper.start();
    QTest::keyClick(&dropper, Qt::Key_Escape);
    EXPECT_FALSE(dropper.isPicking());
    EXPECT_EQ(cancelled.count(), 1);
    // Clicks after the cancel pick nothing.
    QTest::mouseClick(&dropper, Qt::LeftButton);
    EXPECT_EQ(picked.count(), 0);
}

} // namespace
} // namespace tw::qt
