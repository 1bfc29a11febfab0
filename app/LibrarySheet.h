// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/Value.h"

#include <cstddef>
#include <optional>

namespace tw::app {

// The sheet open on the main window.
enum class Sheet { none, palette, color };

// The record the open palette or color sheet adds or edits and, for a color, the palette that
// holds it. When the sheet closes, the record goes into the library shown then, which a reload
// from the synchronised folder may have replaced while the sheet was open.
class LibrarySheet {
public:
    void open(library::RecordRef record, library::RecordRef palette) {
        record_ = std::move(record);
        palette_ = std::move(palette);
    }
    void close() {
        record_.reset();
        palette_.reset();
    }

    // Where the record is in the library once placed: the palette's index and, for a color
    // sheet, the entry's.
    struct Placement {
        std::size_t palette = 0;
        std::optional<std::size_t> entry;
    };
    // Puts the record into the palettes: where the same record is (its fields the sheet edits
    // taken over), or at the end; a color's palette gone from a reloaded library comes back with
    // it. Nothing without a record, or for a color sheet without its palette. The palettes must
    // not be null.
    std::optional<Placement> place(Sheet sheet, const library::ListRef& palettes) const;

    struct Removal {
        bool removed = false;
        // The palette's index before it was taken out (palette sheets).
        std::optional<std::size_t> palette;
    };
    // Takes out the record a cancelled add sheet added, wherever it is now; nothing without a
    // record. The palettes must not be null.
    std::optional<Removal> remove(Sheet sheet, const library::ListRef& palettes) const;

private:
    library::RecordRef record_;
    library::RecordRef palette_;
};

} // namespace tw::app
