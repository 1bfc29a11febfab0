// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteText.h"

#include "colormodel/Utf.h"

#include <unicode/utf8.h>

namespace tw {
inline namespace exchange {
namespace paletteText {

std::string utf8FromUtf16WithoutNul(const std::u16string& units) {
    std::u16string_view view(units);
    // Drops every trailing zero unit, not just one terminator, before converting.
    while (!view.empty() && view.back() == 0) {
        view.remove_suffix(1);
    }
    return utf8FromUtf16(view);
}

std::string utf8FromUtf8OrLatin1(std::string_view bytes) {
    // ICU's U8_NEXT sets c negative on an ill-formed sequence. A single bad byte makes the whole
    // text be read as Latin-1, so valid UTF-8 parts of a mixed text are not kept as they are.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    bool valid = true;
    for (int32_t i = 0; i < length && valid;) {
        UChar32 c;
        U8_NEXT(data, i, length, c);
        valid = c >= 0;
    }
    if (valid) {
        return std::string(bytes);
    }
    return utf8FromLatin1(bytes);
}

std::string_view trimmed(std::string_view text) {
    // Only these four characters count as space; other Unicode spaces stay.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string onOneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        // Bytes below 0x20 and DEL become spaces. Bytes from 0x80 up are left alone, so multi-byte
        // UTF-8 characters survive.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return line;
}

} // namespace paletteText
} // namespace exchange
} // namespace tw
