// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The scripted drag the drag benchmarks time: the mouse goes down at the wheel's centre, then
// moves in a spiral in and out across the whole wheel (ten turns), letting the event loop paint
// what each move changed, and comes up again.

#include "qt/panel/ColorWheel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cmath>
#include <numbers>

namespace tw::bench {

// Drags across the wheel in the given number of moves; returns the seconds the moves took.
inline double dragAcrossWheel(qt::ColorWheel& wheel, int moves) {
    QTest::mousePress(&wheel, Qt::LeftButton, {}, wheel.positionOf(0, 0).toPoint());
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < moves; ++i) {
        const double t = static_cast<double>(i) / moves;
        const double hue = std::fmod(t * 10.0, 1.0);
        const double saturation = 0.5 - 0.5 * std::cos(t * 6.0 * std::numbers::pi);
        QTest::mouseMove(&wheel, wheel.positionOf(hue, saturation).toPoint());
        QCoreApplication::processEvents(); // paints what the move changed
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    QTest::mouseRelease(&wheel, Qt::LeftButton);
    return seconds;
}

} // namespace tw::bench
