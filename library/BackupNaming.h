// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tw::library {

// Backups are library files and carry the library file's extension, so that they can also be
// imported by hand.
inline constexpr const char* kBackupFileExtension = ".tintwell";

// The file name of a backup made at the moment: the date in medium style and the time in short
// style of the user's locale (ICU's default locale and time zone), made valid on every file
// system (":" becomes ".", "/" and the other reserved characters "-"), with the extension.
std::string backupNameFor(double secondsSinceReferenceDate);

// The name the restore list shows for a backup file: the file name without the extension.
std::string backupTitleOf(const std::string& fileName);

} // namespace tw::library
