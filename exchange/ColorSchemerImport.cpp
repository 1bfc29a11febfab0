// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSchemerImport.h"

#include "colormodel/ColorInformation.h"
#include "colormodel/Formatter.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>

namespace tw {
inline namespace exchange {

namespace {

namespace keys = library::keys;
using library::Boolean;
using library::Integer;
using library::Value;

// Texts that take few distinct values over a palette (color names, hue, saturation, brightness,
// alpha) are held once and shared by every entry that shows them.
class SharedTexts {
public:
    Value operator()(std::string text) {
        const auto it = texts_.find(text);
        if (it != texts_.end()) {
            return Value(it->second);
        }
        auto shared = std::make_shared<const std::string>(std::move(text));
        texts_.emplace(*shared, shared);
        return Value(std::move(shared));
    }

private:
    std::unordered_map<std::string, Value::SharedText> texts_;
};

// The keys of the five scheme colors' fields: color1, rgb1, hex1, colorAsText1 and so on.
struct SchemeKeys {
    std::array<std::string, 5> color, rgb, hex, name;
    SchemeKeys() {
        for (std::size_t i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i + 1);
            color[i] = "color" + n;
            rgb[i] = "rgb" + n;
            hex[i] = "hex" + n;
            name[i] = "colorAsText" + n;
        }
    }
};

constexpr std::size_t kEntryFields = 43;

} // namespace

struct ColorSchemerEntryMaker::State {
    Value now;
    std::function<std::string()> newUniqueID;
    SchemeKeys schemeKeys;
    SharedTexts shared;
    // Every entry lists its fields in the same order: the key order, found once.
    std::vector<std::size_t> order;

    library::RecordRef entryOf(const std::array<float, 3>& rgb);
};

library::RecordRef ColorSchemerEntryMaker::State::entryOf(const std::array<float, 3>& rgb) {
    const ColorValue base = ColorValue::colorWithCalibratedRed(rgb[0], rgb[1], rgb[2], 1.0);
    library::Record::Fields fields;
    fields.reserve(kEntryFields);
    const auto add = [&fields](std::string key, Value value) {
        fields.emplace_back(std::move(key), std::move(value));
    };
    add(keys::kDate, now);
    add(keys::kUniqueID, newUniqueID());
    add(keys::kSaveAsScheme, Boolean{false});
    add(keys::kSaveSchemeTag, Integer{0});
    add(keys::kSchemeKind, Integer{storedSchemeKind(SchemeKind::grey)});
    add(keys::kIsEnabled, Boolean{false});
    add(keys::kMainColor, base);
    const auto scheme = colorSchemerScheme(base);
    for (std::size_t i = 0; i < 5; ++i) {
        add(schemeKeys.color[i], scheme[i]);
        add(schemeKeys.rgb[i], Formatter::colorToSimpleRGBRepresentation(scheme[i]));
        add(schemeKeys.hex[i], Formatter::colorToHEXRepresentation(scheme[i]));
        add(schemeKeys.name[i], shared(displayNameOf(scheme[i])));
    }
    char brightness[32];
    std::snprintf(brightness, sizeof brightness, "%.0f%%", base.brightness() * 100.0);
    char alpha[32];
    std::snprintf(alpha, sizeof alpha, "%0.3f", base.alpha());
    add("rgb", Formatter::colorToSimpleRGBRepresentation(base));
    add("hex", Formatter::colorToHEXRepresentation(base));
    add("hue", shared(Formatter::colorToHueRepresentation(base)));
    add("saturation", shared(Formatter::colorToSaturationRepresentation(base)));
    add("brightness", shared(brightness));
    add("alpha", shared(alpha));
    add("cmyk", Formatter::colorToCMYKRepresentationSimple(base));
    add("colorAsText", shared(displayNameOf(base)));
    for (const char* key : {keys::kTitle, keys::kDescription, keys::kTags, "misc1", "misc2",
                            "misc3", "misc4", "misc5"}) {
        add(key, Value());
    }
    if (order.empty()) {
        order.resize(fields.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(), [&fields](std::size_t a, std::size_t b) {
            return fields[a].first < fields[b].first;
        });
    }
    library::Record::Fields sorted;
    sorted.reserve(fields.size());
    for (const std::size_t i : order) {
        sorted.push_back(std::move(fields[i]));
    }
    auto entry = library::makeRecord();
    entry->assign(std::move(sorted));
    return entry;
}

ColorSchemerEntryMaker::ColorSchemerEntryMaker(library::Date now,
                                               std::function<std::string()> newUniqueID)
    : state_(std::make_unique<State>()) {
    state_->now = Value(now);
    state_->newUniqueID = std::move(newUniqueID);
}

ColorSchemerEntryMaker::~ColorSchemerEntryMaker() = default;

library::RecordRef ColorSchemerEntryMaker::entryOf(const std::array<float, 3>& rgb) {
    return state_->entryOf(rgb);
}

library::RecordRef colorSchemerPaletteShell(const std::string& title, library::Date now,
                                            const std::function<std::string()>& newUniqueID) {
    auto palette = library::newPaletteRecord(now, newUniqueID());
    palette->set(keys::kTitle, title);
    palette->set(keys::kDescription, "ColorSchemer Studio Palette");
    return palette;
}

library::RecordRef paletteFromColorSchemerColors(const std::vector<std::array<float, 3>>& colors,
                                                 const std::string& title, library::Date now,
                                                 const std::function<std::string()>& newUniqueID) {
    auto palette = colorSchemerPaletteShell(title, now, newUniqueID);
    const auto entries = palette->listOf(keys::kColors);
    entries->items().reserve(colors.size());
    ColorSchemerEntryMaker maker(now, newUniqueID);
    for (const auto& rgb : colors) {
        entries->items().emplace_back(maker.entryOf(rgb));
    }
    return palette;
}

} // namespace exchange
} // namespace tw
