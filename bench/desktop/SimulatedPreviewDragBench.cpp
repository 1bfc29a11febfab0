// SPDX-License-Identifier: GPL-3.0-or-later
// Drags across the color panel's wheel of the running application while the preview window is
// open and shown as seen with a color-vision deficiency. Reports how many current-color updates
// reach the preview per second (each a new page through the simulation filter, handed to the
// web view) and how many of those pages the web view finished drawing per second.
//
//   simulated_preview_drag_bench [moves] [vision]   (default 1000 and Deuteranopia; offscreen,
//                                                    in a throw-away home folder)

#include "bench/support/WheelDrag.h"
#include "qt/desktop/DesktopApplication.h"
#include "qt/panel/ColorPanel.h"
#include "qt/preview/PreviewView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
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
    QObject::connect(preview, &QWebEngineView::loadFinished, [&](bool ok) { drawn += ok ? 1 : 0; });
    QTest::qWait(1500); // the web engine's first page
    drawn = 0;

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

    const double seconds = tw::bench::dragAcrossWheel(*panel->wheel(), moves);
    // The last page still drawing when the drag ends is waited for, outside the timing.
    QTest::qWait(500);
    std::printf("vision: %s, moves: %d, time: %.3f s, preview updates per second: %.0f, pages "
                "drawn per second: %.0f\n",
                tw::app::visionMenu()[static_cast<std::size_t>(vision)].menuName, moves, seconds,
                static_cast<double>(updates) / seconds, static_cast<double>(drawn) / seconds);
    desktop.terminate();
    return updates > 0 ? 0 : 1;
}
