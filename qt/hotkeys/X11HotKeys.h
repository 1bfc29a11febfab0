// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/GlobalHotKeys.h"

#include <QObject>
#include <QSocketNotifier>
#include <map>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace tw::qt {

// Global hot keys on X11: a key grab on the root window for the combination with every
// variant of the lock keys (NumLock, CapsLock), so the key works whatever their state. A
// combination another client has grabbed is refused.
class X11HotKeys final : public QObject, public platform::GlobalHotKeys {
    Q_OBJECT

public:
    X11HotKeys();
    ~X11HotKeys() override;

    bool isAvailable() const { return connection_ != nullptr; }

    Handle registerHotKey(std::string_view identifier, std::string_view name,
                          platform::KeyCombo combo, std::function<void()> action) override;
    void unregisterHotKey(Handle handle) override;

    // The X modifier mask of classic hot-key modifiers (Ctrl for command, Super for control,
    // Alt for option, Shift for shift).
    static std::uint16_t xModifiers(std::uint32_t classicModifiers);

private:
    struct Grab {
        std::uint8_t keyCode = 0;
        std::uint16_t modifiers = 0;
        std::function<void()> action;
    };
    void readEvents();
    void ungrab(const Grab& grab);
    std::vector<std::uint16_t> lockVariants() const;

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint16_t numLockMask_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<Handle, Grab> grabs_;
    Handle next_ = 1;
    std::uint32_t lastReleaseTime_ = 0;
    std::uint8_t lastReleaseKey_ = 0;
};

} // namespace tw::qt
