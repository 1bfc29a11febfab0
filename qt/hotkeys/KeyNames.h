// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace tw::qt {

// The keysym name of the key with the XKB key code on a US keyboard ("c", "F5", "space");
// empty for keys not named here. Key codes name physical keys, so this is the key's place,
// whatever the layout.
QString keyNameForKeyCode(std::int32_t keyCode);

// How a stored combination reads in the preferences: "Ctrl+Shift+C"; empty for none.
QString comboText(std::int32_t keyCode, std::uint32_t classicModifiers);

} // namespace tw::qt
