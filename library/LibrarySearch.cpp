// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibrarySearch.h"

#include "RecordKeys.h"

namespace tw::library {

// Walks each palette's "colors" list and, for each entry that is a record, overwrites or erases
// the entry's paletteID and misc1 keys from the palette before adding the entry to the results.
// Non-record palettes, palettes without a colors list and non-record entries are skipped and get
// no stamp.
ListRef stampEntriesForSearch(const List& palettes) {
    auto results = makeList();
    for (const auto& paletteValue : palettes.items()) {
        const RecordRef palette = paletteValue.record();
        if (!palette) {
            continue;
        }
        const ListRef colors = palette->listOf(keys::kColors);
        if (!colors) {
            continue;
        }
        // Looked up once per palette, outside the entry loop, so every entry of one palette
        // receives the same two values.
        const Value* uniqueID = palette->find(keys::kUniqueID);
        const Value* title = palette->find(keys::kTitle);
        for (const auto& entryValue : colors->items()) {
            const RecordRef entry = entryValue.record();
            if (!entry) {
                continue;
            }
            // The palette's own values: a missing one leaves the entry's key absent.
            if (uniqueID) {
                // Erasing rather than skipping means a paletteID or misc1 written by an earlier
                // call is not kept when the palette now lacks that value.
                entry->set(keys::kPaletteID, *uniqueID);
            } else {
                entry->erase(keys::kPaletteID);
            }
            if (title) {
                entry->set(keys::kMisc1, *title);
            } else {
                entry->erase(keys::kMisc1);
            }
            results->append(entryValue);
        }
    }
    return results;
}

// A result without paletteID, or with a non-text one, yields none. The first palette whose text
// uniqueID equals it decides the answer: its index is returned even when none of its entries
// match, with entry left empty.
std::optional<SearchResultLocation> locateSearchResult(const List& palettes, const Record& result) {
    const Value* paletteID = result.find(keys::kPaletteID);
    const std::string* wantedPalette = paletteID ? paletteID->text() : nullptr;
    if (!wantedPalette) {
        return std::nullopt;
    }
    for (std::size_t p = 0; p < palettes.size(); ++p) {
        const RecordRef palette = palettes.items()[p].record();
        if (!palette) {
            continue;
        }
        const Value* id = palette->find(keys::kUniqueID);
        // A palette whose uniqueID is missing or not text can never match.
        if (!id || !id->text() || *id->text() != *wantedPalette) {
            continue;
        }
        // entry stays empty when the result has no text uniqueID, the palette has no colors list,
        // or no entry matches. Example: for palettes [A, B] and a result stamped with B's id whose
        // uniqueID equals that of B's third entry, the result is {1, 2}.
        SearchResultLocation location{p, std::nullopt};
        const Value* entryID = result.find(keys::kUniqueID);
        const ListRef colors = palette->listOf(keys::kColors);
        if (entryID && entryID->text() && colors) {
            for (std::size_t e = 0; e < colors->size(); ++e) {
                const RecordRef entry = colors->items()[e].record();
                const Value* id2 = entry ? entry->find(keys::kUniqueID) : nullptr;
                if (id2 && id2->text() && *id2->text() == *entryID->text()) {
                    location.entry = e;
                    break;
                }
            }
        }
        // Returns at the first matching palette, even if a later palette with the same uniqueID
        // holds the entry.
        return location;
    }
    return std::nullopt;
}

} // namespace tw::library
