// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryPlistScalars.h"

#include "colormodel/Utf.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tw::library {

namespace {

// Writes the low width bytes of v, most significant first: v = 0x1234 with width 2 gives 0x12
// 0x34. Bytes above width are dropped, so callers take the width from widthFor or pass a width
// that holds the value.
void appendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t v, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// The width of an unsigned number, and its code in a marker (width 2^code).
std::size_t widthFor(std::uint64_t value) {
    // Picks the smallest of 1, 2, 4 or 8 bytes that holds the value: 300 needs 2, and 70000 needs
    // 4.
    if (value <= 0xFF) {
        return 1;
    }
    if (value <= 0xFFFF) {
        return 2;
    }
    return value <= 0xFFFFFFFFu ? 4 : 8;
}

// Gives log2 of the width: 1 gives 0, 2 gives 1, 4 gives 2, and any other width gives 3.
std::uint8_t widthCode(std::size_t width) {
    return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
}

// An empty text counts as ASCII.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

void appendPlistMarker(std::vector<std::uint8_t>& out, std::uint8_t type, std::uint64_t count) {
    // Counts below 15 go in the marker's low nibble. From 15 on, the nibble is 0x0F and the count
    // follows as an integer object. Type 0x50 with count 20 gives 0x5F 0x10 0x14.
    if (count < 15) {
        out.push_back(static_cast<std::uint8_t>(type | count));
        return;
    }
    out.push_back(static_cast<std::uint8_t>(type | 0x0F));
    const std::size_t width = widthFor(count);
    out.push_back(static_cast<std::uint8_t>(0x10 | widthCode(width)));
    appendBigEndian(out, count, width);
}

void encodePlistText(std::string_view utf8, std::vector<std::uint8_t>& encoded) {
    encoded.clear();
    // A single byte at 0x80 or above sends the whole text to UTF-16 under type 0x60. There the
    // count is of 16-bit units, not bytes, so a character outside the Basic Multilingual Plane
    // counts two.
    if (isAscii(utf8)) {
        appendPlistMarker(encoded, 0x50, utf8.size());
        encoded.insert(encoded.end(), utf8.begin(), utf8.end());
        return;
    }
    const auto units = utf16FromUtf8(utf8, MalformedUtf8::firstByte);
    appendPlistMarker(encoded, 0x60, units.size());
    for (const auto u : units) {
        appendBigEndian(encoded, u, 2);
    }
}

void encodePlistData(const std::uint8_t* bytes, std::size_t size,
                     std::vector<std::uint8_t>& encoded) {
    encoded.clear();
    appendPlistMarker(encoded, 0x40, size);
    encoded.insert(encoded.end(), bytes, bytes + size);
}

void encodePlistInteger(std::int64_t value, std::vector<std::uint8_t>& encoded) {
    encoded.clear();
    // Negative integers always take 8 bytes (marker 0x13, width code 3) in two's complement, so -1
    // gives 0x13 followed by eight 0xFF bytes.
    if (value < 0) {
        encoded.push_back(0x13);
        appendBigEndian(encoded, static_cast<std::uint64_t>(value), 8);
        return;
    }
    // A non-negative value takes the smallest width: 200 gives 0x10 0xC8.
    const std::size_t width = widthFor(static_cast<std::uint64_t>(value));
    encoded.push_back(static_cast<std::uint8_t>(0x10 | widthCode(width)));
    appendBigEndian(encoded, static_cast<std::uint64_t>(value), width);
}

void encodePlistReal(double value, std::vector<std::uint8_t>& encoded) {
    std::uint64_t bits = 0;
    // Copies the double's bit pattern into an integer without breaking aliasing rules. It is then
    // written big-endian under 0x23, a real of 8 bytes.
    std::memcpy(&bits, &value, sizeof bits);
    encoded.assign(1, 0x23);
    appendBigEndian(encoded, bits, 8);
}

void encodePlistBoolean(bool value, std::vector<std::uint8_t>& encoded) {
    encoded.assign(1, static_cast<std::uint8_t>(value ? 0x09 : 0x08));
}

void encodePlistUid(std::uint32_t value, std::vector<std::uint8_t>& encoded) {
    // A uid marker's low nibble is the width minus one, not the power-of-two code used above: 300
    // gives 0x81 0x01 0x2C.
    const std::size_t width = widthFor(value);
    encoded.assign(1, static_cast<std::uint8_t>(0x80 | (width - 1)));
    appendBigEndian(encoded, value, width);
}

std::uint32_t plistScalarHash(std::string_view encoded) {
    // Truncates std::hash to 32 bits. Equal encodings hash alike, but the value itself depends on
    // the standard library.
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(encoded));
}

std::uint32_t plistTextHash(std::string_view utf8) {
    // Short ASCII texts, the most common, are encoded on the stack.
    constexpr std::size_t kShort = 64;
    // This path must build exactly the bytes encodePlistText would, or equal texts would hash
    // differently. The buffer holds up to three marker bytes plus 64 characters, and a count from
    // 15 to 64 always fits the one-byte integer 0x10.
    if (utf8.size() <= kShort && isAscii(utf8)) {
        char encoded[kShort + 3];
        std::size_t length = 0;
        if (utf8.size() < 15) {
            encoded[length++] = static_cast<char>(0x50 | utf8.size());
        } else {
            encoded[length++] = static_cast<char>(0x5F);
            encoded[length++] = 0x10;
            encoded[length++] = static_cast<char>(utf8.size());
        }
        // An empty string_view may have a null data pointer, and memcpy from null is undefined
        // even for zero bytes.
        if (!utf8.empty()) {
            std::memcpy(encoded + length, utf8.data(), utf8.size());
        }
        length += utf8.size();
        return plistScalarHash({encoded, length});
    }
    // The buffer is thread-local, so repeated calls reuse its capacity and calls on different
    // threads never share it.
    thread_local std::vector<std::uint8_t> encoded;
    encodePlistText(utf8, encoded);
    return plistScalarHash({reinterpret_cast<const char*>(encoded.data()), encoded.size()});
}

std::uint32_t plistDataHash(const std::uint8_t* bytes, std::size_t size) {
    thread_local std::vector<std::uint8_t> encoded;
    encodePlistData(bytes, size, encoded);
    return plistScalarHash({reinterpret_cast<const char*>(encoded.data()), encoded.size()});
}

} // namespace tw::library
