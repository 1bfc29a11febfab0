// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurrentColor.h"

#include "AppSettingKeys.h"

namespace tw::app {

std::optional<ColorSpace> CurrentColor::conversionSpace() const {
    // Gives none while conversion is off, and also for a stored index that is negative or past the
    // end of the list.
    if (!settings_.boolValue(settings::kConvertColor)) {
        return std::nullopt;
    }
    const auto index = settings_.integerValue(settings::kSelectedColorSpace);
    const auto& spaces = colorSpaces();
    if (index < 0 || static_cast<std::size_t>(index) >= spaces.size()) {
        return std::nullopt;
    }
    return spaces[static_cast<std::size_t>(index)].space;
}

// Conversion to the preferred space comes first; if that is off or fails, non-RGB colors go
// through calibrated RGB, and otherwise the color is kept as picked.
ColorValue CurrentColor::convertedForDisplay(const ColorValue& picked) const {
    if (const auto space = conversionSpace()) {
        if (const auto converted = picked.colorUsingColorSpace(*space)) {
            return *converted;
        }
    }
    // Grey and CMYK colors of the panel's other modes are read through calibrated RGB.
    if (!picked.usesRGBColorspace()) {
        if (const auto rgb = picked.colorUsingColorSpace(ColorSpace::calibratedRGB)) {
            return *rgb;
        }
    }
    return picked;
}

void CurrentColor::derive() {
    // The shown color is set first; the contrast color, scheme and information are all derived
    // from it.
    const ColorValue current = convertedForDisplay(wellColor());
    mainColor.set(current);
    const SchemeInput input = schemeInputOf(current);
    contrastColor.set(contrastColorOf(current));
    // A rule that gives no scheme leaves the previous scheme colors in place.
    if (const auto scheme = tw::schemeColors(input, schemeKind())) {
        schemeColors.set(*scheme);
    }
    information.set(colorInformationOf(current));
}

std::optional<ColorValue> CurrentColor::schemeColorOfTag(int tag) const {
    const auto& scheme = schemeColors();
    if (!scheme) {
        return std::nullopt;
    }
    // Tags 2 to 5 pick indices 1 to 4, so tag 3 gives index 2; tag 1 and every other tag give
    // index 0.
    const std::size_t index = tag >= 2 && tag <= 5 ? static_cast<std::size_t>(tag - 1) : 0;
    return (*scheme)[index];
}

void CurrentColor::chooseRule(SchemeKind kind) {
    schemeKind.set(kind);
    // The chosen kind is stored in its stored form, while carryRule stores the integer exactly as
    // received.
    settings_.setInteger(settings::kSchemeKind, storedSchemeKind(kind));
}

void CurrentColor::carryRule(std::int64_t storedKind) {
    schemeKind.set(schemeKindCarried(storedKind));
    settings_.setInteger(settings::kSchemeKind, storedKind);
}

} // namespace tw::app
