// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Value.h"

#include <cstddef>
#include <optional>

namespace tw::library {

// Prepares a search: writes into every entry of every palette, in place, the holding palette's
// "uniqueID" under "paletteID" and its "title" under "misc1", and returns every entry in
// library order. The results are the library's own entry records.
ListRef stampEntriesForSearch(const List& palettes);

// Where a search result lives: the first palette whose "uniqueID" equals the result's
// "paletteID", and within it the first entry with the result's "uniqueID" (if any).
struct SearchResultLocation {
    std::size_t palette = 0;
    std::optional<std::size_t> entry;
};

// None when no palette matches (the palette was deleted after the search).
std::optional<SearchResultLocation> locateSearchResult(const List& palettes, const Record& result);

} // namespace tw::library
