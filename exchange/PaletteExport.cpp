// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteExport.h"

#include "CSSCustomProperties.h"
#include "GimpPalette.h"
#include "colormodel/ColorInformation.h"
#include "library/RecordKeys.h"

namespace tw {
inline namespace exchange {

namespace {

namespace keys = library::keys;

// Empty when the key is missing or holds something other than a color.
std::optional<ColorValue> colorOf(const library::Record& entry, std::string_view key) {
    const auto* value = entry.find(key);
    if (!value || !value->color()) {
        return std::nullopt;
    }
    return value->color()->color;
}

// A missing or non-boolean value reads as false.
bool boolOf(const library::Record& entry, std::string_view key) {
    const auto* value = entry.find(key);
    return value && value->boolean().value_or(false);
}

// A missing or non-integer value reads as 0, which is then handed to schemeKindFromStored.
long long integerOf(const library::Record& entry, std::string_view key) {
    const auto* value = entry.find(key);
    return value ? value->integer().value_or(0) : 0;
}

// The palette's entries that are records; anything else in the list is skipped.
std::vector<library::RecordRef> entriesOf(const library::Record& palette) {
    std::vector<library::RecordRef> entries;
    // A palette without a list under kColors yields no entries.
    if (const auto list = palette.listOf(keys::kColors)) {
        for (const auto& item : list->items()) {
            if (auto record = item.record()) {
                entries.push_back(std::move(record));
            }
        }
    }
    return entries;
}

SwatchEntry swatchEntryOf(const library::Record& entry) {
    SwatchEntry s;
    s.saveAsScheme = boolOf(entry, keys::kSaveAsScheme);
    s.schemeKind = schemeKindFromStored(integerOf(entry, keys::kSchemeKind));
    s.mainColor = colorOf(entry, keys::kMainColor);
    for (std::size_t i = 0; i < 5; ++i) {
        // Scheme colors come from the keys "color1" to "color5". A slot whose key is missing or
        // not a color stays empty.
        s.schemeColors[i] = colorOf(entry, "color" + std::to_string(i + 1));
    }
    return s;
}

} // namespace

std::vector<SwatchEntry> swatchEntriesOfPalette(const library::Record& palette) {
    std::vector<SwatchEntry> swatches;
    // One swatch per record entry, in stored order, matching the entries that pagePaletteOf and
    // namedColorsOfPalette walk.
    for (const auto& entry : entriesOf(palette)) {
        swatches.push_back(swatchEntryOf(*entry));
    }
    return swatches;
}

ImportedPalette namedColorsOfPalette(const library::Record& palette) {
    ImportedPalette named{palette.textOf(keys::kTitle), {}};
    for (const auto& entry : entriesOf(palette)) {
        const SwatchEntry swatch = swatchEntryOf(*entry);
        // The entry is passed on its own, so its colors can be named. The naming below treats
        // index 0 as the main color only when the entry has one.
        const auto colors = swatchColorsOfEntries({swatch});
        for (std::size_t i = 0; i < colors.size(); ++i) {
            std::string name;
            // Only the first color of an entry with a main color takes the entry's title, else its
            // stored "colorAsText". Every other color, or one left without a name, is named by
            // displayNameOf.
            if (i == 0 && swatch.mainColor) {
                name = entry->textOf(keys::kTitle);
                if (name.empty()) {
                    name = entry->textOf("colorAsText");
                }
            }
            if (name.empty()) {
                name = displayNameOf(colors[i]);
            }
            named.colors.push_back({std::move(name), colors[i]});
        }
    }
    return named;
}

std::string gimpPaletteOfPalette(const library::Record& palette) {
    // The GIMP palette and the style sheet are built from the same named colors, so both list the
    // same colors in the same order.
    return writeGimpPalette(namedColorsOfPalette(palette));
}

std::string cssOfPalette(const library::Record& palette) {
    return writeCSSCustomProperties(namedColorsOfPalette(palette));
}

ASEAdditions::Bytes swatchFileOfPalette(const library::Record& palette) {
    // The palette's title becomes the swatch file's group name.
    return ASEColorWriter(swatchColorsOfEntries(swatchEntriesOfPalette(palette)),
                          palette.textOf(keys::kTitle))
        .data();
}

PagePalette pagePaletteOf(const library::Record& palette) {
    // The stored texts are copied as they are; htmlString escapes them when it builds the page.
    PagePalette page{palette.textOf(keys::kTitle), palette.textOf(keys::kDescription), {}};
    for (const auto& entry : entriesOf(palette)) {
        PageEntry e;
        e.title = entry->textOf(keys::kTitle);
        e.description = entry->textOf(keys::kDescription);
        e.saveAsScheme = boolOf(*entry, keys::kSaveAsScheme);
        e.schemeKind = schemeKindFromStored(integerOf(*entry, keys::kSchemeKind));
        e.main = {entry->textOf("colorAsText"), entry->textOf("hex"), entry->textOf("rgb"),
                  colorOf(*entry, keys::kMainColor)};
        for (std::size_t i = 0; i < 5; ++i) {
            // The keys are suffixed 1 to 5, so scheme[2] reads "colorAsText3", "hex3", "rgb3" and
            // "color3".
            const std::string n = std::to_string(i + 1);
            e.scheme[i] = {entry->textOf("colorAsText" + n), entry->textOf("hex" + n),
                           entry->textOf("rgb" + n), colorOf(*entry, "color" + n)};
        }
        page.entries.push_back(std::move(e));
    }
    return page;
}

} // namespace exchange
} // namespace tw
