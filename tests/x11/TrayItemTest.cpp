// SPDX-License-Identifier: GPL-3.0-or-later
// The tray item on a real tray host (trayer embeds it): every way of hiding the application
// leaves it where it is.
#include "qt/desktop/MainWindow.h"
#include "qt/desktop/QtWindows.h"
#include "qt/hotkeys/DesktopHotKeys.h"
#include "qt/hotkeys/X11HotKeys.h"
#include "qt/ports/QtCorePorts.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

namespace flags = platform::eventflags;
using Recorder = app::ShortcutActivateDemo::Recorder;

constexpr std::int32_t kKeyC = 54; // the C key's X key code

// The window the tray host embeds the item in, once it shows.
QWidget* trayItemWindow() {
    // Finds the item by its Qt class name among the top-level widgets, and gives nullptr until Qt
    // has created it.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QSystemTrayIconSys")) {
            return w;
        }
    }
    return nullptr;
}

// Each test runs with a real tray host and one shown tray icon, waits until the host has embedded
// it, and uses window_ as the application window.
class TrayItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty()) {
            GTEST_SKIP() << "trayer is not installed (scripts/setup.sh installs it)";
        }
        // `--widthtype request` lets the tray's width follow the icons it holds. The width check
        // in the round-trip test relies on this.
        host_.start(QStringLiteral("trayer"),
                    {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                     QStringLiteral("right"), QStringLiteral("--widthtype"),
                     QStringLiteral("request")});
        ASSERT_TRUE(host_.waitForStarted(5000));
        // Polls until the host has taken the tray, because trayer starting does not mean the tray
        // is ready.
        ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5000));
        tray_ = std::make_unique<QSystemTrayIcon>();
        // Any solid 22 by 22 pixmap is enough to give the item something to show.
        QPixmap icon(22, 22);
        icon.fill(Qt::darkCyan);
        tray_->setIcon(QIcon(icon));
        tray_->show();
        // A visible item window is taken as the host having embedded it.
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return trayItemWindow() != nullptr && trayItemWindow()->isVisible(); }, 5000));
        window_.resize(240, 120);
        window_.move(50, 80);
    }
    void TearDown() override {
        // The icon goes first, while the host still runs, and the host is killed after.
        tray_.reset();
        if (host_.state() != QProcess::NotRunning) {
            host_.kill();
            host_.waitForFinished(3000);
        }
    }

    QProcess host_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QTemporaryDir folder_;
    // Built after folder_ by member order, so the settings file lands inside the temporary folder.
    QtSettingsStore settings_{folder_.filePath(QStringLiteral("settings.ini"))};
    QtScheduler scheduler_;
    QWidget window_;
};

// Each case shows the window, hides it one way, waits 200 ms, and expects the window hidden and
// the tray item still visible.
TEST_F(TrayItemTest, HidingTheApplicationLeavesTheTrayItem) {
    const struct {
        const char* way;
        std::function<void()> hide;
    } cases[] = {
        {"the hot key's hiding", [] { QtHotKeyWindow().hideApplication(); }},
        {"closing the window", [] { QtWindows().hideApplication(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        window_.show();
        c.hide();
        QTest::qWait(200);
        EXPECT_FALSE(window_.isVisible());
        ASSERT_NE(trayItemWindow(), nullptr);
        EXPECT_TRUE(trayItemWindow()->isVisible());
    }
}

TEST_F(TrayItemTest, TheShowHideHotKeyKeepsTheTrayItemThroughARoundTrip) {
    auto grabs = std::make_unique<X11HotKeys>();
    ASSERT_TRUE(grabs->isAvailable());
    // Turned off before the hot keys are built, so the round trips here do not depend on an
    // animation.
    settings_.setBool("disableAnimation", true);
    DesktopHotKeys hotKeys(settings_, scheduler_, &window_,
                           {DesktopHotKeys::Way::x11, std::move(grabs)});
    // Records showHide as command plus shift with kKeyC. This combination must register through
    // the X11 grab before the rounds start.
    hotKeys.controller().recorderDidChange(Recorder::showHide, flags::command | flags::shift,
                                           kKeyC);
    ASSERT_TRUE(hotKeys.controller().isRegistered(Recorder::showHide));
    for (int round = 0; round < 2; ++round) {
        // A press shows and activates the window, and a second press hides it. Two rounds check
        // that the item survives repeated hiding.
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "ctrl+shift+c"}), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isActiveWindow(); }, 3000));
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "ctrl+shift+c"}), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_.isVisible(); }, 3000));
        QTest::qWait(100);
        ASSERT_NE(trayItemWindow(), nullptr);
        EXPECT_TRUE(trayItemWindow()->isVisible()) << "round " << round;
        // A width above 1 shows that the host still gives the item real space, not just that the
        // window exists.
        EXPECT_GT(trayItemWindow()->width(), 1) << "round " << round;
    }
}

} // namespace
} // namespace tw::qt
