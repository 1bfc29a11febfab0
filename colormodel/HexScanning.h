// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {
inline namespace colormodel {

// Length in bytes of the white space and line breaks at the start of UTF-8 text.
std::size_t leadingWhitespaceLength(std::string_view text);

// Reads an unsigned hexadecimal number the way a text scanner does: white space and line
// breaks skipped, an optional 0x or 0X prefix, digits of either case up to the first other
// character. A number too large for 32 bits reads as 4294967295. None when no digit was read.
std::optional<std::uint32_t> scanHexInt(std::string_view text);

} // namespace colormodel
} // namespace tw
