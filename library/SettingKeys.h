// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::library::settings {

// Settings the library reads.
inline constexpr const char* kUseIcloud = "useIcloud";
inline constexpr const char* kDropboxPath = "dropboxPath";
inline constexpr const char* kICloudChangesTag = "iCloudChangesTag";
inline constexpr const char* kPickerEnabled = "pickerEnabled";

} // namespace tw::library::settings
