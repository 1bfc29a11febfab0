// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSchemerImport.h"

#include "colormodel/ColorInformation.h"
#include "colormodel/Formatter.h"
#include "colormodel/NamedColors.h"
#include "colormodel/NumberText.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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

constexpr std::size_t kEntryFields = 43;

// The keys of an entry's fields, in the order entryOf makes their values.
std::vector<std::string> entryKeys() {
    std::vector<std::string> list{keys::kDate,          keys::kUniqueID,   keys::kSaveAsScheme,
                                  keys::kSaveSchemeTag, keys::kSchemeKind, keys::kIsEnabled,
                                  keys::kMainColor};
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        list.push_back("color" + n);
        list.push_back("rgb" + n);
        list.push_back("hex" + n);
        list.push_back("colorAsText" + n);
    }
    for (const char* key : {"rgb", "hex", "hue", "saturation", "brightness", "alpha", "cmyk",
                            "colorAsText", keys::kTitle, keys::kDescription, keys::kTags, "misc1",
                            "misc2", "misc3", "misc4", "misc5"}) {
        list.emplace_back(key);
    }
    return list;
}

// "%.0f%%".
std::string wholePercentText(double percentage) {
    char buffer[NumberText::kMaxWholeLength + 1];
    char* end = NumberText::writeWhole(buffer, percentage);
    *end++ = '%';
    return std::string(buffer, end);
}

// A shared text per small number, made on first use.
template <std::size_t N>
class SharedTextsByNumber {
public:
    template <typename Make>
    Value operator()(std::size_t number, SharedTexts& shared, Make&& make) {
        if (number >= N) {
            return shared(make());
        }
        auto& text = texts_[number];
        if (!text) {
            text = shared(make()).sharedText();
        }
        return Value(text);
    }

private:
    std::array<Value::SharedText, N> texts_;
};

} // namespace

struct ColorSchemerEntryMaker::State {
    Value now;
    std::function<std::string()> newUniqueID;
    std::vector<std::string> fieldKeys = entryKeys();
    // The positions of fieldKeys in key order: every entry lists its fields in that order.
    std::vector<std::size_t> order;
    SharedTexts shared;
    // The shared texts of the names by name index, and of hue, saturation and brightness by
    // the number they show: found without making or hashing a text.
    std::vector<Value::SharedText> names;
    SharedTextsByNumber<361> hues;
    SharedTextsByNumber<101> saturations;
    SharedTextsByNumber<101> brightnesses;
    double lastAlpha = 0.0;
    Value::SharedText lastAlphaText;

    State();
    Value nameOf(const ColorValue& color);
    Value brightnessOf(const ColorValue& color);
    Value alphaOf(const ColorValue& color);
    library::RecordRef entryOf(const std::array<float, 3>& rgb);
};

ColorSchemerEntryMaker::State::State() : order(fieldKeys.size()) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return fieldKeys[a] < fieldKeys[b]; });
}

Value ColorSchemerEntryMaker::State::nameOf(const ColorValue& color) {
    const auto index = NamedColors::closestColorNameIndex(color);
    if (!index) {
        return shared(std::string());
    }
    if (names.empty()) {
        names.resize(NamedColors::colorNameCount());
    }
    auto& name = names[*index];
    if (!name) {
        name = shared(displayNameAt(*index)).sharedText();
    }
    return Value(name);
}

Value ColorSchemerEntryMaker::State::brightnessOf(const ColorValue& color) {
    const double percentage = color.brightness() * 100.0;
    const double whole = std::nearbyint(percentage);
    // Texts of the same whole number are the same text, but a negative sign shows ("-0%").
    const auto number = !std::signbit(percentage) && whole >= 0.0 && whole <= 100.0
                            ? static_cast<std::size_t>(whole)
                            : std::size_t{101};
    return brightnesses(number, shared, [percentage] { return wholePercentText(percentage); });
}

Value ColorSchemerEntryMaker::State::alphaOf(const ColorValue& color) {
    const double alpha = color.alpha();
    // Imported colors are opaque: the text of the last alpha is nearly always the one.
    if (!lastAlphaText || std::memcmp(&alpha, &lastAlpha, sizeof alpha) != 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%0.3f", alpha);
        lastAlpha = alpha;
        lastAlphaText = shared(text).sharedText();
    }
    return Value(lastAlphaText);
}

library::RecordRef ColorSchemerEntryMaker::State::entryOf(const std::array<float, 3>& rgb) {
    const ColorValue base = ColorValue::colorWithCalibratedRed(rgb[0], rgb[1], rgb[2], 1.0);
    std::array<Value, kEntryFields> values;
    std::size_t made = 0;
    const auto add = [&values, &made](Value value) { values[made++] = std::move(value); };
    add(now);
    add(newUniqueID());
    add(Boolean{false});
    add(Integer{0});
    add(Integer{storedSchemeKind(SchemeKind::grey)});
    add(Boolean{false});
    add(base);
    const auto scheme = colorSchemerScheme(base);
    for (std::size_t i = 0; i < 5; ++i) {
        add(scheme[i]);
        add(Formatter::colorToSimpleRGBRepresentation(scheme[i]));
        add(Formatter::colorToHEXRepresentation(scheme[i]));
        add(nameOf(scheme[i]));
    }
    add(Formatter::colorToSimpleRGBRepresentation(base));
    add(Formatter::colorToHEXRepresentation(base));
    const int hue = Formatter::hueDegrees(base);
    add(hues(hue >= 0 ? static_cast<std::size_t>(hue) : std::size_t{361}, shared,
             [hue] { return Formatter::hueText(hue); }));
    const unsigned saturation = Formatter::saturationPercentage(base);
    add(saturations(saturation, shared,
                    [saturation] { return Formatter::percentageText(saturation); }));
    add(brightnessOf(base));
    add(alphaOf(base));
    add(Formatter::colorToCMYKRepresentationSimple(base));
    add(nameOf(base));
    // The user's texts (title, description, tags, misc1 to misc5) stay empty.
    library::Record::Fields fields;
    fields.reserve(kEntryFields);
    for (const std::size_t i : order) {
        fields.emplace_back(fieldKeys[i], std::move(values[i]));
    }
    auto entry = library::makeRecord();
    entry->assign(std::move(fields)); // in key order already: kept as it is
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
