// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/picking/ScreenEyedropper.h"
#include "qt/picking/X11LoupePicker.h"

#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

const QColor kEven(18, 200, 99);
const QColor kOdd(240, 16, 130);
const QColor kBottom(5, 6, 7);

// A window painted device pixel by device pixel: even device columns of the top half in one
// color, odd ones in another, the bottom half in a third. Under scaling a logical pixel covers
// several device pixels, so only a device-exact read tells the columns apart.
class PatternWindow : public QWidget {
public:
    // Placed at 100,100 without window manager placement, so origin_ can be computed from the
    // requested geometry.
    PatternWindow() {
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setGeometry(100, 100, 120, 80);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal ratio = devicePixelRatioF();
        // The image is in device pixels: at ratio 2 a 120 by 80 window gives 240 by 160. Column
        // parity is therefore per device pixel.
        QImage image(size() * ratio, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Rows at or below half the device height are kBottom. At ratio 1 these are rows
                // 40 to 79.
                const QColor& c = y >= image.height() / 2 ? kBottom : (x % 2 == 0 ? kEven : kOdd);
                image.setPixelColor(x, y, c);
            }
        }
        // The ratio set on the image makes drawImage place one image pixel on one device pixel
        // instead of scaling it.
        image.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(0, 0, image);
    }
};

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

class X11Pick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        // A short wait after exposure, before reading the screen.
        QTest::qWait(100);
        origin_ = deviceFromLogical(window_.mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(dropper_.x11Picker()->isAvailable()) << "no X server";
        // Device column 0 is even, so the window's top-left pixel must read kEven if the pattern
        // is where origin_ says.
        ASSERT_EQ(dropper_.x11Picker()->reader().pixelAt(origin_), kEven.rgb())
            << "the pattern is not on screen where expected";
    }

    // Moves the pointer to the device offset in the window and starts picking; waits until the
    // picker holds the input.
    void startAt(QPoint deviceOffset) {
        X11LoupePicker* picker = dropper_.x11Picker();
        // The pointer is moved before start, so the picker begins on the intended device pixel.
        picker->reader().warpPointer(origin_ + deviceOffset);
        dropper_.start();
        ASSERT_TRUE(dropper_.isPicking());
        // Waits for the picker to hold input, so the next key or click goes to it.
        ASSERT_TRUE(QTest::qWaitFor([picker] { return picker->holdsInput(); }, 3000));
        QTest::qWait(50);
    }

    PatternWindow window_;
    // Only the x11 picker is offered, so the dropper cannot fall back to another way of picking.
    ScreenEyedropper dropper_{{app::ScreenPicker::x11}, QDBusConnection::sessionBus(), {}};
    QPoint origin_;
};

TEST_F(X11Pick, AClickTakesTheExactDevicePixel) {
    const qreal ratio = window_.devicePixelRatioF();
    // The window's height in device pixels. The last case, height - 4, lies inside the bottom
    // half.
    const int height = static_cast<int>(80 * ratio);
    struct Case {
        QPoint offset;
        QColor color;
    };
    // Offsets are device pixels: column 10 is even and 11 is odd. With scaling, both fall inside
    // one logical pixel.
    const Case cases[] = {
        {{10, 10}, kEven},
        {{11, 10}, kOdd},
        {{41, 3}, kOdd},
        {{20, height - 4}, kBottom},
    };
    for (const Case& c : cases) {
        QSignalSpy picked(&dropper_, &ScreenEyedropper::picked);
        startAt(c.offset);
        EXPECT_EQ(dropper_.x11Picker()->loupeColor(), c.color) << "the loupe shows the pixel";
        // The loupe keeps clear of the pixels it shows.
        X11LoupePicker* loupe = dropper_.x11Picker();
        // The square of 2*kRadius+1 device pixels centred on the picked pixel. The loupe window
        // must not cover it.
        const QRect shown(origin_ + c.offset -
                              QPoint(X11LoupePicker::kRadius, X11LoupePicker::kRadius),
                          QSize(2 * X11LoupePicker::kRadius + 1, 2 * X11LoupePicker::kRadius + 1));
        const QRect loupeArea(deviceFromLogical(loupe->geometry().topLeft()),
                              loupe->size() * ratio);
        EXPECT_FALSE(loupeArea.intersects(shown));
        // A real button press, through the pointer grab.
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        // The signal may already have come while xdotool ran, so the count is checked before
        // waiting.
        ASSERT_TRUE(picked.count() == 1 || picked.wait(3000));
        EXPECT_EQ(picked.first().at(0).value<QColor>(), c.color)
            << "at " << c.offset.x() << "," << c.offset.y();
        EXPECT_FALSE(dropper_.isPicking());
        EXPECT_FALSE(loupe->isVisible());
    }
}

// The pointer is moved to 41,38 under the loupe, and pickUnderPointer is called at once. The pick
// must still read the pattern's odd column, not the loupe's own pixels.
TEST_F(X11Pick, APointerThatJumpsUnderTheLoupeReadsTheScreenNotTheLoupe) {
    QSignalSpy picked(&dropper_, &ScreenEyedropper::picked);
    startAt({10, 10});
    X11LoupePicker* loupe = dropper_.x11Picker();
    const QPoint target = origin_ + QPoint(41, 38); // an odd column, under the loupe now
    const QRect loupeArea(deviceFromLogical(loupe->geometry().topLeft()),
                          loupe->size() * window_.devicePixelRatioF());
    ASSERT_TRUE(loupeArea.contains(target));
    loupe->reader().warpPointer(target);
    loupe->pickUnderPointer(); // before the loupe could follow
    ASSERT_TRUE(picked.count() == 1 || picked.wait(3000));
    EXPECT_EQ(picked.first().at(0).value<QColor>(), kOdd);
}

// Right moves from column 10 to 11, which turns the loupe kOdd, and Return picks it. A second pick
// is cancelled with Escape, which leaves picked at 1 and ends picking.
TEST_F(X11Pick, KeyboardMovesByOneDevicePixelAndEscapeCancels) {
    QSignalSpy picked(&dropper_, &ScreenEyedropper::picked);
    QSignalSpy cancelled(&dropper_, &ScreenEyedropper::cancelled);
    startAt({10, 10});
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Right")}));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return dropper_.x11Picker()->loupeColor() == kOdd; }, 3000));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(picked.wait(3000));
    EXPECT_EQ(picked.first().at(0).value<QColor>(), kOdd);

    startAt({10, 10});
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(cancelled.count() == 1 || cancelled.wait(3000));
    EXPECT_EQ(picked.count(), 1);
    EXPECT_FALSE(dropper_.isPicking());
}

} // namespace
} // namespace tw::qt
