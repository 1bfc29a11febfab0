// SPDX-License-Identifier: GPL-3.0-or-later
// The application stays reachable on desktops without a tray, and its hot keys are recorded in
// the preferences.

#include "qt/desktop/DesktopApplication.h"
#include "qt/desktop/PreferencesDialog.h"
#include "qt/hotkeys/DesktopHotKeys.h"
#include "qt/hotkeys/ShortcutRecorder.h"
#include "support/FakePlatform.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

namespace flags = platform::eventflags;

// Fixture that points the home, data and config folders at a throwaway directory. It then starts
// the desktop application with a chosen agent-mode setting, so each test reads and writes only
// files of its own.
class DesktopReach : public ::testing::Test {
protected:
    // HOME and both XDG variables point into home_, a member that already exists when SetUp runs.
    // The application's config and data paths, such as config/Tintwell.conf used in start,
    // therefore land inside the temporary directory.
    void SetUp() override {
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    }
    // Writes hideDockIcon into the same config file that the application is then given, and starts
    // it. Passing true asks for agent mode, meaning a window kept out of the taskbar.
    std::unique_ptr<DesktopApplication> start(bool agentMode) {
        {
            // The inner scope ends this QSettings object, which writes the value to the file
            // before DesktopApplication opens it. Creating the application first would leave it
            // reading the file without the new value.
            QSettings settings(home_.filePath("config/Tintwell.conf"), QSettings::IniFormat);
            settings.setValue("hideDockIcon", agentMode);
        }
        auto desktop = std::make_unique<DesktopApplication>(DesktopApplication::Options{
            home_.filePath("config/Tintwell.conf"), &alerts_, &panels_, nullptr, false, true});
        desktop->start();
        return desktop;
    }
    QTemporaryDir home_;
    testsupport::ScriptedAlerts alerts_;
    testsupport::ScriptedPanels panels_;
};

TEST_F(DesktopReach, WithoutATrayTheWindowKeepsItsTaskbarEntryAndThePreferencesSayWhy) {
    // Everything below depends on there being no tray. With one, agent mode would be applied and
    // the two checkboxes would be enabled.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen desktop has no tray";
    auto desktop = start(true);
    // Agent mode was asked for by start(true), yet the window stays visible and has no Qt::Tool
    // flag, so it keeps its taskbar entry.
    EXPECT_TRUE(desktop->window().isVisible());
    EXPECT_FALSE(desktop->window().windowFlags().testFlag(Qt::Tool)) << "agent mode not applied";

    // The dialog is built over the running application's controller and settings, so its boxes
    // reflect the same no-tray state.
    PreferencesDialog preferences(desktop->controller(), desktop->settings(), &desktop->window());
    auto* tray = preferences.findChild<QCheckBox*>("trayItem");
    auto* agent = preferences.findChild<QCheckBox*>("agentMode");
    ASSERT_TRUE(tray && agent);
    // Both boxes stay in the dialog but are disabled, and the label named noTrayHost gives the
    // reason with exactly the text the dialog class exposes.
    EXPECT_FALSE(tray->isEnabled());
    EXPECT_FALSE(agent->isEnabled()) << "agent mode is not offered";
    auto* why = preferences.findChild<QLabel*>("noTrayHost");
    ASSERT_TRUE(why);
    EXPECT_EQ(why->text(), PreferencesDialog::noTrayHostText());
}

// Takes every hot key.
class AcceptingHotKeys : public platform::GlobalHotKeys {
public:
    // Stores each combination and returns the new count as the handle, so the first registration
    // gets 1 and the second gets 2. A handle of 0 is never returned.
    Handle registerHotKey(std::string_view, std::string_view, platform::KeyCombo combo,
                          std::function<void()>) override {
        registered.push_back(combo);
        return registered.size();
    }
    // Nothing is removed from registered, so the vector keeps every combination ever accepted,
    // replaced ones included.
    void unregisterHotKey(Handle) override {}
    std::vector<platform::KeyCombo> registered;
};

TEST_F(DesktopReach, RecordersShowRecordAndClearTheCombinations) {
    QTemporaryDir folder;
    QtSettingsStore settings(folder.filePath("s.ini"));
    // The Finder hot key is stored before DesktopHotKeys is built, so its recorder shows
    // "Ctrl+Alt+F" at once. The show hot key has nothing stored and its recorder text is empty.
    settings.setInteger("hotKeyFinderKeyCode", 41);
    settings.setInteger("hotKeyFinderModifiers", 256 | 2048);
    QtScheduler scheduler;
    QWidget window;
    auto accepting = std::make_unique<AcceptingHotKeys>();
    // Way::x11 marks global hot keys as available, which is why no hotKeysNote label appears. The
    // Way::none test at the end shows the opposite.
    DesktopHotKeys hotKeys(settings, scheduler, &window,
                           {DesktopHotKeys::Way::x11, std::move(accepting)});
    QWidget preferences;
    auto* layout = new QVBoxLayout(&preferences);
    // The section goes into a layout so the recorders get a size and can receive the mouse clicks
    // below.
    layout->addWidget(hotKeys.preferencesSection(&preferences));
    auto* show = preferences.findChild<ShortcutRecorder*>("hotKeyRecorder");
    auto* finder = preferences.findChild<ShortcutRecorder*>("hotKeyFinderRecorder");
    ASSERT_TRUE(show && finder);
    EXPECT_EQ(show->text(), QString()) << "nothing recorded yet";
    EXPECT_EQ(finder->text(), QStringLiteral("Ctrl+Alt+F"));
    EXPECT_EQ(preferences.findChild<QLabel*>("hotKeysNote"), nullptr);

    // One key press per case, with the key code and modifiers text expected in the store and the
    // recorder's text afterwards.
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        const char* keyCode;
        const char* modifiersStored;
        const char* shown;
    };
    // The stored key code is the press's scan code (54 becomes "54", 71 becomes "71"), not the Qt
    // key. The shown text lists modifiers in a fixed order, so a Super+Alt press reads
    // "Alt+Super+F5". Backspace without modifiers clears the hot key: key code "-1", modifiers
    // "0", empty text.
    const Case cases[] = {
        {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 54, "54", "768",
         "Ctrl+Shift+C"},
        {"Super+Alt+F5", Qt::Key_F5, Qt::MetaModifier | Qt::AltModifier, 71, "71", "6144",
         "Alt+Super+F5"},
        {"Backspace clears", Qt::Key_Backspace, Qt::NoModifier, 22, "-1", "0", ""},
    };
    // All cases share one recorder and one store and run in order, so each overwrites the previous
    // one. After the loop, the Backspace case has left hotKeyKeyCode at "-1".
    for (const Case& c : cases) {
        // A click starts recording, and one complete key press ends it.
        QTest::mouseClick(show, Qt::LeftButton);
        ASSERT_TRUE(show->isRecording()) << c.what;
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
        QCoreApplication::sendEvent(show, &press);
        EXPECT_FALSE(show->isRecording()) << c.what;
        EXPECT_EQ(settings.textValue("hotKeyKeyCode"), c.keyCode) << c.what;
        EXPECT_EQ(settings.textValue("hotKeyModifiers"), c.modifiersStored) << c.what;
        EXPECT_EQ(show->text(), QString::fromLatin1(c.shown)) << c.what;
    }
    // A modifier alone keeps recording; Esc stops without a change.
    QTest::mouseClick(show, Qt::LeftButton);
    // Shift on its own is a modifier without a key, so nothing is stored and recording goes on
    // until Esc.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, 0, 0);
    QCoreApplication::sendEvent(show, &shift);
    EXPECT_TRUE(show->isRecording());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 9, 0, 0);
    QCoreApplication::sendEvent(show, &escape);
    EXPECT_FALSE(show->isRecording());
    // Still "-1" from the Backspace case, so Esc ended recording without storing anything.
    EXPECT_EQ(settings.textValue("hotKeyKeyCode"), "-1");
    // The Finder hot key was never touched.
    EXPECT_EQ(settings.integerValue("hotKeyFinderKeyCode"), 41);
}

TEST_F(DesktopReach, KeysOfOneOfOurCommandsAreTakenOnlyWhenTheUserSaysSo) {
    QTemporaryDir folder;
    QtSettingsStore settings(folder.filePath("s.ini"));
    QtScheduler scheduler;
    QWidget window;
    // A command of the window that already owns Ctrl+Shift+C, the combination pressed in the first
    // two cases.
    auto* copy = new QAction(QStringLiteral("Copy Code String"), &window);
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    window.addAction(copy);
    DesktopHotKeys hotKeys(settings, scheduler, &window,
                           {DesktopHotKeys::Way::x11, std::make_unique<AcceptingHotKeys>()});
    QWidget preferences;
    auto* layout = new QVBoxLayout(&preferences);
    layout->addWidget(hotKeys.preferencesSection(&preferences));
    auto* show = preferences.findChild<ShortcutRecorder*>("hotKeyRecorder");
    ASSERT_TRUE(show);
    EXPECT_EQ(show->accessibleName(), QStringLiteral("Show or hide Tintwell"));

    // An answer of false refuses the take-over and true accepts it; nullopt means the question
    // must not be asked at all. A keyCodeStored of nullptr means the stored value must stay what
    // it was before the press.
    const struct {
        const char* what;
        Qt::Key key;
        quint32 scanCode;
        std::optional<bool> answer; // none: not asked
        const char* keyCodeStored;
    } cases[] = {
        {"our command's keys, refused", Qt::Key_C, 54, false, nullptr},
        {"our command's keys, taken", Qt::Key_C, 54, true, "54"},
        {"free keys, not asked", Qt::Key_K, 45, std::nullopt, "45"},
    };
    // The cases share one store and run in order. The refused case leaves the initial value, the
    // accepted case stores "54", and the free keys then overwrite it with "45".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        // The question receives the pressed keys and the title of the command that owns them. Each
        // call is logged as "keys / command" so the test can check which command was named and how
        // often. In the free-keys case, value_or(true) answers any unexpected question with yes,
        // so only the asked.isEmpty check catches it.
        show->setTakeOverQuestion([&](const QString& keys, const QString& command) {
            asked << keys + QStringLiteral(" / ") + command;
            return c.answer.value_or(true);
        });
        // Read before the press so that a refused take-over can be checked as no change.
        const auto before = settings.textValue("hotKeyKeyCode");
        QTest::mouseClick(show, Qt::LeftButton);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::ControlModifier | Qt::ShiftModifier,
                        c.scanCode, 0, 0);
        QCoreApplication::sendEvent(show, &press);
        EXPECT_FALSE(show->isRecording());
        // An engaged answer, whether true or false, means the question had to be asked exactly
        // once.
        if (c.answer) {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].endsWith(QStringLiteral(" / Copy Code String")))
                << asked[0].toStdString();
        } else {
            EXPECT_TRUE(asked.isEmpty());
        }
        EXPECT_EQ(settings.textValue("hotKeyKeyCode"),
                  c.keyCodeStored ? std::optional<std::string>(c.keyCodeStored) : before);
    }
}

// With Way::none there are no global hot keys. The section shows a note naming the command line to
// bind in the desktop's own shortcut settings, and the recorder is disabled.
TEST_F(DesktopReach, WithoutGlobalHotKeysThePreferencesPointAtTheDesktopsOwnShortcuts) {
    QTemporaryDir folder;
    QtSettingsStore settings(folder.filePath("s.ini"));
    QtScheduler scheduler;
    QWidget window;
    DesktopHotKeys hotKeys(settings, scheduler, &window,
                           {DesktopHotKeys::Way::none, std::make_unique<AcceptingHotKeys>()});
    QWidget preferences;
    // The section is created with preferences as its parent, so findChild locates its widgets
    // without any layout.
    hotKeys.preferencesSection(&preferences);
    auto* note = preferences.findChild<QLabel*>("hotKeysNote");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text().contains(QStringLiteral("tintwell --pick")));
    EXPECT_FALSE(preferences.findChild<ShortcutRecorder*>("hotKeyRecorder")->isEnabled());
}

} // namespace
} // namespace tw::qt
