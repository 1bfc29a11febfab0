// SPDX-License-Identifier: GPL-3.0-or-later
#include "HexScanning.h"

namespace tw {
// Reads a hexadecimal number from the start of UTF-8 text. leadingWhitespaceLength walks code
// points with decodeUTF8 and stops at the first one that is not white space or is malformed.
// scanHexInt starts after that white space, accepts an optional 0x prefix, and builds the value in
// 64 bits, saturating at the 32-bit maximum.
inline namespace colormodel {

namespace {

bool isUnicodeWhitespace(char32_t c) {
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // Besides the listed code points, U+2000 through U+200A count as white space.
        return c >= 0x2000 && c <= 0x200A;
    }
}

// Decodes one code point; returns its length in bytes, or 0 on malformed input.
std::size_t decodeUTF8(std::string_view text, std::size_t at, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    // A lead byte from 0x80 to 0xBF is a continuation byte, gets length 0, and so ends the scan.
    std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    // Keeps the payload bits of the lead byte: for E2 80 A8 the mask is 0x0F, giving 0x2, then
    // (0x2 << 6 | 0x00) << 6 | 0x28 = 0x2028.
    char32_t c = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    out = c;
    return length;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::size_t leadingWhitespaceLength(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        const std::size_t n = decodeUTF8(text, at, c);
        if (n == 0 || !isUnicodeWhitespace(c)) {
            break;
        }
        at += n;
    }
    return at;
}

std::optional<std::uint32_t> scanHexInt(std::string_view text) {
    std::size_t at = leadingWhitespaceLength(text);
    // The prefix is skipped only when a hex digit follows it, so "0x" or "0xg" reads as 0 from the
    // leading zero.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        hexDigitValue(text[at + 2]) >= 0) {
        at += 2;
    }
    std::uint64_t value = 0;
    bool overflow = false;
    bool any = false;
    for (; at < text.size(); ++at) {
        const int digit = hexDigitValue(text[at]);
        if (digit < 0) {
            break;
        }
        any = true;
        // After overflow, digits are still consumed but the value is frozen. value stays at or
        // below 0xFFFFFFFF before each multiply, so value * 16 cannot wrap 64 bits.
        if (!overflow) {
            value = value * 16 + static_cast<std::uint64_t>(digit);
            overflow = value > 0xFFFFFFFFull;
        }
    }
    if (!any) {
        return std::nullopt;
    }
    // For example, "100000000" (nine digits) gives 4294967295.
    return overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

} // namespace colormodel
} // namespace tw
