// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextScanner.h"

namespace tw {
inline namespace colormodel {

// Each unit is looked up linearly in members; an empty set matches nothing, so the scanner goes to
// the end.
bool skipUpToCharactersFromSet(TextScanner& scanner, std::u16string_view members) {
    return skipUpToCharactersFromSet(
        scanner, [members](char16_t c) { return members.find(c) != std::u16string_view::npos; });
}

} // namespace colormodel
} // namespace tw
