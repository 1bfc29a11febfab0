// The time from the click of the screen eyedropper (X11 path) to the new current color of the
// running application: reading the device pixel from the X server, the color panel, the
// controller's complete update (texts, scheme, history, code string).
//
//   xvfb-run -a -s '-screen 0 1280x900x24' build/bench/desktop/pick_latency_bench [picks]
//
// The click itself is the picker's own handler, called directly; the X server's delivery of
// the button press is not part of the figure.

#include "qt/ColorPanel.h"
#include "qt/ScreenEyedropper.h"
#include "qt/desktop/DesktopApplication.h"
#include "qt/picking/X11LoupePicker.h"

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
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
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
    QTest::qWait(200);

    long long updates = 0;
    desktop.controller().colorString.changed().connect([&] { ++updates; });
    std::vector<double> microseconds;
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
        QTest::qWaitFor([picker] { return picker->holdsInput(); }, 2000);
        const long long before = updates;
        QElapsedTimer clock;
        clock.start();
        picker->pickUnderPointer();
        if (updates == before) {
            QTest::qWaitFor([&] { return updates != before; }, 2000);
        }
        microseconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
    }
    std::sort(microseconds.begin(), microseconds.end());
    const auto at = [&](double q) {
        return microseconds[static_cast<std::size_t>(q *
                                                     static_cast<double>(microseconds.size() - 1))];
    };
    std::printf("pick to current color (X11), %d picks: median %.0f us, p90 %.0f us, max %.0f us\n",
                picks, at(0.5), at(0.9), microseconds.back());
    return 0;
}
