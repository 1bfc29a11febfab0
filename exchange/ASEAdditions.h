// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Byte helpers for Adobe Swatch Exchange files: big-endian integers, UTF-16BE names.
namespace tw {
inline namespace exchange {
namespace ASEAdditions {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kGroupStartBlock = 0xC001;
inline constexpr std::uint16_t kColorBlock = 0x0001;

// The 12-byte file header with the given block count.
Bytes aseDataWithLength(std::uint32_t blockCount);

// Empties the buffer, then appends the name field: length (code units + 1), UTF-16BE text and
// a terminator. Invalid UTF-8 becomes U+FFFD; a name beyond 65,534 code units is cut there.
void replaceDataWithASEName(Bytes& buffer, std::string_view utf8Name);

// Appends the color model, the components and the color type (0, global). Grey colors are
// written as "Gray" with their white level, CMYK colors as "CMYK" with their four components,
// every other color as "RGB ".
void appendASEColor(Bytes& buffer, const ColorValue& color);

// Appends the block type, the body's length and the body.
void appendASEData(Bytes& buffer, const Bytes& body, std::uint16_t blockType);

} // namespace ASEAdditions
} // namespace exchange
} // namespace tw
