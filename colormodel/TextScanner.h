// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>

namespace tw {
inline namespace colormodel {

// A position in UTF-16 text, moved forward by scanning operations.
struct TextScanner {
    std::u16string_view text;
    std::size_t scanLocation = 0;

    bool isAtEnd() const { return scanLocation >= text.size(); }
};

// Moves the scanner to the first code unit at or after its position that belongs to the set.
// True when the position moved; when no such unit exists the scanner goes to the end of the
// text. The scanner's own skipping rules play no part.
template <std::predicate<char16_t> CharacterSetPredicate>
bool skipUpToCharactersFromSet(TextScanner& scanner, CharacterSetPredicate&& inSet) {
    const std::size_t p = scanner.scanLocation;
    std::size_t q = p;
    while (q < scanner.text.size() && !inSet(scanner.text[q])) {
        ++q;
    }
    if (q > p) {
        scanner.scanLocation = q;
        return true;
    }
    return false;
}

// The same with the set given as its member code units.
bool skipUpToCharactersFromSet(TextScanner& scanner, std::u16string_view members);

} // namespace colormodel
} // namespace tw
