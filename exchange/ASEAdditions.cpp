// SPDX-License-Identifier: GPL-3.0-or-later
#include "ASEAdditions.h"

#include <bit>
#include <cstring>
#include <unicode/unistr.h>

namespace tw {
inline namespace exchange {
namespace ASEAdditions {

namespace {

// Big-endian order: the high byte goes first.
void appendUInt16(Bytes& buffer, std::uint16_t value) {
    buffer.push_back(static_cast<std::uint8_t>(value >> 8));
    buffer.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void appendUInt32(Bytes& buffer, std::uint32_t value) {
    appendUInt16(buffer, static_cast<std::uint16_t>(value >> 16));
    appendUInt16(buffer, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Components are stored as 32-bit IEEE floats, so the double is narrowed before its bits are
// written.
void appendFloat(Bytes& buffer, double component) {
    appendUInt32(buffer, std::bit_cast<std::uint32_t>(static_cast<float>(component)));
}

// Only the four characters are copied and the literal's NUL is left out, which is why the RGB tag
// is "RGB " with a space.
void appendASCII(Bytes& buffer, const char (&text)[5]) {
    buffer.insert(buffer.end(), text, text + 4);
}

// The length field is 16 bits and counts the terminator, so 0xFFFE units plus 1 gives 0xFFFF, the
// largest value it holds.
constexpr int32_t kLongestName = 0xFFFE;

} // namespace

Bytes aseDataWithLength(std::uint32_t blockCount) {
    // The header is the "ASEF" signature, version 1.0 as two 16-bit fields, then the 32-bit block
    // count.
    Bytes header{'A', 'S', 'E', 'F'};
    appendUInt16(header, 1);
    appendUInt16(header, 0);
    appendUInt32(header, blockCount);
    return header;
}

void replaceDataWithASEName(Bytes& buffer, std::string_view utf8Name) {
    buffer.clear();
    icu::UnicodeString name = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8Name.data(), static_cast<int32_t>(utf8Name.size())));
    if (name.length() > kLongestName) {
        // Do not split a surrogate pair at the cut.
        int32_t cut = kLongestName;
        // When the last kept unit is a lead surrogate, it is cut as well, leaving 65,533 units.
        if (U16_IS_LEAD(name.charAt(cut - 1))) {
            --cut;
        }
        name.truncate(cut);
    }
    // The count includes the terminating zero unit appended after the text.
    appendUInt16(buffer, static_cast<std::uint16_t>(name.length() + 1));
    for (int32_t i = 0; i < name.length(); ++i) {
        appendUInt16(buffer, name.charAt(i));
    }
    appendUInt16(buffer, 0);
}

void appendASEColor(Bytes& buffer, const ColorValue& color) {
    if (color.usesMonochromeColorspace()) {
        appendASCII(buffer, "Gray");
        appendFloat(buffer, color.red());
    } else if (color.space() == ColorSpace::deviceCMYK) {
        const auto& c = color.components();
        appendASCII(buffer, "CMYK");
        for (std::size_t i = 0; i < 4; ++i) {
            appendFloat(buffer, c[i]);
        }
    } else {
        appendASCII(buffer, "RGB ");
        appendFloat(buffer, color.red());
        appendFloat(buffer, color.green());
        appendFloat(buffer, color.blue());
    }
    // The trailing 16-bit field is the color type.
    appendUInt16(buffer, 0);
}

void appendASEData(Bytes& buffer, const Bytes& body, std::uint16_t blockType) {
    appendUInt16(buffer, blockType);
    // The length covers the body only, not the 6 bytes of type and length written before it.
    appendUInt32(buffer, static_cast<std::uint32_t>(body.size()));
    buffer.insert(buffer.end(), body.begin(), body.end());
}

} // namespace ASEAdditions
} // namespace exchange
} // namespace tw
