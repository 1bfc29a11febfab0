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
#include <stdexcept>
#include <unordered_map>

namespace tw {
inline namespace exchange {

namespace {

namespace keys = library::keys;
using library::FlatValue;
using SharedText = library::Value::SharedText;

// Texts that take few distinct values over a palette (color names, hue, saturation, brightness,
// alpha) are held once and shared by every entry that shows them. A held text stays where it
// is until the maker is gone: entries made flat refer to it there.
class SharedTexts {
public:
    // Returns the text already held when an equal one is found; otherwise holds a new shared copy.
    // The reference points into an unordered_map, whose elements stay in place as it grows, so
    // State and SharedTextsByNumber can keep pointers to it for the maker's lifetime.
    const SharedText& operator()(std::string text) {
        const auto it = texts_.find(text);
        if (it != texts_.end()) {
            return it->second;
        }
        auto shared = std::make_shared<const std::string>(std::move(text));
        // The text was moved into the shared string, so the map's key is copied from there.
        const std::string& key = *shared;
        return texts_.emplace(key, std::move(shared)).first->second;
    }

private:
    std::unordered_map<std::string, SharedText> texts_;
};

// The keys of an entry's fields, in the order makeDraft makes their values.
std::vector<std::string> entryKeys() {
    // The seven fixed fields: date, identifier, the two save-as-scheme settings, scheme kind,
    // enabled flag and main color.
    std::vector<std::string> list{keys::kDate,          keys::kUniqueID,   keys::kSaveAsScheme,
                                  keys::kSaveSchemeTag, keys::kSchemeKind, keys::kIsEnabled,
                                  keys::kMainColor};
    // Four keys per scheme color, e.g. i = 0 gives "color1", "rgb1", "hex1" and "colorAsText1"; 7
    // + 20 + 16 keys make the 43 of kFields.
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
    // Keeps this list and makeDraft's count of values from drifting apart unnoticed.
    if (list.size() != ColorSchemerEntryDraft::kFields) {
        throw std::logic_error("an entry's keys and its fields differ in number");
    }
    return list;
}

// "%.0f%%".
std::string wholePercentText(double percentage) {
    // One byte beyond the longest whole number holds the '%'; the text is taken by range, so no
    // terminator is written.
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
    const SharedText& operator()(std::size_t number, SharedTexts& shared, Make&& make) {
        // Numbers past the table, such as the 361 used for a negative hue, still share their text
        // but go through the hashed lookup on every call.
        if (number >= N) {
            return shared(make());
        }
        auto& text = texts_[number];
        if (!text) {
            // The pointer stays valid because SharedTexts never moves or drops what it holds.
            text = &shared(make());
        }
        return *text;
    }

private:
    std::array<const SharedText*, N> texts_{};
};

} // namespace

struct ColorSchemerEntryMaker::State {
    library::Date now;
    std::function<std::string()> newUniqueID;
    std::vector<std::string> fieldKeys = entryKeys();
    // The keys in key order, and where each value made in fieldKeys' order goes in it: every
    // entry lists its fields in key order.
    std::vector<std::string> sortedKeys;
    // slotOf[i] is where the i-th value made lands among the values in key order.
    std::array<std::size_t, ColorSchemerEntryDraft::kFields> slotOf{};
    SharedTexts shared;
    // The shared texts of the names by name index, and of hue, saturation and brightness by
    // the number they show: found without making or hashing a text.
    std::vector<const SharedText*> names;
    SharedTextsByNumber<361> hues;
    SharedTextsByNumber<101> saturations;
    SharedTextsByNumber<101> brightnesses;
    // lastAlpha and lastAlphaText cache the most recent alpha and its text; emptyText is shared by
    // the names that have no match and by the user's empty fields.
    double lastAlpha = 0.0;
    const SharedText* lastAlphaText = nullptr;
    const SharedText* emptyText = nullptr;

    State();
    const SharedText& nameOf(const ColorValue& color);
    const SharedText& brightnessOf(const ColorValue& color);
    const SharedText& alphaOf(const ColorValue& color);
    void makeDraft(const std::array<float, 3>& rgb, ColorSchemerEntryDraft& draft);
};

ColorSchemerEntryMaker::State::State() {
    std::vector<std::size_t> order(fieldKeys.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Sorts indexes rather than keys, so each index's new position is known. If, say, fieldKeys[0]
    // sorts to the fourth place, sortedKeys[3] is that key and slotOf[0] is 3.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return fieldKeys[a] < fieldKeys[b]; });
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        sortedKeys.push_back(fieldKeys[order[slot]]);
        slotOf[order[slot]] = slot;
    }
    // Held from the start, so emptyText is never null when entries are made.
    emptyText = &shared(std::string());
}

const SharedText& ColorSchemerEntryMaker::State::nameOf(const ColorValue& color) {
    const auto index = NamedColors::closestColorNameIndex(color);
    if (!index) {
        return *emptyText;
    }
    // The table is sized on the first named color, with one slot per known name, and filled as
    // names appear.
    if (names.empty()) {
        names.resize(NamedColors::colorNameCount());
    }
    auto& name = names[*index];
    if (!name) {
        name = &shared(displayNameAt(*index));
    }
    return *name;
}

const SharedText& ColorSchemerEntryMaker::State::brightnessOf(const ColorValue& color) {
    const double percentage = color.brightness() * 100.0;
    const double whole = std::nearbyint(percentage);
    // Texts of the same whole number are the same text, but a negative sign shows ("-0%").
    const auto number = !std::signbit(percentage) && whole >= 0.0 && whole <= 100.0
                            ? static_cast<std::size_t>(whole)
                            : std::size_t{101};
    return brightnesses(number, shared, [percentage] { return wholePercentText(percentage); });
}

const SharedText& ColorSchemerEntryMaker::State::alphaOf(const ColorValue& color) {
    const double alpha = color.alpha();
    // Imported colors are opaque: the text of the last alpha is nearly always the one.
    if (!lastAlphaText || std::memcmp(&alpha, &lastAlpha, sizeof alpha) != 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%0.3f", alpha);
        lastAlpha = alpha;
        lastAlphaText = &shared(text);
    }
    return *lastAlphaText;
}

void ColorSchemerEntryMaker::State::makeDraft(const std::array<float, 3>& rgb,
                                              ColorSchemerEntryDraft& draft) {
    auto& colors = draft.colors_;
    auto& texts = draft.texts_;
    std::size_t made = 0;
    // Each value goes to its slot in key order, so values must be added in exactly entryKeys'
    // order; .at throws if more than kFields are added.
    const auto add = [&](FlatValue value) { draft.values_.at(slotOf.at(made++)) = value; };
    std::size_t textCount = 0;
    // The value refers to the string held in the draft's texts_. Being an array, texts_ never
    // moves, and the draft's strings are reused each time it is made again.
    const auto addText = [&](std::string text) {
        std::string& held = texts.at(textCount++);
        held = std::move(text);
        add(FlatValue::text(held));
    };
    // Imported colors are made opaque; base refers to colors[0], so colors[0] must not be set
    // again below.
    colors[0].set(ColorValue::colorWithCalibratedRed(rgb[0], rgb[1], rgb[2], 1.0));
    const ColorValue& base = colors[0].color();
    add(FlatValue::date(now));
    addText(newUniqueID());
    // In entryKeys' order: not saved as a scheme, tag 0, a grey scheme kind, not enabled.
    add(FlatValue::boolean(false));
    add(FlatValue::integer(0));
    add(FlatValue::integer(storedSchemeKind(SchemeKind::grey)));
    add(FlatValue::boolean(false));
    add(FlatValue::color(colors[0]));
    const auto scheme = colorSchemerScheme(base);
    // Per scheme color: the color, its RGB and hex texts, then its closest name, matching the keys
    // "colorN", "rgbN", "hexN" and "colorAsTextN".
    for (std::size_t i = 0; i < 5; ++i) {
        colors[i + 1].set(scheme[i]);
        add(FlatValue::color(colors[i + 1]));
        addText(Formatter::colorToSimpleRGBRepresentation(scheme[i]));
        addText(Formatter::colorToHEXRepresentation(scheme[i]));
        add(FlatValue::sharedText(nameOf(scheme[i])));
    }
    addText(Formatter::colorToSimpleRGBRepresentation(base));
    addText(Formatter::colorToHEXRepresentation(base));
    const int hue = Formatter::hueDegrees(base);
    // Hues from 0 to 360 are looked up by number; a negative hue goes past the table, to 361.
    add(FlatValue::sharedText(hues(hue >= 0 ? static_cast<std::size_t>(hue) : std::size_t{361},
                                   shared, [hue] { return Formatter::hueText(hue); })));
    const unsigned saturation = Formatter::saturationPercentage(base);
    add(FlatValue::sharedText(saturations(
        saturation, shared, [saturation] { return Formatter::percentageText(saturation); })));
    add(FlatValue::sharedText(brightnessOf(base)));
    add(FlatValue::sharedText(alphaOf(base)));
    addText(Formatter::colorToCMYKRepresentationSimple(base));
    add(FlatValue::sharedText(nameOf(base)));
    // The user's texts (title, description, tags, misc1 to misc5) stay empty.
    while (made < ColorSchemerEntryDraft::kFields) {
        add(FlatValue::sharedText(*emptyText));
    }
    // Fourteen texts are expected: the identifier, ten scheme texts, the main color's RGB and hex,
    // and CMYK.
    if (textCount != texts.size()) {
        throw std::logic_error("an entry made fewer texts of its own than it holds");
    }
    // The keys belong to the maker, so the draft's record is valid only while its maker lives.
    draft.keys_ = sortedKeys.data();
}

ColorSchemerEntryMaker::ColorSchemerEntryMaker(library::Date now,
                                               std::function<std::string()> newUniqueID)
    : state_(std::make_unique<State>()) {
    state_->now = now;
    state_->newUniqueID = std::move(newUniqueID);
}

ColorSchemerEntryMaker::~ColorSchemerEntryMaker() = default;

// The draft is local: the entry is turned into a record through recordOf before the draft is gone.
library::RecordRef ColorSchemerEntryMaker::entryOf(const std::array<float, 3>& rgb) {
    ColorSchemerEntryDraft draft;
    state_->makeDraft(rgb, draft);
    return library::recordOf(draft.record());
}

void ColorSchemerEntryMaker::makeDraft(const std::array<float, 3>& rgb,
                                       ColorSchemerEntryDraft& draft) {
    state_->makeDraft(rgb, draft);
}

library::RecordRef colorSchemerPaletteShell(const std::string& title, library::Date now,
                                            const std::function<std::string()>& newUniqueID) {
    // The palette's own identifier is drawn first, before any entry's.
    auto palette = library::newPaletteRecord(now, newUniqueID());
    palette->set(keys::kTitle, title);
    palette->set(keys::kDescription, "ColorSchemer Studio Palette");
    return palette;
}

library::RecordRef paletteFromColorSchemerColors(const std::vector<std::array<float, 3>>& colors,
                                                 const std::string& title, library::Date now,
                                                 const std::function<std::string()>& newUniqueID) {
    auto palette = colorSchemerPaletteShell(title, now, newUniqueID);
    // One maker serves all the entries, so each shared text is made only once per palette; entries
    // follow the order of colors.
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
