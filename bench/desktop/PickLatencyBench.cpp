// SPDX-License-Identifier: GPL-3.0-or-later
// The time from the click of the screen eyedropper (X11 path) to the new current color of the
// running application: reading the device pixel from the X server, the color panel, the
// controller's complete update (texts, scheme, history, code string).
//
//   xvfb-run -a -s '-screen 0 1280x900x24' build/bench/desktop/pick_latency_bench [picks]
//
// The click itself is the picker's own handler, called directly; the X server's delivery of
// the button press is not part of the figure.

#include "qt/desktop/DesktopApplication.h"
#include "qt/panel/ColorPanel.h"
#include "qt/picking/ScreenEyedropper.h"
#include "qt/picking/X11LoupePicker.h"
#include "tests/support/TemporaryHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Stripes of many colors, so that every pick changes the current color.
class Stripes : public QWidget {
public:
    Stripes() {
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setGeometry(700, 500, 256, 64);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int x = 0; x < width(); ++x) {
            painter.setPen(QColor(x, 255 - x, (x * 7) % 256));
            painter.drawLine(x, 0, x, height());
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir home;
    tw::testsupport::useAsHome(home);
    QApplication app(argc, argv);
    const int picks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    tw::qt::DesktopApplication desktop(
        {home.filePath("config/Tintwell.conf"), nullptr, nullptr, nullptr, false, false});
    desktop.settings().setBool("is1StartDone", true);
    desktop.settings().setBool("isManualHintShownDone", true);
    desktop.start();
    Stripes stripes;
    if (!QTest::qWaitForWindowExposed(&desktop.window()) ||
        !QTest::qWaitForWindowExposed(&stripes)) {
        std::fprintf(stderr, "the windows were not shown (is there an X server?)\n");
        return 1;
    }
    // Measure once the stripes are on the screen.
    {
        const tw::qt::X11ScreenReader reader;
        const QPoint first = tw::qt::deviceFromLogical(stripes.mapToGlobal(QPoint(0, 32)));
        if (!QTest::qWaitFor([&] { return reader.pixelAt(first) == qRgb(0, 255, 0); }, 10000)) {
            std::fprintf(stderr, "the stripes did not appear on the screen\n");
            return 1;
        }
    }

    long long updates = 0;
    desktop.controller().colorString.changed().connect([&] { ++updates; });
    std::vector<double> microseconds;
    std::vector<double> readMicroseconds; // the X server's pixel alone
    int late = 0; // picks that waited for the loupe to move away (not counted)
    for (int i = 0; i < picks; ++i) {
        desktop.pickFromScreen();
        tw::qt::ColorPanel* panel = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<tw::qt::ColorPanel*>(w)) {
                panel = p;
            }
        }
        tw::qt::X11LoupePicker* picker = panel ? panel->eyedropper()->x11Picker() : nullptr;
        if (picker == nullptr || !picker->isPicking()) {
            std::fprintf(stderr, "the X11 picker did not start\n");
            return 1;
        }
        const QPoint at = tw::qt::deviceFromLogical(stripes.mapToGlobal(QPoint(i % 256, 32)));
        picker->reader().warpPointer(at);
        if (!QTest::qWaitFor([picker] { return picker->holdsInput(); }, 2000)) {
            std::fprintf(stderr, "the X11 picker did not hold the input\n");
            return 1;
        }
        QTest::qWait(40); // the loupe follows the pointer
        {
            QElapsedTimer read;
            read.start();
            (void)picker->reader().pixelAt(at);
            readMicroseconds.push_back(static_cast<double>(read.nsecsElapsed()) / 1000.0);
        }
        const long long before = updates;
        QElapsedTimer clock;
        clock.start();
        picker->pickUnderPointer();
        if (std::getenv("PICK_DEBUG")) {
            std::fprintf(stderr, "%d at %d,%d: %s updates %lld, pixel %08x\n", i, at.x(), at.y(),
                         desktop.controller().colorString().c_str(), updates - before,
                         picker->reader().pixelAt(at).value_or(0));
        }
        const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1000.0;
        if (updates == before) {
            ++late;
            if (!QTest::qWaitFor([&] { return !picker->isPicking(); }, 2000)) {
                return 1;
            }
            continue;
        }
        microseconds.push_back(elapsed);
    }
    if (microseconds.empty()) {
        std::fprintf(stderr, "no pick changed the current color\n");
        return 1;
    }
    std::sort(microseconds.begin(), microseconds.end());
    std::sort(readMicroseconds.begin(), readMicroseconds.end());
    const auto at = [&](double q) {
        return microseconds[static_cast<std::size_t>(q *
                                                     static_cast<double>(microseconds.size() - 1))];
    };
    std::printf("pick to current color (X11), %zu picks: median %.0f us, p90 %.0f us, max %.0f "
                "us; %d picks without an immediate update\n",
                microseconds.size(), at(0.5), at(0.9), microseconds.back(), late);
    std::printf("reading the device pixel alone: median %.0f us\n",
                readMicroseconds[readMicroseconds.size() / 2]);
    return 0;
}
