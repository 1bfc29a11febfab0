// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalMock.h"
#include "qt/hotkeys/DesktopHotKeys.h"
#include "qt/hotkeys/PortalGlobalShortcuts.h"
#include "qt/ports/QtCorePorts.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

namespace flags = platform::eventflags;
using Recorder = app::ShortcutActivateDemo::Recorder;

TEST(PortalShortcuts, TriggerTexts) {
    // The expected texts pair key 54 with mask 768 as CTRL+SHIFT+c, and key 71 with 2048|4096 as
    // ALT+LOGO+F5. Key 250 has no name, so it gives an empty text even with a modifier.
    EXPECT_EQ(PortalGlobalShortcuts::triggerText({54, 768}), QStringLiteral("CTRL+SHIFT+c"));
    EXPECT_EQ(PortalGlobalShortcuts::triggerText({71, 2048 | 4096}), QStringLiteral("ALT+LOGO+F5"));
    EXPECT_EQ(PortalGlobalShortcuts::triggerText({250, 256}), QString()) << "unknown key";
}

TEST(PortalShortcuts, BindActivateShowsThenHidesTheWindow) {
    // Unlike the PortalPick suite, each test here starts its own dbusmock process and stops it
    // when the test ends.
    testing::PortalMock mock;
    ASSERT_TRUE(mock.isRunning());
    // Response 0 with no delay lets the session and binding requests succeed at once.
    mock.configure(0, 0, 2, QStringLiteral("predicted"));

    QTemporaryDir folder;
    QtSettingsStore settings(folder.filePath(QStringLiteral("settings.ini")));
    QtScheduler scheduler;
    QWidget window;
    window.resize(200, 100);
    auto portal = std::make_unique<PortalGlobalShortcuts>(
        QDBusConnection::sessionBus(), QString::fromLatin1(testing::PortalMock::kService));
    // A raw pointer is kept before the unique_ptr moves into DesktopHotKeys, which then holds the
    // portal object. The pointer is used only while hotKeys is alive.
    PortalGlobalShortcuts* shortcuts = portal.get();
    ASSERT_TRUE(shortcuts->isAvailable());
    DesktopHotKeys hotKeys(settings, scheduler, &window,
                           {DesktopHotKeys::Way::portal, std::move(portal)});
    // The spy waits for the binding answer, which comes back after the recorder change.
    QSignalSpy bound(shortcuts, &PortalGlobalShortcuts::boundChanged);

    // Ctrl+Shift+C recorded: the session is made and the combination offered as the trigger.
    hotKeys.controller().recorderDidChange(Recorder::showHide, flags::command | flags::shift, 54);
    // Recording show/hide with command and shift on key 54 starts the session and the binding, and
    // nothing is bound until that answer arrives.
    ASSERT_TRUE(bound.wait(5000));
    EXPECT_TRUE(shortcuts->isBound());
    EXPECT_FALSE(shortcuts->sessionPath().isEmpty());
    // registered lists the application ids given to the host before any portal call, and bound
    // lists each bound shortcut as id=trigger.
    const QVariantMap state = mock.state();
    EXPECT_EQ(state.value(QStringLiteral("registered")).toStringList(),
              QStringList{QStringLiteral("org.tintwell.Tintwell")})
        << "the application registers with the host before its first portal call";
    EXPECT_EQ(state.value(QStringLiteral("bound")).toStringList(),
              QStringList{QStringLiteral("hotKey=CTRL+SHIFT+c")});
    // The recorded command|shift is stored as 768, the same mask that triggerText turns into
    // CTRL+SHIFT.
    EXPECT_EQ(settings.integerValue("hotKeyModifiers"), 768);

    // The first Activated shows the window and makes it active. The second hides it, so the hot
    // key toggles the window.
    mock.activate(QStringLiteral("hotKey"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 3000));
    mock.activate(QStringLiteral("hotKey"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 3000));

    // An unknown shortcut of the session does nothing.
    mock.activate(QStringLiteral("somethingElse"));
    // The 100 ms pause gives a wrongly handled signal time to show the window.
    QTest::qWait(100);
    EXPECT_FALSE(window.isVisible());
}

// Desktops take the hot keys in different places; what the binding's answer lists is bound.
TEST(PortalShortcuts, WhatTheAnswerListsIsBoundOnEveryDesktop) {
    testing::PortalMock mock;
    ASSERT_TRUE(mock.isRunning());
    mock.configure(0, 0, 2, QStringLiteral("predicted"));
    struct Case {
        const char* mode;
        QStringList refused;
        bool showHideBound;
        bool finderBound;
    };
    // Each case sets how the template binds and which shortcut ids it refuses. The two flags give
    // which hot keys the answer should list as bound.
    const Case cases[] = {
        {"on-bind", {}, true, true},
        {"create-only", {}, true, true}, // KDE Plasma 5.27: later bindings change nothing
        {"on-bind", {QStringLiteral("hotKeyFinder")}, true, false},
        {"create-only", {QStringLiteral("hotKey")}, false, true},
    };
    // Settings, window and portal object are new for each case. Only the mock process is shared,
    // and configureShortcuts resets its mode at the start of each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " refusing " +
                     c.refused.join(QLatin1Char(',')).toStdString());
        mock.configureShortcuts(QString::fromLatin1(c.mode), c.refused);
        QTemporaryDir folder;
        QtSettingsStore settings(folder.filePath(QStringLiteral("settings.ini")));
        QtScheduler scheduler;
        QWidget window;
        auto portal = std::make_unique<PortalGlobalShortcuts>(
            QDBusConnection::sessionBus(), QString::fromLatin1(testing::PortalMock::kService));
        PortalGlobalShortcuts* shortcuts = portal.get();
        ASSERT_TRUE(shortcuts->isAvailable());
        DesktopHotKeys hotKeys(settings, scheduler, &window,
                               {DesktopHotKeys::Way::portal, std::move(portal)});
        QWidget preferences;
        QWidget* section = hotKeys.preferencesSection(&preferences);

        // One hot key recorded and answered, then a second one recorded later.
        hotKeys.controller().recorderDidChange(Recorder::showHide, flags::command | flags::shift,
                                               54);
        // The first binding must be settled before the second recorder change, so the two requests
        // do not overlap.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shortcuts->isSettled(); }, 5000));
        // Option and control on key 71 are expected to be offered as ALT+LOGO+F5, as the bound
        // list checked below shows.
        hotKeys.controller().recorderDidChange(Recorder::finder, flags::option | flags::control,
                                               71);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shortcuts->isSettled(); }, 5000));

        EXPECT_EQ(shortcuts->isBound(QStringLiteral("hotKey")), c.showHideBound);
        EXPECT_EQ(shortcuts->isBound(QStringLiteral("hotKeyFinder")), c.finderBound);
        // isBound() with no id is true only when both hot keys are bound.
        EXPECT_EQ(shortcuts->isBound(), c.showHideBound && c.finderBound);
        const QStringList bound = mock.state().value(QStringLiteral("bound")).toStringList();
        EXPECT_EQ(bound.contains(QStringLiteral("hotKey=CTRL+SHIFT+c")), c.showHideBound);
        EXPECT_EQ(bound.contains(QStringLiteral("hotKeyFinder=ALT+LOGO+F5")), c.finderBound);

        // The preferences say which hot key the desktop did not take.
        for (const auto& [name, expectBound] :
             {std::pair{"hotKeyRecorderStatus", c.showHideBound},
              std::pair{"hotKeyFinderRecorderStatus", c.finderBound}}) {
            // Each recorder's status label is found by object name. It shows "Not registered"
            // exactly when its hot key was not bound, and isVisibleTo(section) tests this even
            // though the preferences widget is never shown.
            auto* status = section->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(status, nullptr) << name;
            EXPECT_EQ(status->isVisibleTo(section), !expectBound) << name;
            EXPECT_EQ(status->text().contains(QStringLiteral("Not registered")), !expectBound)
                << name;
        }

        // A bound hot key fires from the session that bound it.
        if (c.showHideBound) {
            // Activation is checked only when show/hide is bound. The window is a new, hidden
            // widget in each case, so becoming visible proves the signal reached it.
            mock.activate(QStringLiteral("hotKey"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 3000));
        }
    }
}

} // namespace
} // namespace tw::qt
