// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorSchemerXMLReader.h"
#include "library/FlatRecord.h"
#include "library/Value.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace tw {
inline namespace exchange {

// The palette an import makes from the colors of a ColorSchemer Studio document: one entry per
// color in document order, each with the import's fixed scheme, titled as given and described
// "ColorSchemer Studio Palette".
library::RecordRef paletteFromColorSchemerColors(const std::vector<std::array<float, 3>>& colors,
                                                 const std::string& title, library::Date now,
                                                 const std::function<std::string()>& newUniqueID);

// The same palette without its entries: they are added, or made while the library is written.
library::RecordRef colorSchemerPaletteShell(const std::string& title, library::Date now,
                                            const std::function<std::string()>& newUniqueID);

// An entry of an imported palette made flat, to be written without making its record: its
// values refer to the texts and colors it holds and to texts its maker shares between entries.
// It is made again for each entry, in place.
class ColorSchemerEntryDraft {
public:
    ColorSchemerEntryDraft() = default;
    ColorSchemerEntryDraft(const ColorSchemerEntryDraft&) = delete;
    ColorSchemerEntryDraft& operator=(const ColorSchemerEntryDraft&) = delete;

    // An entry's fields: the date, identifier, scheme settings and main color (7), four per
    // scheme color (20) and the main color's texts and the user's texts (16).
    static constexpr std::size_t kFields = 7 + 4 * 5 + 16;
    // The texts of an entry alone: its identifier, the RGB and hex texts of the five scheme
    // colors and of the main color, and its CMYK text.
    static constexpr std::size_t kOwnTexts = 1 + 2 * 5 + 2 + 1;

    // Valid while the draft and its maker are, until the draft is made again.
    library::FlatRecord record() const { return {keys_, values_.data(), values_.size()}; }

private:
    friend class ColorSchemerEntryMaker;
    const std::string* keys_ = nullptr;
    std::array<library::FlatValue, kFields> values_; // in key order
    std::array<library::FlatColor, 6> colors_;       // the main color, then the scheme's
    std::array<std::string, kOwnTexts> texts_;
};

// Makes the entries of an imported palette one at a time, in document order. Texts that take
// few distinct values (names, hue, saturation, brightness, alpha) are shared between entries.
class ColorSchemerEntryMaker {
public:
    ColorSchemerEntryMaker(library::Date now, std::function<std::string()> newUniqueID);
    ~ColorSchemerEntryMaker();
    ColorSchemerEntryMaker(const ColorSchemerEntryMaker&) = delete;
    ColorSchemerEntryMaker& operator=(const ColorSchemerEntryMaker&) = delete;

    library::RecordRef entryOf(const std::array<float, 3>& rgb);
    // The same entry, made flat into draft.
    void makeDraft(const std::array<float, 3>& rgb, ColorSchemerEntryDraft& draft);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace exchange
} // namespace tw
