// Drags across the color panel's wheel with synthetic mouse events and reports how many color
// changes per second reach the active well, each followed by the repaint it causes.
//
//   wheel_drag_bench [moves]        (default 4000; runs offscreen unless QT_QPA_PLATFORM is set)

#include "qt/ColorPanel.h"
#include "qt/ColorWheel.h"
#include "widgets/ColorWellButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4000;

    tw::qt::ColorPanel panel;
    tw::widgets::ColorWellButton well;
    panel.attachWell(&well);
    // Full brightness, so that every point of the wheel is another color.
    well.setColor(tw::ColorValue::colorWithCalibratedWhite(1.0, 1.0));
    well.show();
    if (!QTest::qWaitForWindowExposed(&well)) {
        std::fprintf(stderr, "the well was not shown\n");
        return 1;
    }
    QTest::mouseClick(&well, Qt::LeftButton);
    if (!QTest::qWaitForWindowExposed(&panel)) {
        std::fprintf(stderr, "the panel was not shown\n");
        return 1;
    }

    if (!well.isActive()) {
        std::fprintf(stderr, "the well did not become active\n");
        return 1;
    }
    long long wellUpdates = 0;
    QObject::connect(&well, &tw::widgets::ColorWellButton::colorChanged, [&] { ++wellUpdates; });

    tw::qt::ColorWheel* wheel = panel.wheel();
    QTest::mousePress(wheel, Qt::LeftButton, {}, wheel->positionOf(0, 0).toPoint());
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < moves; ++i) {
        // A spiral in and out across the whole wheel, ten turns.
        const double t = static_cast<double>(i) / moves;
        const double hue = std::fmod(t * 10.0, 1.0);
        const double saturation = 0.5 - 0.5 * std::cos(t * 6.0 * std::numbers::pi);
        QTest::mouseMove(wheel, wheel->positionOf(hue, saturation).toPoint());
        QCoreApplication::processEvents(); // paints what the move changed
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    QTest::mouseRelease(wheel, Qt::LeftButton);

    std::printf("moves: %d, well updates: %lld, time: %.3f s, updates per second: %.0f\n", moves,
                wellUpdates, seconds, static_cast<double>(wellUpdates) / seconds);
    return wellUpdates > 0 ? 0 : 1;
}
