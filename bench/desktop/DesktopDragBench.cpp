// SPDX-License-Identifier: GPL-3.0-or-later
// Drags across the color panel's wheel of the running application, with automatic copy on, and
// reports how many complete updates of the current color (texts, scheme, history, code string,
// clipboard, repaint) happen per second.
//
//   desktop_drag_bench [moves]     (default 2000; offscreen, in a throw-away home folder)

#include "bench/support/WheelDrag.h"
#include "qt/desktop/DesktopApplication.h"
#include "qt/panel/ColorPanel.h"
#include "tests/support/TemporaryHome.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    tw::testsupport::useAsHome(home);
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;

    tw::qt::DesktopApplication desktop(
        {home.filePath("config/Tintwell.conf"), nullptr, nullptr, nullptr, false});
    desktop.settings().setBool("copyAutomatically", true);
    // Not a first start: no welcome questions interrupt the drag.
    desktop.settings().setBool("is1StartDone", true);
    desktop.settings().setBool("isManualHintShownDone", true);
    desktop.start();
    desktop.controller().showInformationView();
    if (!QTest::qWaitForWindowExposed(&desktop.window())) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }

    desktop.controller().clickAction(); // opens the color panel for the well
    tw::qt::ColorPanel* panel = tw::bench::shownColorPanel();
    if (!panel) {
        std::fprintf(stderr, "the color panel was not shown\n");
        return 1;
    }
    long long updates = 0;
    desktop.controller().colorString.changed().connect([&] { ++updates; });

    const double seconds = tw::bench::dragAcrossWheel(*panel->wheel(), moves);
    std::printf("moves: %d, current-color updates: %lld, time: %.3f s, updates per second: %.0f\n",
                moves, updates, seconds, static_cast<double>(updates) / seconds);
    desktop.terminate();
    return updates > 0 ? 0 : 1;
}
