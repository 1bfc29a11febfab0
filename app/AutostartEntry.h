// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace tw::app {

// The Exec value that starts the program at the path: the path as one quoted argument, with
// the characters the Desktop Entry rules reserve inside quotes escaped, "%" doubled, and the
// result escaped once more as a Desktop Entry string value.
std::string desktopEntryExecValue(const std::filesystem::path& program);

// The text of an autostart entry that starts the program visible at login.
std::string autostartEntryText(const std::filesystem::path& program);

inline constexpr const char* kAutostartEntryName = "tintwell.desktop";

} // namespace tw::app
