// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text conversions the palette readers share.
namespace tw {
inline namespace exchange {
namespace paletteText {

// UTF-16 code units (as read from a big-endian file) to UTF-8; an unpaired surrogate becomes
// U+FFFD and a trailing NUL terminator is dropped.
std::string utf8FromUtf16WithoutNul(const std::u16string& units);

// The text as UTF-8: kept when it is valid UTF-8, otherwise read as Latin-1 (older palette
// files were written in the writer's locale).
std::string utf8FromUtf8OrLatin1(std::string_view bytes);

// Leading and trailing spaces, tabs and line ends removed.
std::string_view trimmed(std::string_view text);

// Line breaks and other control characters become spaces: names in line-based formats must
// stay on one line.
std::string onOneLine(std::string_view text);

} // namespace paletteText
} // namespace exchange
} // namespace tw
