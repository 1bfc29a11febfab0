// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tw {
inline namespace colormodel {

// UTF-8 text made ready for a search that ignores case and diacritics: decomposed, combining
// marks removed, case folded. Returned as UTF-16.
std::u16string foldForSearch(std::string_view text);

// The first letter of every word upper-case and every other letter lower-case; words are
// separated by white space and line breaks, and marks such as "(" before the first letter
// stay as they are.
std::string capitalizedString(std::string_view text);

} // namespace colormodel
} // namespace tw
