// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSchemerImport.h"

#include "colormodel/ColorInformation.h"
#include "colormodel/Formatter.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <cstdio>

namespace tw {
inline namespace exchange {

namespace {

namespace keys = library::keys;
using library::Boolean;
using library::Integer;

library::RecordRef entryOf(const std::array<float, 3>& rgb, library::Date now, std::string id) {
    const ColorValue base = ColorValue::colorWithCalibratedRed(rgb[0], rgb[1], rgb[2], 1.0);
    auto entry = library::makeRecord();
    entry->set(keys::kDate, now);
    entry->set(keys::kUniqueID, std::move(id));
    entry->set(keys::kSaveAsScheme, Boolean{false});
    entry->set(keys::kSaveSchemeTag, Integer{0});
    entry->set(keys::kSchemeKind, Integer{storedSchemeKind(SchemeKind::grey)});
    entry->set(keys::kIsEnabled, Boolean{false});
    entry->set(keys::kMainColor, base);
    const auto scheme = colorSchemerScheme(base);
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        entry->set("color" + n, scheme[i]);
        entry->set("rgb" + n, Formatter::colorToSimpleRGBRepresentation(scheme[i]));
        entry->set("hex" + n, Formatter::colorToHEXRepresentation(scheme[i]));
        entry->set("colorAsText" + n, displayNameOf(scheme[i]));
    }
    char brightness[32];
    std::snprintf(brightness, sizeof brightness, "%.0f%%", base.brightness() * 100.0);
    char alpha[32];
    std::snprintf(alpha, sizeof alpha, "%0.3f", base.alpha());
    entry->set("rgb", Formatter::colorToSimpleRGBRepresentation(base));
    entry->set("hex", Formatter::colorToHEXRepresentation(base));
    entry->set("hue", Formatter::colorToHueRepresentation(base));
    entry->set("saturation", Formatter::colorToSaturationRepresentation(base));
    entry->set("brightness", std::string(brightness));
    entry->set("alpha", std::string(alpha));
    entry->set("cmyk", Formatter::colorToCMYKRepresentationSimple(base));
    entry->set("colorAsText", displayNameOf(base));
    for (const char* key : {keys::kTitle, keys::kDescription, keys::kTags, "misc1", "misc2",
                            "misc3", "misc4", "misc5"}) {
        entry->set(key, "");
    }
    return entry;
}

} // namespace

library::RecordRef paletteFromColorSchemerColors(const std::vector<std::array<float, 3>>& colors,
                                                 const std::string& title, library::Date now,
                                                 const std::function<std::string()>& newUniqueID) {
    auto palette = library::newPaletteRecord(now, newUniqueID());
    const auto entries = palette->listOf(keys::kColors);
    for (const auto& rgb : colors) {
        entries->items().emplace_back(entryOf(rgb, now, newUniqueID()));
    }
    palette->set(keys::kTitle, title);
    palette->set(keys::kDescription, "ColorSchemer Studio Palette");
    return palette;
}

} // namespace exchange
} // namespace tw
