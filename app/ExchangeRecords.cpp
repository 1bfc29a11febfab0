/*
 * Turns library palette records into the plain entries that the swatch-file export and the export
 * page read, and builds a new palette record from colors read by the ColorSchemer Studio import.
 * Both readers walk the palette's colors list through forEachEntry, which skips items that are not
 * records, so entries keep table order. Missing fields become empty optionals, false, zero or
 * whatever textOf gives. The import makes a palette with a fresh unique ID and the given time,
 * then appends one color entry per color, carrying its color information, saturation and
 * brightness texts.
 */
#include "ExchangeRecords.h"

#include "colormodel/ColorInformation.h"
#include "colormodel/Formatter.h"
#include "exchange/ColorSchemerXMLReader.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <cstdio>

namespace tw::app {

namespace keys = library::keys;

namespace {

// None when the key is absent or its value holds no color.
std::optional<ColorValue> colorOf(const library::Record& record, std::string_view key) {
    const auto* value = record.find(key);
    if (!value || !value->color()) {
        return std::nullopt;
    }
    return value->color()->color;
}

// An absent or non-boolean value counts as false.
bool savedAsScheme(const library::Record& entry) {
    const auto* value = entry.find(keys::kSaveAsScheme);
    return value && value->boolean().value_or(false);
}

// An absent or non-integer value counts as 0.
long long schemeKindOf(const library::Record& entry) {
    const auto* value = entry.find(keys::kSchemeKind);
    return value ? value->integer().value_or(0) : 0;
}

// A palette without a colors list visits nothing.
template <typename Visit>
void forEachEntry(const library::Record& palette, Visit visit) {
    const auto colors = palette.listOf(keys::kColors);
    if (!colors) {
        return;
    }
    for (const auto& value : colors->items()) {
        if (const auto entry = value.record()) {
            visit(*entry);
        }
    }
}

} // namespace

std::vector<SwatchEntry> swatchEntriesOf(const library::Record& palette) {
    std::vector<SwatchEntry> entries;
    forEachEntry(palette, [&](const library::Record& entry) {
        SwatchEntry swatch;
        swatch.saveAsScheme = savedAsScheme(entry);
        swatch.schemeKind = schemeKindOf(entry);
        swatch.mainColor = colorOf(entry, keys::kMainColor);
        // Scheme colors are keyed "color1" to "color5": index 0 reads "color1".
        for (std::size_t i = 0; i < 5; ++i) {
            swatch.schemeColors[i] = colorOf(entry, "color" + std::to_string(i + 1));
        }
        entries.push_back(std::move(swatch));
    });
    return entries;
}

PagePalette pagePaletteOf(const library::Record& palette) {
    PagePalette page;
    page.title = palette.textOf(keys::kTitle);
    page.description = palette.textOf(keys::kDescription);
    forEachEntry(palette, [&](const library::Record& entry) {
        PageEntry item;
        item.title = entry.textOf(keys::kTitle);
        item.description = entry.textOf(keys::kDescription);
        item.saveAsScheme = savedAsScheme(entry);
        item.schemeKind = schemeKindOf(entry);
        // The main color comes as three texts under "colorAsText", "hex" and "rgb"; scheme color i
        // uses the same keys with i + 1 added, so index 2 reads "hex3".
        item.main = {entry.textOf("colorAsText"), entry.textOf("hex"), entry.textOf("rgb")};
        for (std::size_t i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i + 1);
            item.scheme[i] = {entry.textOf("colorAsText" + n), entry.textOf("hex" + n),
                              entry.textOf("rgb" + n)};
        }
        page.entries.push_back(std::move(item));
    });
    return page;
}

library::RecordRef paletteFromColorSchemerColors(const std::vector<std::array<float, 3>>& colors,
                                                 const std::string& title, double now) {
    // One date serves the palette and each of its entries.
    const library::Date date{now};
    auto palette = library::newPaletteRecord(date, library::newUniqueID());
    palette->set(keys::kTitle, title);
    palette->set(keys::kDescription, "ColorSchema Studio Palette");
    const auto entries = palette->listOf(keys::kColors);
    for (const auto& rgb : colors) {
        library::CurrentColorState state;
        state.mainColor = ColorValue::colorWithCalibratedRed(rgb[0], rgb[1], rgb[2], 1.0);
        state.schemeKind = 1;
        state.schemeColors = colorSchemerScheme(state.mainColor);
        state.information = colorInformationOf(state.mainColor);
        auto entry = library::newColorEntry(state, date, library::newUniqueID());
        entry->set("saturation", Formatter::colorToSaturationRepresentation(state.mainColor));
        // Brightness as a whole percentage: a brightness of 0.456 gives "46%".
        char brightness[32];
        std::snprintf(brightness, sizeof brightness, "%.0f%%",
                      state.mainColor.brightness() * 100.0);
        entry->set("brightness", brightness);
        // Entries are appended in the order the colors came in.
        entries->items().emplace_back(std::move(entry));
    }
    return palette;
}

} // namespace tw::app
