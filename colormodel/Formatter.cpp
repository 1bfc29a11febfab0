// SPDX-License-Identifier: GPL-3.0-or-later
#include "Formatter.h"

#include "NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace tw {
// Writes a ColorValue as text in many notations: rgb and rgba strings, hex, HSL, Java and Android
// constructors, UIColor and NSColor messages, OpenGL calls, CMYK, and single hue, saturation or
// brightness readouts. Byte-valued outputs come from byteValue. It scales a 0..1 component by
// 0.255 in single precision and keeps the first three decimals through decimalPart. NumberText
// writes digits into fixed buffers, and format wraps vsnprintf for the printf-style texts.
// allNotations pairs these text functions with their names in one static table built on first use.
inline namespace colormodel {
namespace Formatter {

namespace {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...) {
    char buffer[256];
    va_list args;
    va_start(args, pattern);
    // vsnprintf returns the length it would have written. Clamping it to 0..255 cuts a longer text
    // at the buffer's size and turns an error (negative) into an empty string.
    const int n = std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, 255)));
}

// The component on the 0..255 scale, with the single-precision rounding of c × 0.255.
unsigned byteValue(double component) {
    // A component of 1.0 gives about 0.255f. decimalPart then computes 1000 × that + 0.5 and
    // truncates it to 255.
    return decimalPart(static_cast<float>(component * 0.255), 3);
}

// Three text fields that decimalBytes fills, one per channel.
struct ByteTexts {
    char red[NumberText::kMaxIntegerLength], green[NumberText::kMaxIntegerLength],
        blue[NumberText::kMaxIntegerLength];
};

// "%03u", terminated.
void writeByte(char* out, unsigned byte) {
    *NumberText::writeUnsigned(out, byte, 3) = '\0';
}

// Each field is zero-padded to three digits, so a byte of 5 reads "005".
ByteTexts decimalBytes(const ColorValue& c) {
    ByteTexts t;
    writeByte(t.red, byteValue(c.red()));
    writeByte(t.green, byteValue(c.green()));
    writeByte(t.blue, byteValue(c.blue()));
    return t;
}

std::string hexBytes(const ColorValue& c, bool withHash, bool upper) {
    // Room for an optional '#' and three two-digit hex bytes; the string is built from the range,
    // so no terminator is written.
    char buffer[1 + 3 * NumberText::kMaxIntegerLength];
    char* end = buffer;
    if (withHash) {
        *end++ = '#';
    }
    end = NumberText::writeHex(end, byteValue(c.red()), 2, upper);
    end = NumberText::writeHex(end, byteValue(c.green()), 2, upper);
    end = NumberText::writeHex(end, byteValue(c.blue()), 2, upper);
    return std::string(buffer, end);
}

double alphaOf(const ColorValue& c) {
    // The alpha goes through float and back, so %0.3f prints the single-precision value.
    return static_cast<double>(static_cast<float>(c.alpha()));
}

ColorValue inDeviceRGB(const ColorValue& c) {
    // If the conversion gives nothing, the color is used unchanged; inDeviceCMYK does the same.
    return c.colorUsingColorSpace(ColorSpace::deviceRGB).value_or(c);
}

ColorValue inDeviceCMYK(const ColorValue& c) {
    return c.colorUsingColorSpace(ColorSpace::deviceCMYK).value_or(c);
}

struct HSLTexts {
    std::string hue, saturation, lightness;
};

HSLTexts hslTexts(const ColorValue& c) {
    const float h = static_cast<float>(c.hue());
    const float s = static_cast<float>(c.saturation());
    const float v = static_cast<float>(c.brightness());
    // Converts HSB to HSL. lp is twice the lightness, and the divisor is lp or 2 − lp depending on
    // which half lp lies in. For s = 1 and v = 1, lp is 1, so saturation is 1 and lightness 0.5,
    // printing "100%" and "50%". Black (v = 0) gives divisor 0, and saturation is set to 0.
    const float lp = (2.0f - s) * v;
    const float divisor = lp <= 1.0f ? lp : 2.0f - lp;
    const float saturation = divisor == 0.0f ? 0.0f : (s * v) / divisor;
    const float lightness = lp * 0.5f;
    // The hue in degrees is truncated, not rounded.
    return {format("%i", static_cast<int>(h * 360.0f)),
            format("%.0f%%", static_cast<double>(saturation * 100.0f)),
            format("%.0f%%", static_cast<double>(lightness * 100.0f))};
}

bool takesGrayBranch(const ColorValue& c) {
    // Exact equality of the three double components.
    return c.red() == c.green() && c.red() == c.blue();
}

unsigned wholePercentage(double component) {
    // Rounds half up after a float round-trip: 0.456 gives 45.6 + 0.5, which becomes 46.
    return static_cast<unsigned>(static_cast<double>(static_cast<float>(component)) * 100.0 + 0.5);
}

// A CMYK component in percent, rounded to single precision before it is printed.
double cmykPercent(double component) {
    return static_cast<double>(static_cast<float>(component * 100.0));
}

} // namespace

unsigned decimalPart(float value, int precision) {
    const double d = value;
    const double t = std::trunc(d);
    // The powers of ten up to 10^22 are exact doubles, as pow gives them.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scale =
        precision >= 0 && precision < 10 ? kPowers[precision] : std::pow(10.0, precision);
    // Keeps the first `precision` decimals of the fraction, rounded. For 2.7183 with precision 3,
    // about 2718.3 − 2000 + 0.5 truncates to 718.
    return static_cast<unsigned>(d * scale - t * scale + 0.5);
}

std::string floatToStringWithDecimal(float value) {
    return format("%03u", decimalPart(value, 3));
}

std::string floatToStringWithHex(float value) {
    return format("%02x", decimalPart(value, 3));
}

std::string colorToRGBRepresentation(const ColorValue& color) {
    const auto b = decimalBytes(color);
    return format("rgb(%s, %s, %s)", b.red, b.green, b.blue);
}

std::string colorToSimpleRGBRepresentation(const ColorValue& color) {
    // Room for three numbers and two ", " separators, with no terminator.
    char buffer[3 * NumberText::kMaxIntegerLength + 4];
    char* end = NumberText::writeUnsigned(buffer, byteValue(color.red()), 3);
    *end++ = ',';
    *end++ = ' ';
    end = NumberText::writeUnsigned(end, byteValue(color.green()), 3);
    *end++ = ',';
    *end++ = ' ';
    end = NumberText::writeUnsigned(end, byteValue(color.blue()), 3);
    return std::string(buffer, end);
}

std::string colorToRGBRepresentationAlpha(const ColorValue& color) {
    const auto b = decimalBytes(color);
    return format("rgba(%s, %s, %s, %0.3f)", b.red, b.green, b.blue, alphaOf(color));
}

std::string colorToRGBRepresentationWithAlpha(const ColorValue& color, float alpha) {
    const auto b = decimalBytes(color);
    // Prints the caller's alpha, not the color's own.
    return format("rgba(%s, %s, %s, %0.3f)", b.red, b.green, b.blue, static_cast<double>(alpha));
}

std::string adobeRepresentation(const ColorValue& color) {
    const auto b = decimalBytes(color);
    return format("class:RGB color, red:%s, green:%s, blue:%s", b.red, b.green, b.blue);
}

std::string adobeCMYKRepresentation(const ColorValue& color) {
    // Writes the color's red, green and blue bytes, not CMYK components.
    const auto b = decimalBytes(color);
    return format("red:%s, green:%s, blue:%s", b.red, b.green, b.blue);
}

// Java and Android take integer literals: a leading zero would make an octal literal ("085"
// does not compile, "010" is 8), so these two print the plain byte values.
std::string javaRepresentation(const ColorValue& color) {
    return format("new Color(%u, %u, %u)", byteValue(color.red()), byteValue(color.green()),
                  byteValue(color.blue()));
}

std::string androidRepresentation(const ColorValue& color) {
    return format("Color.rgb(%u, %u, %u)", byteValue(color.red()), byteValue(color.green()),
                  byteValue(color.blue()));
}

std::string colorToHEXRepresentation(const ColorValue& color) {
    return hexBytes(color, true, false);
}

std::string colorToHEXRepresentationUppercase(const ColorValue& color) {
    return hexBytes(color, true, true);
}

std::string colorToHEXWithoutHashRepresentation(const ColorValue& color) {
    return hexBytes(color, false, false);
}

std::string colorToHEXWithoutHashRepresentationUppercase(const ColorValue& color) {
    return hexBytes(color, false, true);
}

std::string colorToSimpleHSLRepresentation(const ColorValue& color) {
    const auto t = hslTexts(color);
    return "hsl(" + t.hue + ", " + t.saturation + ", " + t.lightness + ")";
}

std::string colorToHSLRepresentationWithAlpha(const ColorValue& color) {
    const auto t = hslTexts(color);
    return format("hsl(%s, %s, %s, %0.3f)", t.hue.c_str(), t.saturation.c_str(),
                  t.lightness.c_str(), alphaOf(color));
}

std::string colorToUIColorRepresentation(const ColorValue& color) {
    if (takesGrayBranch(color)) {
        // Equal channels use the white form, with red as the white value. "%.2ff" prints two
        // decimals followed by a literal f.
        return format("[UIColor colorWithWhite:%.2ff alpha:%0.3f];", color.red(), alphaOf(color));
    }
    return format("[UIColor colorWithRed:%.2ff green:%.2ff blue:%.2ff alpha:%0.3f]", color.red(),
                  color.green(), color.blue(), alphaOf(color));
}

std::string colorToNSColorRepresentation(const ColorValue& color) {
    if (takesGrayBranch(color)) {
        return format("[NSColor colorWithWhite:%.2ff alpha:%0.3f];", color.red(), alphaOf(color));
    }
    // Three decimals and no f suffix, unlike the UIColor form.
    return format("[NSColor colorWithCalibratedRed:%.3f green:%.3f blue:%.3f alpha:%0.3f]",
                  color.red(), color.green(), color.blue(), alphaOf(color));
}

std::string colorToUIHSBColorRepresentation(const ColorValue& color) {
    return format("[UIColor colorWithHue:%.3f saturation:%.3f brightness:%.3f alpha:%0.3f]",
                  color.hue(), color.saturation(), color.brightness(), alphaOf(color));
}

std::string colorToNSColorRepresentationHSB(const ColorValue& color) {
    return format("[NSColor colorWithHue:%.3f saturation:%.3f brightness:%.3f alpha:%0.3f]",
                  color.hue(), color.saturation(), color.brightness(), alphaOf(color));
}

std::string colorToNSColorRepresentationDevice(const ColorValue& color) {
    // Components and alpha are read from the device RGB conversion.
    const ColorValue device = inDeviceRGB(color);
    return format("[NSColor colorWithDeviceRed:%.3f green:%.3f blue:%.3f alpha:%0.3f]",
                  device.red(), device.green(), device.blue(), alphaOf(device));
}

std::string colorToNSColorRepresentationDeviceHSB(const ColorValue& color) {
    const ColorValue device = inDeviceRGB(color);
    return format("[NSColor colorWithDeviceHue:%.3f saturation:%.3f brightness:%.3f alpha:%0.3f]",
                  device.hue(), device.saturation(), device.brightness(), alphaOf(device));
}

std::string colorToNSColorRepresentationDeviceCMYK(const ColorValue& color) {
    const ColorValue cmyk = inDeviceCMYK(color);
    // %f prints six decimals for each ink, while the alpha comes from the original color.
    return format("[NSColor colorWithDeviceCyan:%f magenta:%f yellow:%f black:%f alpha:%0.3f]",
                  cmyk.cyanComponent(), cmyk.magentaComponent(), cmyk.yellowComponent(),
                  cmyk.blackComponent(), alphaOf(color));
}

std::string monoRepresentation(const ColorValue& color) {
    // Alpha gets two decimals here. The MonoTouch form below always writes 1.0f.
    return format("new UIColor(red:%.2ff, green:%.2ff, blue:%.2ff, alpha:%0.2f);", color.red(),
                  color.green(), color.blue(), alphaOf(color));
}

std::string colorToMonoTouchRepresentation(const ColorValue& color) {
    return format("new UIColor(red:%.2ff, green:%.2ff, blue:%.2ff, alpha:1.0f);", color.red(),
                  color.green(), color.blue());
}

std::string openGLRepresentation(const ColorValue& color) {
    // glColor3f takes no alpha, so none is written.
    return format("glColor3f(%.2ff, %.2ff, %.2ff)", color.red(), color.green(), color.blue());
}

int hueDegrees(const ColorValue& color) {
    // Multiplies in float, then truncates: a hue of 0.9999 gives 359.96, which becomes 359.
    const float degrees = static_cast<float>(color.hue()) * 360.0f;
    return static_cast<int>(degrees);
}

unsigned saturationPercentage(const ColorValue& color) {
    return wholePercentage(color.saturation());
}

std::string hueText(int degrees) {
    char buffer[NumberText::kMaxIntegerLength + 2];
    char* end = NumberText::writeInt(buffer, degrees);
    *end++ = '\xC2'; // the degree sign in UTF-8
    *end++ = '\xB0';
    return std::string(buffer, end);
}

std::string percentageText(unsigned percentage) {
    char buffer[NumberText::kMaxIntegerLength + 1];
    // Padded to two digits, as writeByte pads to three: 5 gives "05%".
    char* end = NumberText::writeUnsigned(buffer, percentage, 2);
    *end++ = '%';
    return std::string(buffer, end);
}

std::string colorToHueRepresentation(const ColorValue& color) {
    return hueText(hueDegrees(color));
}

std::string colorToSaturationRepresentation(const ColorValue& color) {
    return percentageText(saturationPercentage(color));
}

std::string colorToBrightnessRepresentation(const ColorValue& color) {
    return percentageText(wholePercentage(color.brightness()));
}

std::string colorToCMYKRepresentation(const ColorValue& color) {
    const ColorValue cmyk = inDeviceCMYK(color);
    // Each ink goes through byteValue, so it is printed on the 0..255 scale: a cyan of 1 gives
    // 255.
    return format("cmyk(%03u, %03u, %03u, %03u)", byteValue(cmyk.cyanComponent()),
                  byteValue(cmyk.magentaComponent()), byteValue(cmyk.yellowComponent()),
                  byteValue(cmyk.blackComponent()));
}

std::string colorToCMYKRepresentationSimple(const ColorValue& color) {
    const ColorValue cmyk = inDeviceCMYK(color);
    const double percents[] = {
        cmykPercent(cmyk.cyanComponent()), cmykPercent(cmyk.magentaComponent()),
        cmykPercent(cmyk.yellowComponent()), cmykPercent(cmyk.blackComponent())};
    // Room for four numbers, each followed by '%' and separated by ", "; no terminator is written.
    char buffer[4 * (NumberText::kMaxWholeLength + 3)];
    char* end = buffer;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            *end++ = ',';
            *end++ = ' ';
        }
        end = NumberText::writeWhole(end, percents[i]);
        *end++ = '%';
    }
    return std::string(buffer, end);
}

const std::vector<NamedNotation>& allNotations() {
    // Built once, on the first call. Each name matches its function, so callers can look a
    // notation up by that string.
    static const std::vector<NamedNotation> notations{
        {"colorToRGBRepresentation", colorToRGBRepresentation},
        {"colorToSimpleRGBRepresentation", colorToSimpleRGBRepresentation},
        {"colorToRGBRepresentationAlpha", colorToRGBRepresentationAlpha},
        {"adobeRepresentation", adobeRepresentation},
        {"adobeCMYKRepresentation", adobeCMYKRepresentation},
        {"javaRepresentation", javaRepresentation},
        {"androidRepresentation", androidRepresentation},
        {"colorToHEXRepresentation", colorToHEXRepresentation},
        {"colorToHEXRepresentationUppercase", colorToHEXRepresentationUppercase},
        {"colorToHEXWithoutHashRepresentation", colorToHEXWithoutHashRepresentation},
        {"colorToHEXWithoutHashRepresentationUppercase",
         colorToHEXWithoutHashRepresentationUppercase},
        {"colorToSimpleHSLRepresentation", colorToSimpleHSLRepresentation},
        {"colorToHSLRepresentationWithAlpha", colorToHSLRepresentationWithAlpha},
        {"colorToUIColorRepresentation", colorToUIColorRepresentation},
        {"colorToNSColorRepresentation", colorToNSColorRepresentation},
        {"colorToUIHSBColorRepresentation", colorToUIHSBColorRepresentation},
        {"colorToNSColorRepresentationHSB", colorToNSColorRepresentationHSB},
        {"colorToNSColorRepresentationDevice", colorToNSColorRepresentationDevice},
        {"colorToNSColorRepresentationDeviceHSB", colorToNSColorRepresentationDeviceHSB},
        {"colorToNSColorRepresentationDeviceCMYK", colorToNSColorRepresentationDeviceCMYK},
        {"monoRepresentation", monoRepresentation},
        {"colorToMonoTouchRepresentation", colorToMonoTouchRepresentation},
        {"openGLRepresentation", openGLRepresentation},
        {"colorToHueRepresentation", colorToHueRepresentation},
        {"colorToSaturationRepresentation", colorToSaturationRepresentation},
        {"colorToBrightnessRepresentation", colorToBrightnessRepresentation},
        {"colorToCMYKRepresentation", colorToCMYKRepresentation},
        {"colorToCMYKRepresentationSimple", colorToCMYKRepresentationSimple},
    };
    return notations;
}

} // namespace Formatter
} // namespace colormodel
} // namespace tw
