// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The scripted drag the drag benchmarks time: the mouse goes down at the wheel's centre, then
// moves in a spiral in and out across the whole wheel (ten turns), letting the event loop paint
// what each move changed, and comes up again.

#include "qt/panel/ColorPanel.h"
#include "qt/panel/ColorWheel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cmath>
#include <numbers>

namespace tw::bench {

// The color panel among the application's windows, once it is shown; null when it is not.
inline qt::ColorPanel* shownColorPanel() {
    qt::ColorPanel* panel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<qt::ColorPanel*>(w)) {
            panel = p;
        }
    }
    return panel && QTest::qWaitForWindowExposed(panel) ? panel : nullptr;
}

// Presses at the wheel's centre and moves in the spiral in the given number of moves, leaving
// the button down. pace is the moves a second, with the event loop running between them (a
// mouse gives at most 60), or 0 for one pass of the event loop after each move. Returns the
// seconds the moves took.
inline double spiralWithButtonDown(qt::ColorWheel& wheel, int moves, int pace = 0) {
    QTest::mousePress(&wheel, Qt::LeftButton, {}, wheel.positionOf(0, 0).toPoint());
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < moves; ++i) {
        const double t = static_cast<double>(i) / moves;
        const double hue = std::fmod(t * 10.0, 1.0);
        const double saturation = 0.5 - 0.5 * std::cos(t * 6.0 * std::numbers::pi);
        QTest::mouseMove(&wheel, wheel.positionOf(hue, saturation).toPoint());
        if (pace <= 0) {
            QCoreApplication::processEvents(); // paints what the move changed
            continue;
        }
        const qint64 due = (i + 1) * 1000LL / pace;
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } while (timer.elapsed() < due);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Drags across the wheel in the given number of moves; returns the seconds the moves took.
inline double dragAcrossWheel(qt::ColorWheel& wheel, int moves) {
    const double seconds = spiralWithButtonDown(wheel, moves);
    QTest::mouseRelease(&wheel, Qt::LeftButton);
    return seconds;
}

} // namespace tw::bench
