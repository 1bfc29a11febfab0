// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/GlobalHotKeys.h"
#include "platform/HotKeyWindow.h"
#include "platform/KeyCombo.h"
#include "platform/Scheduler.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <string_view>

namespace tw::app {

// The two global hot keys: one shows the main window (or hides the application when the main
// window is active), the other brings the file manager forward. Their combinations are
// recorded in the preferences and kept in the settings.
class ShortcutActivateDemo {
public:
    // The settings names of the two combinations.
    static constexpr std::string_view kHotKey = "hotKey";
    static constexpr std::string_view kHotKeyFinder = "hotKeyFinder";
    static constexpr std::string_view kIdentifier = "Tintwell";
    static constexpr std::string_view kDisableAnimation = "disableAnimation";
    static constexpr double kFadeSeconds = 0.25;
    static constexpr double kResponderDelay = 0.26;

    enum class Recorder { showHide, finder };

    // Reads both combinations and registers both hot keys.
    ShortcutActivateDemo(platform::SettingsStore& settings, platform::GlobalHotKeys& hotKeys,
                         platform::HotKeyWindow& window, platform::Scheduler& scheduler);
    ~ShortcutActivateDemo();
    ShortcutActivateDemo(const ShortcutActivateDemo&) = delete;
    ShortcutActivateDemo& operator=(const ShortcutActivateDemo&) = delete;

    // What a recorder shows: its hot key's key code and modifiers in event-flag form.
    struct RecorderState {
        std::int32_t keyCode = -1;
        std::uint64_t flags = 0;
    };
    RecorderState recorderState(Recorder recorder) const;

    // A recorder reports a new combination (key code −1 when cleared): replaces, registers and
    // stores that recorder's hot key.
    void recorderDidChange(Recorder recorder, std::uint64_t flags, std::int32_t keyCode);

    void activateApp();
    void activateFinder();
    void makeResponder();
    void saveCombo();
    void saveComboFinder() {}

    platform::KeyCombo combo(Recorder recorder) const;
    // Whether the system took the hot key (false for invalid or refused combinations).
    bool isRegistered(Recorder recorder) const;

    static platform::KeyCombo keyComboFromUserDefaults(const platform::SettingsStore& settings,
                                                       std::string_view name);
    static void saveKeyCombo(platform::SettingsStore& settings, platform::KeyCombo combo,
                             std::string_view name);

private:
    struct HotKey {
        platform::KeyCombo combo;
        platform::GlobalHotKeys::Handle handle = 0;
    };
    HotKey& slot(Recorder recorder) {
        return recorder == Recorder::showHide ? hotKey_ : hotKeyFinder_;
    }
    const HotKey& slot(Recorder recorder) const {
        return recorder == Recorder::showHide ? hotKey_ : hotKeyFinder_;
    }
    void install(Recorder recorder, platform::KeyCombo combo);
    void unregister(Recorder recorder);

    platform::SettingsStore& settings_;
    platform::GlobalHotKeys& hotKeys_;
    platform::HotKeyWindow& window_;
    platform::Scheduler& scheduler_;
    HotKey hotKey_;
    HotKey hotKeyFinder_;
};

} // namespace tw::app
