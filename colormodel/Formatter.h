// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw {
inline namespace colormodel {
namespace Formatter {

// The first `precision` decimal digits of the fractional part of value, rounded half up.
unsigned decimalPart(float value, int precision);
// decimalPart with precision 3, printed "%03u" / "%02x".
std::string floatToStringWithDecimal(float value);
std::string floatToStringWithHex(float value);

std::string colorToRGBRepresentation(const ColorValue& color);
std::string colorToSimpleRGBRepresentation(const ColorValue& color);
std::string colorToRGBRepresentationAlpha(const ColorValue& color);
std::string colorToRGBRepresentationWithAlpha(const ColorValue& color, float alpha);
std::string adobeRepresentation(const ColorValue& color);
std::string adobeCMYKRepresentation(const ColorValue& color);
std::string javaRepresentation(const ColorValue& color);
std::string androidRepresentation(const ColorValue& color);
std::string colorToHEXRepresentation(const ColorValue& color);
std::string colorToHEXRepresentationUppercase(const ColorValue& color);
std::string colorToHEXWithoutHashRepresentation(const ColorValue& color);
std::string colorToHEXWithoutHashRepresentationUppercase(const ColorValue& color);
std::string colorToSimpleHSLRepresentation(const ColorValue& color);
std::string colorToHSLRepresentationWithAlpha(const ColorValue& color);
std::string colorToUIColorRepresentation(const ColorValue& color);
std::string colorToNSColorRepresentation(const ColorValue& color);
std::string colorToUIHSBColorRepresentation(const ColorValue& color);
std::string colorToNSColorRepresentationHSB(const ColorValue& color);
std::string colorToNSColorRepresentationDevice(const ColorValue& color);
std::string colorToNSColorRepresentationDeviceHSB(const ColorValue& color);
std::string colorToNSColorRepresentationDeviceCMYK(const ColorValue& color);
std::string monoRepresentation(const ColorValue& color);
std::string colorToMonoTouchRepresentation(const ColorValue& color);
std::string openGLRepresentation(const ColorValue& color);
std::string colorToHueRepresentation(const ColorValue& color);
std::string colorToSaturationRepresentation(const ColorValue& color);
// The numbers the two above show, and the texts they make of them: the hue in whole degrees
// ("%i°") and the saturation in whole percent ("%02u%%").
int hueDegrees(const ColorValue& color);
unsigned saturationPercentage(const ColorValue& color);
std::string hueText(int degrees);
std::string percentageText(unsigned percentage);
std::string colorToBrightnessRepresentation(const ColorValue& color);
std::string colorToCMYKRepresentation(const ColorValue& color);
std::string colorToCMYKRepresentationSimple(const ColorValue& color);

// Every notation that takes no argument but the color, by its operation name.
struct NamedNotation {
    std::string_view name;
    std::string (*format)(const ColorValue&);
};
const std::vector<NamedNotation>& allNotations();

} // namespace Formatter
} // namespace colormodel
} // namespace tw
