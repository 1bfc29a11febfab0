// SPDX-License-Identifier: GPL-3.0-or-later
// Drags across the color panel's wheel of the running application at the pace of a mouse (60
// moves a second) while the preview window is open and shown as seen with a color-vision
// deficiency. Reports the current-color updates per second (each hands the preview a new page
// through the simulation filter), the pages the web view finished drawing per second, and how
// long after the last move the preview shows the last color.
//
//   simulated_preview_drag_bench [moves] [vision]   (default 600 and Deuteranopia; "Normal
//                                                    Vision" for the same without simulation;
//                                                    offscreen, in a throw-away home folder)

#include "qt/desktop/DesktopApplication.h"
#include "qt/panel/ColorPanel.h"
#include "qt/panel/ColorWheel.h"
#include "qt/preview/PreviewView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    tw::app::Vision vision = tw::app::Vision::deuteranopia;
    if (argc > 2) {
        for (const auto& entry : tw::app::visionMenu()) {
            if (std::strcmp(entry.menuName, argv[2]) == 0) {
                vision = entry.vision;
            }
        }
    }

    tw::qt::DesktopApplication desktop(
        {home.filePath("config/Tintwell.conf"), nullptr, nullptr, nullptr, false});
    desktop.settings().setBool("is1StartDone", true);
    desktop.settings().setBool("isManualHintShownDone", true);
    desktop.start();
    desktop.controller().showInformationView();
    if (!QTest::qWaitForWindowExposed(&desktop.window())) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }
    desktop.vision().choose({vision, 1.0});
    desktop.controller().previewAction(1); // the web template
    tw::qt::PreviewView* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* view = w->findChild<tw::qt::PreviewView*>(); view && w->isVisible()) {
            preview = view;
        }
    }
    if (!preview) {
        std::fprintf(stderr, "the preview window was not shown\n");
        return 1;
    }
    long long drawn = 0;
    long long started = 0;
    QObject::connect(preview, &QWebEngineView::loadFinished, [&](bool ok) { drawn += ok ? 1 : 0; });
    QObject::connect(preview, &QWebEngineView::loadStarted, [&] { ++started; });
    QTest::qWait(1500); // the web engine's first page
    drawn = 0;
    started = 0;

    tw::qt::ColorPanel* panel = nullptr;
    desktop.controller().clickAction();
    desktop.window().raise();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<tw::qt::ColorPanel*>(w)) {
            panel = p;
        }
    }
    if (!panel || !QTest::qWaitForWindowExposed(panel)) {
        std::fprintf(stderr, "the color panel was not shown\n");
        return 1;
    }
    long long updates = 0;
    desktop.controller().colorString.changed().connect([&] { ++updates; });

    // The mouse reports at most 60 moves a second; between moves the event loop runs.
    tw::qt::ColorWheel& wheel = *panel->wheel();
    QTest::mousePress(&wheel, Qt::LeftButton, {}, wheel.positionOf(0, 0).toPoint());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < moves; ++i) {
        const double t = static_cast<double>(i) / moves;
        const double hue = std::fmod(t * 10.0, 1.0);
        const double saturation = 0.5 - 0.5 * std::cos(t * 6.0 * std::numbers::pi);
        QTest::mouseMove(&wheel, wheel.positionOf(hue, saturation).toPoint());
        const qint64 due = (i + 1) * 1000 / 60;
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } while (timer.elapsed() < due);
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const long long drawnDuringDrag = drawn;
    QTest::mouseRelease(&wheel, Qt::LeftButton);
    // How long after the last move the preview shows the last color.
    QElapsedTimer settle;
    settle.start();
    const long long startedBefore = started;
    (void)QTest::qWaitFor([&] { return started > startedBefore || drawn > drawnDuringDrag; }, 50);
    const bool settled = QTest::qWaitFor([&] { return drawn >= started; }, 10'000);
    std::printf("vision: %s, moves: %d at 60 a second, time: %.3f s, current-color updates per "
                "second: %.1f, pages drawn per second during the drag: %.1f, last page drawn "
                "%.0f ms after the drag%s\n",
                tw::app::visionMenu()[static_cast<std::size_t>(vision)].menuName, moves, seconds,
                static_cast<double>(updates) / seconds,
                static_cast<double>(drawnDuringDrag) / seconds,
                static_cast<double>(settle.nsecsElapsed()) / 1e6,
                settled ? "" : " (still loading: gave up)");
    desktop.terminate();
    return updates > 0 ? 0 : 1;
}
