// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibrarySheet.h"

#include "library/RecordKeys.h"

namespace tw::app {

namespace {

// None for a null list or record. The first pass matches by identity, the second by unique ID, and
// an empty ID skips the second pass.
std::optional<std::size_t> indexOf(const library::ListRef& list, const library::RecordRef& record) {
    if (!list || !record) {
        return std::nullopt;
    }
    const auto& items = list->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].record() == record) {
            return i;
        }
    }
    // Not this very record: the same one as loaded again from the file.
    const std::string id = record->textOf(library::keys::kUniqueID);
    for (std::size_t i = 0; !id.empty() && i < items.size(); ++i) {
        if (const auto item = items[i].record();
            item && item->textOf(library::keys::kUniqueID) == id) {
            return i;
        }
    }
    return std::nullopt;
}

// Puts the record into the list: where the same record is (its fields the sheet edits taken
// over, the rest as loaded), or at the end. Returns its index.
std::size_t placeRecord(library::List& list, const library::RecordRef& record,
                        std::optional<std::size_t> at) {
    // Without a position the record is appended, and its index is the new last one.
    if (!at) {
        list.append(record);
        return list.size() - 1;
    }
    const auto present = list.items()[*at].record();
    // When the list holds another object with the same ID, only the title, description, tags and
    // save-as-scheme fields are copied into it; record_ itself is not put in the list.
    if (present != record) {
        for (const char* key : {library::keys::kTitle, library::keys::kDescription,
                                library::keys::kTags, library::keys::kSaveAsScheme}) {
            if (const auto* value = record->find(key)) {
                present->set(key, *value);
            }
        }
    }
    return *at;
}

// Matches by identity only and removes the first match.
bool removeFrom(library::List& list, const library::RecordRef& record) {
    auto& items = list.items();
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->record() == record) {
            items.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace

// On the palette sheet record_ is a palette placed in palettes; otherwise it is an entry placed in
// palette_'s colors, and the placement gives both indexes.
std::optional<LibrarySheet::Placement> LibrarySheet::place(Sheet sheet,
                                                           const library::ListRef& palettes) const {
    if (!record_) {
        return std::nullopt;
    }
    if (sheet == Sheet::palette) {
        return Placement{placeRecord(*palettes, record_, indexOf(palettes, record_)), std::nullopt};
    }
    if (!palette_) {
        return std::nullopt;
    }
    const auto paletteAt = indexOf(palettes, palette_);
    if (!paletteAt) {
        // The palette itself is gone from the reloaded library: it comes back with the entry.
        palettes->append(palette_);
    }
    // After the append the palette is the last item.
    const std::size_t paletteIndex = paletteAt.value_or(palettes->size() - 1);
    // The palette as it stands in the list, which may be the reloaded copy rather than palette_.
    const auto palette = palettes->items()[paletteIndex].record();
    auto colors = palette->listOf(library::keys::kColors);
    // A palette without a colors list gets a new empty one before the entry is placed.
    if (!colors) {
        colors = library::makeList();
        palette->set(library::keys::kColors, colors);
    }
    return Placement{paletteIndex, placeRecord(*colors, record_, indexOf(colors, record_))};
}

std::optional<LibrarySheet::Removal> LibrarySheet::remove(Sheet sheet,
                                                          const library::ListRef& palettes) const {
    if (!record_) {
        return std::nullopt;
    }
    Removal removal;
    if (sheet == Sheet::palette) {
        const auto index = indexOf(palettes, record_);
        // Only this very object is removed; a reloaded copy with the same ID stays, and removal
        // reports nothing removed.
        if (index && palettes->items()[*index].record() == record_) {
            removal.removed = removeFrom(*palettes, record_);
            removal.palette = index;
        }
    } else if (const auto colors = palette_ ? palette_->listOf(library::keys::kColors) : nullptr) {
        removal.removed = removeFrom(*colors, record_);
    }
    // A Removal comes back even when nothing was removed; none is returned only without a record.
    return removal;
}

} // namespace tw::app
