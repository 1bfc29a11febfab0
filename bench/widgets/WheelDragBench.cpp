// SPDX-License-Identifier: GPL-3.0-or-later
// Drags across the color panel's wheel with synthetic mouse events and reports how many color
// changes per second reach the active well, each followed by the repaint it causes.
//
//   wheel_drag_bench [moves]        (default 4000; runs offscreen unless QT_QPA_PLATFORM is set)

#include "bench/support/WheelDrag.h"
#include "qt/panel/ColorPanel.h"
#include "widgets/ColorWellButton.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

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

    const double seconds = tw::bench::dragAcrossWheel(*panel.wheel(), moves);

    std::printf("moves: %d, well updates: %lld, time: %.3f s, updates per second: %.0f\n", moves,
                wellUpdates, seconds, static_cast<double>(wellUpdates) / seconds);
    return wellUpdates > 0 ? 0 : 1;
}
