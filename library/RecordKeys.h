// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::library::keys {

// Keys of the library's records and the roots of its files.
inline constexpr const char* kPalettes = "palettes";
// kPalettes and kHistory name the one list stored at the root of the library file and of the
// history file.
inline constexpr const char* kPalette = "palette";
inline constexpr const char* kHistory = "history";

// Field keys of palette and entry records. On entries, misc1 and paletteID are also written by
// stampEntriesForSearch with the holding palette's title and uniqueID.
inline constexpr const char* kDate = "date";
inline constexpr const char* kUniqueID = "uniqueID";
inline constexpr const char* kColors = "colors";
inline constexpr const char* kTitle = "title";
inline constexpr const char* kDescription = "description";
inline constexpr const char* kTags = "tags";
inline constexpr const char* kMisc1 = "misc1";
inline constexpr const char* kPaletteID = "paletteID";
inline constexpr const char* kSaveAsScheme = "saveAsScheme";
inline constexpr const char* kSaveSchemeTag = "saveSchemeTag";
inline constexpr const char* kSchemeKind = "schemeKind";
inline constexpr const char* kIsEnabled = "isEnabled";
inline constexpr const char* kMainColor = "mainColor";

} // namespace tw::library::keys
