// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchFolding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace tw {
inline namespace colormodel {

// Decomposes with NFD, drops every code point of category Mn, then case-folds; for example "É"
// becomes "E" plus U+0301, loses the mark and folds to "e".
std::u16string foldForSearch(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString source = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // When no NFD instance is available, the text goes on undecomposed, so precomposed letters
    // keep their diacritics.
    icu::UnicodeString decomposed = U_SUCCESS(status) ? nfd->normalize(source, status) : source;
    // A failed normalization also falls back to the source, so the result is still folded but not
    // stripped of precomposed marks.
    if (U_FAILURE(status)) {
        decomposed = source;
    }
    icu::UnicodeString stripped;
    // Steps by code point: char32At gives the whole pair at a lead surrogate and U16_LENGTH
    // advances by 1 or 2 units.
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        // Only non-spacing marks are dropped; spacing (Mc) and enclosing (Me) marks stay.
        if (u_charType(c) != U_NON_SPACING_MARK) {
            stripped.append(c);
        }
        i += U16_LENGTH(c);
    }
    // Folding comes after stripping and uses ICU's default full folding, so "ß" becomes "ss" and
    // the length can grow.
    stripped.foldCase();
    return std::u16string(reinterpret_cast<const char16_t*>(stripped.getBuffer()),
                          static_cast<std::size_t>(stripped.length()));
}

// Non-letter, non-separator characters leave the word state as it is: "(abc" gives "(Abc", "3d"
// gives "3D" and "o'neil" gives "O'neil".
std::string capitalizedString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool atWordStart = true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // The bytes U8_NEXT skipped are copied raw, and the word state is unchanged.
        if (c < 0) { // malformed byte: keep it as it stands
            out.append(
                text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            continue;
        }
        const bool separator =
            u_isUWhiteSpace(c) || c == 0x0A || c == 0x0D || c == 0x2028 || c == 0x2029;
        UChar32 mapped = c;
        if (separator) {
            atWordStart = true;
        } else if (u_isalpha(c)) {
            // u_toupper and u_tolower map one code point to one, but the UTF-8 length can differ,
            // so the reserve above is only an estimate.
            mapped = atWordStart ? u_toupper(c) : u_tolower(c);
            atWordStart = false;
        }
        char encoded[U8_MAX_LENGTH];
        int32_t n = 0;
        // mapped is always a valid scalar value from U8_NEXT or a case mapping, so the unchecked
        // append fits in U8_MAX_LENGTH.
        U8_APPEND_UNSAFE(encoded, n, mapped);
        out.append(encoded, static_cast<std::size_t>(n));
    }
    return out;
}

} // namespace colormodel
} // namespace tw
