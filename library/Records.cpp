// SPDX-License-Identifier: GPL-3.0-or-later
#include "Records.h"

#include "RecordKeys.h"
#include "colormodel/Formatter.h"

#include <random>

namespace tw::library {

namespace {

// Sets each of the eight user-text keys to empty text, overwriting any earlier value.
void setUserTexts(Record& record) {
    for (const char* key : {keys::kTitle, keys::kDescription, keys::kTags, "misc1", "misc2",
                            "misc3", "misc4", "misc5"}) {
        record.set(key, "");
    }
}

// Copies the eight display texts from info into the record under fixed keys.
void setShownTexts(Record& record, const ColorInformation& info) {
    record.set("colorAsText", info.colorAsText);
    record.set("rgb", info.rgb);
    record.set("hex", info.hex);
    record.set("alpha", info.alpha);
    record.set("cmyk", info.cmyk);
    record.set("hue", info.hue);
    record.set("saturation", info.saturation);
    record.set("brightness", info.brightness);
}

} // namespace

// When schemeColors gives no scheme for this kind, all five slots hold mainColor.
CurrentColorState currentColorStateOf(const ColorValue& mainColor, SchemeKind schemeKind) {
    CurrentColorState state;
    state.mainColor = mainColor;
    state.schemeKind = schemeKind;
    const auto scheme = schemeColors(schemeInputOf(mainColor), schemeKind);
    for (std::size_t i = 0; i < 5; ++i) {
        state.schemeColors[i] = scheme ? (*scheme)[i] : mainColor;
    }
    state.information = colorInformationOf(mainColor);
    return state;
}

// Makes 128 bits from a per-thread mt19937_64 seeded once from random_device. It then sets the
// version-4 and variant bits of the standard UUID layout and prints 32 hex digits with four
// hyphens, 36 characters in all.
std::string newUniqueID() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    unsigned char bytes[16];
    for (int i = 0; i < 8; ++i) {
        // Byte 0 is the top byte of high, since a shift by 56 keeps the most significant 8 bits.
        bytes[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant 1
    // Upper-case hex in groups of 4, 2, 2, 2 and 6 bytes.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens go before bytes 4, 6, 8 and 10, giving digit groups of 8, 4, 4, 4 and 12.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

RecordRef newPaletteRecord(Date now, std::string uniqueID) {
    auto palette = makeRecord();
    palette->set(keys::kDate, now);
    palette->set(keys::kUniqueID, std::move(uniqueID));
    palette->set(keys::kColors, makeList());
    setUserTexts(*palette);
    return palette;
}

// The five scheme colors become numbered fields color1 to color5, with rgb, hex and colorAsText
// for each. setUserTexts runs after setShownTexts, so title and the misc fields start empty.
RecordRef newColorEntry(const CurrentColorState& state, Date now, std::string uniqueID) {
    auto entry = makeRecord();
    entry->set(keys::kDate, now);
    entry->set(keys::kSaveAsScheme, Boolean{false});
    entry->set(keys::kSaveSchemeTag, Integer{0});
    entry->set(keys::kSchemeKind, Integer{storedSchemeKind(state.schemeKind)});
    entry->set(keys::kIsEnabled, Boolean{false});
    entry->set(keys::kUniqueID, std::move(uniqueID));
    entry->set(keys::kMainColor, state.mainColor);
    for (std::size_t i = 0; i < 5; ++i) {
        const ColorValue& color = state.schemeColors[i];
        const std::string n = std::to_string(i + 1);
        entry->set("color" + n, color);
        entry->set("rgb" + n, Formatter::colorToSimpleRGBRepresentation(color));
        entry->set("hex" + n, Formatter::colorToHEXRepresentation(color));
        entry->set("colorAsText" + n, displayNameOf(color));
    }
    setShownTexts(*entry, state.information);
    setUserTexts(*entry);
    return entry;
}

// History entries get no uniqueID and no scheme fields, unlike color entries.
RecordRef newHistoryEntry(const ColorValue& mainColor, const ColorInformation& information,
                          Date now) {
    auto entry = makeRecord();
    entry->set(keys::kDate, now);
    entry->set(keys::kIsEnabled, Boolean{false});
    entry->set(keys::kMainColor, mainColor);
    setShownTexts(*entry, information);
    setUserTexts(*entry);
    return entry;
}

} // namespace tw::library

namespace tw::library {

namespace {

// Records and lists are copied deeply. Records nested at any depth go through duplicateRecord, so
// they get fresh uniqueIDs too.
Value duplicateValue(const Value& value) {
    if (const auto record = value.record()) {
        return duplicateRecord(*record);
    }
    if (const auto list = value.list()) {
        auto copy = makeList();
        copy->items().reserve(list->size());
        for (const auto& item : list->items()) {
            copy->append(duplicateValue(item));
        }
        return copy;
    }
    return value; // texts, numbers, dates and colors are never changed in place
}

} // namespace

// Keeps the field order. The uniqueID field, whatever its value type, is replaced by new text.
// Example: duplicating a palette gives the palette and each of its entries new ids, so a search
// result stamped from the original does not locate the copy.
RecordRef duplicateRecord(const Record& record) {
    auto copy = makeRecord();
    copy->reserve(record.size());
    Record::Fields fields;
    fields.reserve(record.size());
    for (const auto& [key, value] : record.fields()) {
        fields.emplace_back(key,
                            key == keys::kUniqueID ? Value(newUniqueID()) : duplicateValue(value));
    }
    copy->assign(std::move(fields));
    return copy;
}

} // namespace tw::library
