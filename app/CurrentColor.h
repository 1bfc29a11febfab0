// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Observable.h"
#include "colormodel/ColorInformation.h"
#include "colormodel/ColorSpace.h"
#include "colormodel/ColorValue.h"
#include "colormodel/SchemeGenerator.h"
#include "platform/SettingsStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw::app {

// The current color and what follows from it: the well's color, the color shown (converted as
// the preferences ask), its contrast color, the five colors of the chosen scheme rule and the
// ten information texts. The delegate hands these properties to the windows under the same
// names.
class CurrentColor {
public:
    explicit CurrentColor(platform::SettingsStore& settings) : settings_(settings) {}
    CurrentColor(const CurrentColor&) = delete;
    CurrentColor& operator=(const CurrentColor&) = delete;

    // What the color panel, typed values and chosen entries put into the well.
    Property<ColorValue> wellColor;
    Property<ColorValue> mainColor;
    Property<ColorValue> contrastColor;
    // None before the first known rule.
    Property<std::optional<std::array<ColorValue, 5>>> schemeColors;
    Property<SchemeKind> schemeKind{SchemeKind::none};
    Property<ColorInformation> information;
    // The RGB spaces the stored "selectedColorSpace" indexes.
    Property<std::vector<RGBColorSpaceChoice>> colorSpaces;

    // Sets the shown color, its contrast color, the scheme (kept as it was when the rule gives
    // none) and the information from the well's color.
    void derive();
    // The scheme color of a swatch: tags 2 to 5 that color, any other tag the first; none before
    // the first scheme.
    std::optional<ColorValue> schemeColorOfTag(int tag) const;
    // The scheme-rule control's choice, stored for the next start.
    void chooseRule(SchemeKind kind);
    // The rule a color entry saved as a scheme carries, as it was stored with it.
    void carryRule(std::int64_t storedKind);
    // The RGB space the preferences convert colors to; none while conversion is off.
    std::optional<ColorSpace> conversionSpace() const;

private:
    ColorValue convertedForDisplay(const ColorValue& picked) const;

    platform::SettingsStore& settings_;
};

} // namespace tw::app
