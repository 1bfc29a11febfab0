// SPDX-License-Identifier: GPL-3.0-or-later
// Drags across the color panel's wheel of the running application while the preview window
// shows the shipped web template (installed as the first start installs it) as seen with a
// color-vision deficiency. Reports the current-color updates per second (each hands the preview
// a new page, seen through the simulation: drawn through it by the view where the web engine
// draws in software, else with a filter in the page), the pages the preview showed per second
// during the drag (loaded, or put in place of the page shown), the frames the view drew per
// second, and how long after the last move the screen shows the last color as the vision sees
// it.
//
//   simulated_preview_drag_bench [moves] [vision] [moves per second]
//     default 600, Deuteranopia and 60 (a mouse's pace); "Normal Vision" for the same without
//     simulation; a faster pace shows what the preview can take rather than what a mouse
//     gives. Offscreen (QT_QPA_PLATFORM=xcb with a display: an X server), in a throw-away
//     home folder.

#include "bench/support/WheelDrag.h"
#include "preview/PreviewTemplates.h"
#include "qt/desktop/DesktopApplication.h"
#include "qt/panel/ColorPanel.h"
#include "qt/panel/ColorWheel.h"
#include "qt/preview/PreviewView.h"
#include "tests/support/TemporaryHome.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

class FrameCounter : public QObject {
public:
    long long count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    tw::testsupport::useAsHome(home);
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    const int pace = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 1000) : 60;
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
    // The templates a first start installs (the rest of a first start asks questions).
    tw::loadTemplates(desktop.settings(), tw::shippedResources());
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
    long long shown = 0;
    long long shownInPlace = 0;
    QObject::connect(preview, &tw::qt::PreviewView::pageShown, [&](bool ok, bool inPlace) {
        shown += ok ? 1 : 0;
        shownInPlace += ok && inPlace ? 1 : 0;
    });
    // The frames the view's drawing surface painted.
    FrameCounter frames;
    QWidget* surface = preview->focusProxy() ? preview->focusProxy() : preview;
    surface->installEventFilter(&frames);
    QTest::qWait(1500); // the web engine's first page
    if (shown == 0) {
        std::fprintf(stderr, "the preview showed no page\n");
        return 1;
    }
    shown = 0;
    shownInPlace = 0;
    frames.count = 0;

    desktop.controller().clickAction();
    desktop.window().raise();
    tw::qt::ColorPanel* panel = tw::bench::shownColorPanel();
    if (!panel) {
        std::fprintf(stderr, "the color panel was not shown\n");
        return 1;
    }
    long long updates = 0;
    desktop.controller().colorString.changed().connect([&] { ++updates; });

    // A mouse reports at most 60 moves a second; between moves the event loop runs.
    tw::qt::ColorWheel& wheel = *panel->wheel();
    const double seconds = tw::bench::spiralWithButtonDown(wheel, moves, pace);
    const long long shownDuringDrag = shown;
    const long long inPlaceDuringDrag = shownInPlace;
    const long long framesDuringDrag = frames.count;
    // The drag ends on a color far from the ones before it (they end near gray): the screen
    // shows it only once the last page is drawn.
    QTest::mouseMove(&wheel, wheel.positionOf(0.5, 1.0).toPoint());
    QElapsedTimer settle;
    settle.start();
    QTest::mouseRelease(&wheel, Qt::LeftButton);

    // The header's background is the current color: on screen as the vision sees it.
    const tw::ColorValue main = desktop.controller().mainColor();
    std::uint32_t pixel = qRgb(static_cast<int>(std::lround(main.red() * 255)),
                               static_cast<int>(std::lround(main.green() * 255)),
                               static_cast<int>(std::lround(main.blue() * 255)));
    desktop.vision().seePixels(std::span<std::uint32_t>(&pixel, 1));
    const QColor expected = QColor::fromRgb(pixel);
    QColor onScreen;
    const auto lastColorShown = [&] {
        onScreen = preview->grab().toImage().pixelColor(4, 4);
        return std::abs(onScreen.red() - expected.red()) <= 1 &&
               std::abs(onScreen.green() - expected.green()) <= 1 &&
               std::abs(onScreen.blue() - expected.blue()) <= 1;
    };
    // How long after the last move the screen shows the last color (looked at every 10 ms).
    const bool sameColor = QTest::qWaitFor(lastColorShown, 10'000) || lastColorShown();
    const double settleMilliseconds = static_cast<double>(settle.nsecsElapsed()) / 1e6;

    std::printf("vision: %s, moves: %d at %d a second, time: %.3f s, current-color updates per "
                "second: %.1f, pages shown per second during the drag: %.1f (%.1f in place), "
                "frames drawn per second: %.1f, last color on screen %.0f ms after the drag%s "
                "(%s, expected %s)\n",
                tw::app::visionMenu()[static_cast<std::size_t>(vision)].menuName, moves, pace,
                seconds, static_cast<double>(updates) / seconds,
                static_cast<double>(shownDuringDrag) / seconds,
                static_cast<double>(inPlaceDuringDrag) / seconds,
                static_cast<double>(framesDuringDrag) / seconds, settleMilliseconds,
                sameColor ? "" : " (not shown: gave up)", qPrintable(onScreen.name()),
                qPrintable(expected.name()));
    desktop.terminate();
    return updates > 0 && sameColor ? 0 : 1;
}
