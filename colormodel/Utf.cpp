// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf.h"

namespace tw {
inline namespace colormodel {

// The code point is not range-checked; a value above U+10FFFF or a surrogate is encoded as it is.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example, U+00E9 gives 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Up to U+10FFFF, c >> 18 is at most 4, so the lead byte stays within F0 to F4.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // For example, U+1F600 becomes 0xF600, then 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
        // 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

std::u16string utf16FromUtf8(std::string_view text, MalformedUtf8 malformed) {
    std::u16string out;
    // UTF-16 never needs more units than the UTF-8 input has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // The lead byte gives the sequence length, its payload bits and the smallest value that
        // length may encode; C0, C1 and F5 to F7 pass here and fail the checks below.
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte or a byte no sequence starts with.
            appendUtf16(out, kReplacementCharacter);
            ++i;
            continue;
        }
        // j ends at the first byte that does not continue the sequence.
        std::size_t j = i + 1;
        // The loop stops at the announced length, the end of the text or the first byte that is
        // not a continuation byte, whichever comes first.
        while (j < i + length && j < text.size() &&
               (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
            ++j;
        }
        // The sequence must be complete, not overlong, at most U+10FFFF and not a surrogate; for
        // example, E0 80 80 decodes to 0, below 0x800, and is rejected.
        if (j == i + length && c >= minimum && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF)) {
            appendUtf16(out, c);
            i = j;
            continue;
        }
        appendUtf16(out, kReplacementCharacter);
        // With "E0 80 80", firstByte restarts at the 80s and gives three U+FFFD, while
        // announcedSequence skips to j and gives one.
        i = malformed == MalformedUtf8::firstByte ? i + 1 : j;
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each unit is widened to char32_t so the template's surrogate tests see its value.
    appendUtf8OfUtf16(out, text.size(), [&](std::size_t i) { return char32_t{text[i]}; });
    return out;
}

std::string utf8FromLatin1(std::string_view bytes) {
    std::string out;
    // Each Latin-1 byte is the code point of the same value and needs at most two UTF-8 bytes.
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        appendUtf8(out, static_cast<unsigned char>(byte));
    }
    return out;
}

} // namespace colormodel
} // namespace tw
