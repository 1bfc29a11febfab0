// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShortcutActivateDemo.h"

#include <string>

namespace tw::app {

using platform::KeyCombo;

ShortcutActivateDemo::ShortcutActivateDemo(platform::SettingsStore& settings,
                                           platform::GlobalHotKeys& hotKeys,
                                           platform::HotKeyWindow& window,
                                           platform::Scheduler& scheduler)
    : settings_(settings), hotKeys_(hotKeys), window_(window), scheduler_(scheduler) {
    // Each recorder is read from its own settings name; a name with no stored key code gives a
    // default-constructed KeyCombo, which install registers only if it is valid.
    install(Recorder::showHide, keyComboFromUserDefaults(settings_, kHotKey));
    install(Recorder::finder, keyComboFromUserDefaults(settings_, kHotKeyFinder));
}

// Both registered actions capture this, so both are unregistered before the object goes away; a
// slot with handle 0 is skipped.
ShortcutActivateDemo::~ShortcutActivateDemo() {
    unregister(Recorder::showHide);
    unregister(Recorder::finder);
}

KeyCombo ShortcutActivateDemo::keyComboFromUserDefaults(const platform::SettingsStore& settings,
                                                        std::string_view name) {
    const std::string keyCodeKey = std::string(name) + "KeyCode";
    const std::string modifiersKey = std::string(name) + "Modifiers";
    // The key code's presence decides: with none stored the default combo comes back, while a
    // missing modifiers entry alone gives modifiers 0. For "hotKey" the entries are
    // "hotKeyKeyCode" and "hotKeyModifiers".
    if (!settings.textValue(keyCodeKey)) {
        return {};
    }
    KeyCombo combo;
    combo.keyCode = static_cast<std::int32_t>(settings.integerValue(keyCodeKey));
    combo.modifiers = settings.textValue(modifiersKey)
                          ? static_cast<std::uint32_t>(settings.integerValue(modifiersKey))
                          : 0U;
    return combo;
}

void ShortcutActivateDemo::saveKeyCombo(platform::SettingsStore& settings, KeyCombo combo,
                                        std::string_view name) {
    settings.setInteger(std::string(name) + "KeyCode", combo.keyCode);
    settings.setInteger(std::string(name) + "Modifiers", combo.modifiers);
    settings.synchronize();
}

void ShortcutActivateDemo::install(Recorder recorder, KeyCombo combo) {
    HotKey& hotKey = slot(recorder);
    hotKey.combo = combo;
    // Handle 0 marks the slot unregistered; isRegistered and unregister rely on it.
    hotKey.handle = 0;
    // An invalid combination is kept but never registered, so it never fires; a refused one
    // stays unregistered without a word.
    if (combo.isValid()) {
        // The action follows the recorder: show/hide calls activateApp, the other activateFinder.
        auto action = recorder == Recorder::showHide
                          ? std::function<void()>([this] { activateApp(); })
                          : std::function<void()>([this] { activateFinder(); });
        hotKey.handle = hotKeys_.registerHotKey(
            kIdentifier, recorder == Recorder::showHide ? kHotKey : kHotKeyFinder, combo,
            std::move(action));
    }
}

void ShortcutActivateDemo::unregister(Recorder recorder) {
    HotKey& hotKey = slot(recorder);
    // Only a slot with a live handle is released, so a second unregister does nothing.
    if (hotKey.handle != 0) {
        hotKeys_.unregisterHotKey(hotKey.handle);
        hotKey.handle = 0;
    }
}

ShortcutActivateDemo::RecorderState ShortcutActivateDemo::recorderState(Recorder recorder) const {
    const KeyCombo& combo = slot(recorder).combo;
    // The combination is kept in classic modifier form and shown in event-flag form;
    // recorderDidChange converts the other way.
    return {combo.keyCode, platform::eventFlagsFromClassicModifiers(combo.modifiers)};
}

void ShortcutActivateDemo::recorderDidChange(Recorder recorder, std::uint64_t flags,
                                             std::int32_t keyCode) {
    // The old registration must go first: install overwrites the handle, and the old hot key could
    // no longer be released.
    unregister(recorder);
    const KeyCombo combo{keyCode, platform::classicModifiersFromEventFlags(flags)};
    install(recorder, combo);
    // The combination is stored even when invalid, so a cleared recorder (key code −1) is read
    // back as −1 at the next start.
    saveKeyCombo(settings_, combo, recorder == Recorder::showHide ? kHotKey : kHotKeyFinder);
}

void ShortcutActivateDemo::saveCombo() {
    saveKeyCombo(settings_, hotKey_.combo, kHotKey);
}

KeyCombo ShortcutActivateDemo::combo(Recorder recorder) const {
    return slot(recorder).combo;
}

bool ShortcutActivateDemo::isRegistered(Recorder recorder) const {
    return slot(recorder).handle != 0;
}

void ShortcutActivateDemo::activateApp() {
    // Whether the window is active is read before activating: activation lands later.
    const bool windowIsKey = window_.isMainWindowKey();
    window_.activateApplication();
    const bool noAnimation = settings_.boolValue(kDisableAnimation);
    if (!windowIsKey) {
        if (noAnimation) {
            // Opacity is restored first because the animation-free hide leaves the window at 0.
            window_.setMainWindowOpacity(1.0);
            window_.orderFrontMainWindow();
            makeResponder();
        } else {
            window_.orderFrontMainWindow();
            // Focus waits 0.26 s, just past the 0.25 s fade.
            scheduler_.runAfter(kResponderDelay, [this] { makeResponder(); });
            window_.fadeMainWindow(1.0, kFadeSeconds, [] {});
        }
        return;
    }
    if (noAnimation) {
        window_.orderOutMainWindow();
        // Opacity 0 is left behind, which the next animation-free show resets to 1.
        window_.setMainWindowOpacity(0.0);
        window_.hideApplication();
    } else {
        // Ordering out and hiding wait for the fade's completion, so the window stays visible
        // while it fades.
        window_.fadeMainWindow(0.0, kFadeSeconds, [this] {
            window_.orderOutMainWindow();
            window_.hideApplication();
        });
    }
}

void ShortcutActivateDemo::makeResponder() {
    window_.focusSearchField();
}

void ShortcutActivateDemo::activateFinder() {
    window_.showFileManager();
}

} // namespace tw::app
