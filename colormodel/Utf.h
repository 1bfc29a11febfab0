// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {
inline namespace colormodel {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends a code point (at most U+10FFFF, no surrogate) in UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);
// Appends a code point (at most U+10FFFF, no surrogate) in UTF-16, as a pair above U+FFFF.
void appendUtf16(std::u16string& out, char32_t codePoint);

// How much of a malformed UTF-8 sequence one U+FFFD stands for before decoding resumes.
enum class MalformedUtf8 {
    // The first byte only; the bytes after it are decoded again. Bytes C0, C1 and F5 to FF
    // never start a sequence.
    firstByte,
    // The first byte and the continuation bytes after it, up to the length it announces (C0 and
    // C1 announce two bytes, F0 to F7 four).
    announcedSequence,
};

// UTF-8 to UTF-16: overlong forms, encoded surrogates, code points above U+10FFFF, stray
// continuation bytes and cut sequences become U+FFFD.
std::u16string utf16FromUtf8(std::string_view text, MalformedUtf8 malformed);

// Appends UTF-16 code units, read one at a time by unitAt(i) for i below count, as UTF-8; a
// surrogate that is not part of a high-low pair becomes U+FFFD.
template <class UnitAt>
void appendUtf8OfUtf16(std::string& out, std::size_t count, UnitAt&& unitAt) {
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? kReplacementCharacter : unit);
    }
}

// UTF-16 to UTF-8; a surrogate that is not part of a high-low pair becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

// Latin-1 (ISO 8859-1) bytes to UTF-8.
std::string utf8FromLatin1(std::string_view bytes);

} // namespace colormodel
} // namespace tw
