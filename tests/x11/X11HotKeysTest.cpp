// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/hotkeys/X11HotKeys.h"

#include "qt/hotkeys/DesktopHotKeys.h"
#include "qt/ports/QtCorePorts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace tw::qt {
namespace {

namespace flags = platform::eventflags;
using Recorder = app::ShortcutActivateDemo::Recorder;

constexpr std::int32_t kKeyC = 54; // the C key's X key code
// The key used in the conflict test. The other client and the test both use it, so the two grabs
// collide.
constexpr std::int32_t kKeyX = 53;

// True only when xdotool exits with 0.
bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// window_ is sized and placed but never shown, so each test starts with it hidden and only the hot
// key can show it.
class X11HotKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(240, 120);
        window_.move(50, 50);
    }
    QTemporaryDir folder_;
    QtSettingsStore settings_{folder_.filePath(QStringLiteral("settings.ini"))};
    QtScheduler scheduler_;
    QWidget window_;
};

// Records command plus shift with kKeyC for showHide. One press must show, activate and fully fade
// in the window, a press with NumLock on must hide it, and once cleared the keys must do nothing.
TEST_F(X11HotKeyTest, RecordedCombinationShowsThenHidesTheWindow) {
    auto grabs = std::make_unique<X11HotKeys>();
    ASSERT_TRUE(grabs->isAvailable());
    DesktopHotKeys hotKeys(settings_, scheduler_, &window_,
                           {DesktopHotKeys::Way::x11, std::move(grabs)});
    hotKeys.controller().recorderDidChange(Recorder::showHide, flags::command | flags::shift,
                                           kKeyC);
    ASSERT_TRUE(hotKeys.controller().isRegistered(Recorder::showHide));
    // Recording also writes the modifiers into settings_, and command plus shift is stored as 768.
    EXPECT_EQ(settings_.integerValue("hotKeyModifiers"), 768);

    ASSERT_FALSE(window_.isVisible());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+c")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isVisible(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isActiveWindow(); }, 3000));
    // Compared to exactly 1.0, so the wait lasts until any fade-in has finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_.windowOpacity() == 1.0; }, 2000));

    // With NumLock on the same keys still work.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+c")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_.isVisible(); }, 3000));
    // NumLock is toggled back, so the server's lock state is as it was before.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));

    // Cleared: the keys do nothing any more.
    hotKeys.controller().recorderDidChange(Recorder::showHide, 0, -1);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+c")}));
    // Nothing should happen, so a fixed wait stands in for polling before checking.
    QTest::qWait(300);
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(X11HotKeyTest, ACombinationAnotherClientHoldsIsLeftUnregistered) {
    // Another client grabs Ctrl+Alt+X first.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // Checked grab of kKeyX with Control and Mod1 on the root window. xcb_request_check returns
    // null only when the grab succeeded.
    xcb_generic_error_t* error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1,
                                    static_cast<xcb_keycode_t>(kKeyX), XCB_GRAB_MODE_ASYNC,
                                    XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    DesktopHotKeys hotKeys(settings_, scheduler_, &window_,
                           {DesktopHotKeys::Way::x11, std::make_unique<X11HotKeys>()});
    // Recording command plus option with kKeyX must fail to register, because the other client
    // already holds that grab.
    hotKeys.controller().recorderDidChange(Recorder::finder, flags::command | flags::option, kKeyX);
    EXPECT_FALSE(hotKeys.controller().isRegistered(Recorder::finder));
    EXPECT_EQ(settings_.integerValue("hotKeyFinderKeyCode"), kKeyX) << "stored all the same";
    // A free combination still registers.
    hotKeys.controller().recorderDidChange(Recorder::showHide, flags::command | flags::option,
                                           kKeyC);
    EXPECT_TRUE(hotKeys.controller().isRegistered(Recorder::showHide));
    // Disconnecting ends the other client and releases its grab.
    xcb_disconnect(other);
}

} // namespace
} // namespace tw::qt
