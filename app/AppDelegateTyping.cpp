// SPDX-License-Identifier: GPL-3.0-or-later
// The RGB, HEX and CMYK typing popovers.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "TypedValues.h"
#include "colormodel/ColorList.h"

#include <cstdio>

namespace tw::app {

RGBFieldTexts AppDelegate::typeRGB() {
    // The fields show whole numbers from 0 to 255: each component is scaled by 255 and the cast
    // truncates rather than rounds, so a red of 0.5 (127.5) reads "127".
    showInformationView();
    const ColorValue& color = mainColor();
    return {std::to_string(static_cast<std::int32_t>(color.red() * 255.0)),
            std::to_string(static_cast<std::int32_t>(color.green() * 255.0)),
            std::to_string(static_cast<std::int32_t>(color.blue() * 255.0))};
}

std::string AppDelegate::typeHEX() {
    showInformationView();
    const std::string& hex = information().hex;
    // substr(1) drops the first character of the stored hex text, which the field does not show;
    // an empty text is returned as it is, because substr(1) on an empty string would throw
    // std::out_of_range.
    return hex.empty() ? hex : hex.substr(1);
}

CMYKFieldTexts AppDelegate::typeCMYK() {
    showInformationView();
    // When the conversion to device CMYK fails, all four fields read "0".
    const auto cmyk = mainColor().colorUsingColorSpace(ColorSpace::deviceCMYK);
    CMYKFieldTexts fields;
    for (std::size_t i = 0; i < 4; ++i) {
        const float percent =
            cmyk ? static_cast<float>(cmyk->component(static_cast<int>(i)) * 100.0) : 0.0f;
        char buffer[32];
        // "%0.0f" rounds to a whole percent: a component of 0.456 gives 45.6 and shows as "46".
        std::snprintf(buffer, sizeof buffer, "%0.0f", static_cast<double>(percent));
        fields[i] = buffer;
    }
    return fields;
}

RGBFieldTexts AppDelegate::rgbFieldsDidChange(RGBFieldTexts fields) {
    // The corrected texts go back to the caller so the fields show what was actually used.
    const TypedRGB typed = correctTypedRGB(std::move(fields));
    setWellColorAndObserve(ColorValue::colorWithDeviceRed(
        typed.values[0] / 255.0f, typed.values[1] / 255.0f, typed.values[2] / 255.0f, 1.0));
    updateColorInfo();
    refreshPreview();
    return typed.fieldTexts;
}

void AppDelegate::hexFieldDidChange(std::string_view text) {
    const auto color = ColorValue::colorWithHexString(text);
    // Text that is no hex color beeps and leaves the well as it was.
    if (!color) {
        ports_.beep.beep();
        return;
    }
    setWellColorAndObserve(*color);
    updateColorInfo();
    refreshPreview();
}

void AppDelegate::cmykFieldsDidChange(const CMYKFieldTexts& fields) {
    float values[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // The percent texts become components from 0 to 1, so "50" gives 0.5.
        values[i] = floatValueOfText(fields[i]) / 100.0f;
    }
    const ColorValue typed =
        ColorValue::colorWithDeviceCyan(values[0], values[1], values[2], values[3], 1.0);
    std::optional<ColorValue> picked;
    // The typed color goes, in order of preference, to the preferences' conversion space, then to
    // device RGB, and otherwise into the well unconverted as CMYK.
    if (const auto space = color_.conversionSpace()) {
        picked = typed.colorUsingColorSpace(*space);
    }
    if (!picked) {
        picked = typed.colorUsingColorSpace(ColorSpace::deviceRGB);
    }
    wellColorDidChange(picked ? *picked : typed);
    updateColorInfo();
    refreshPreview();
}

} // namespace tw::app
