// SPDX-License-Identifier: GPL-3.0-or-later
// The first preview of a session: the milliseconds from the Preview command of a started
// application to the page shown (the web engine loaded and started, the page laid out).
// first_preview.sh runs it once per process, as only the first open pays for the engine.

#include "qt/desktop/DesktopApplication.h"
#include "qt/preview/PreviewView.h"
#include "support/FakePlatform.h"
#include "tests/support/TemporaryHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv) {
    // The linked-in engine wants the shared context made at start; the application makes it
    // with the first preview (a few milliseconds this figure leaves out).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QTemporaryDir home;
    tw::testsupport::useAsHome(home);
    tw::testsupport::ScriptedAlerts alerts;
    tw::testsupport::ScriptedPanels panels;
    tw::qt::DesktopApplication::Options options{
        home.filePath("config/Tintwell.conf"), &alerts, &panels, nullptr, false, false};
    tw::qt::DesktopApplication desktop(options);
    desktop.start();
    if (!QTest::qWaitFor([&] { return desktop.controller().palettes() != nullptr; }, 10000)) {
        std::fprintf(stderr, "the library did not load\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    desktop.controller().previewAction(1);
    tw::qt::PreviewView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = w->findChild<tw::qt::PreviewView*>()) {
            view = found;
        }
    }
    if (view == nullptr) {
        std::fprintf(stderr, "no preview window\n");
        return 1;
    }
    bool loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, view, [&](bool ok) { loaded = ok; });
    if (!QTest::qWaitFor([&] { return loaded; }, 120000)) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    return 0;
}
