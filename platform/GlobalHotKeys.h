// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyCombo.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace tw::platform {

// The global hot-key facility: key combinations that work while any application is in front.
class GlobalHotKeys {
public:
    using Handle = std::uint64_t;
    virtual ~GlobalHotKeys() = default;

    // Registers the combination system-wide under the application's identifier; name tells the
    // hot keys apart (desktops that list them by name remember it). The action runs on the main
    // thread at every press. Returns 0 when the system refuses the combination (taken by another
    // application, or no way to register here). Only valid combinations are passed.
    virtual Handle registerHotKey(std::string_view identifier, std::string_view name,
                                  KeyCombo combo, std::function<void()> action) = 0;
    virtual void unregisterHotKey(Handle handle) = 0;
};

} // namespace tw::platform
