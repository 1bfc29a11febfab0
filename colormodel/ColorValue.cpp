// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorValue.h"

#include "HexScanning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tw {
// Implements ColorValue, an immutable color tagged with a color space, along with HSB and
// uncalibrated CMYK conversions. Every factory clamps its inputs to 0..1 and passes them to the
// private constructor. Conversion to another space goes straight between RGB spaces; any other
// pair goes through sRGB, where CMYK uses the naive formulas below and gray uses grayFromSRGB.
// Accessors answer by model. RGB colors give their components, monochrome colors often give their
// white value, and other models mostly give 0, so a CMYK color needs colorUsingColorSpace before
// its RGB can be read.
inline namespace colormodel {

namespace {

// Clamps to 0..1. The negated comparison also sends NaN to 0, since every comparison with NaN is
// false.
double clamp01(double v) {
    if (!(v >= 0.0)) { // below 0, or not a number
        return 0.0;
    }
    return v > 1.0 ? 1.0 : v;
}

// Uncalibrated CMYK to RGB: each channel is the ink's complement scaled by the black's complement,
// e.g. c 0.2 and k 0.5 give red 0.8 * 0.5 = 0.4.
RGBTriple naiveRGBFromCMYK(double c, double m, double y, double k) {
    return {(1.0 - c) * (1.0 - k), (1.0 - m) * (1.0 - k), (1.0 - y) * (1.0 - k)};
}

// Inverse of naiveRGBFromCMYK with black taking as much as it can: k is 1 minus the largest
// channel, and each ink is that channel's shortfall from the maximum divided by it. For (1, 0.5,
// 0): k 0, cyan 0, magenta 0.5, yellow 1.
std::array<double, 4> naiveCMYKFromRGB(const RGBTriple& rgb) {
    const double max = std::max({rgb[0], rgb[1], rgb[2]});
    const double k = 1.0 - max;
    // Pure black (max 0) would divide by zero below, so it becomes black ink alone.
    if (max <= 0.0) {
        return {0.0, 0.0, 0.0, 1.0};
    }
    return {(max - rgb[0]) / max, (max - rgb[1]) / max, (max - rgb[2]) / max, k};
}

// The color's components as sRGB, whatever its space.
RGBTriple sRGBComponentsOf(const ColorValue& color) {
    const auto& c = color.components();
    switch (modelOfSpace(color.space())) {
    case ColorSpaceModel::monochrome:
        return {c[0], c[0], c[0]};
    // CMYK components are read as plain inks with no profile, and the result is taken to be sRGB.
    case ColorSpaceModel::cmyk:
        return naiveRGBFromCMYK(c[0], c[1], c[2], c[3]);
    default:
        return convertRGB(color.space(), ColorSpace::sRGB, {c[0], c[1], c[2]});
    }
}

} // namespace

// Hexcone HSB to RGB: the hue picks one of six sectors (i) and f is the position inside it; p, q
// and t are the low, falling and rising channels. For h 0.5, s 1, v 1: h6 is 3, i is 3, f is 0, so
// p is 0, q is 1 and the result is (0, 1, 1).
std::array<double, 3> rgbFromHSB(double h, double s, double v) {
    // Zero saturation has no hue, so the result is a gray of the brightness.
    if (s == 0.0) {
        return {v, v, v};
    }
    double h6 = 6.0 * h;
    // A hue of exactly 1 is the same angle as 0. Without this, i would be 6, and the default case
    // with f 0 would give (v, p, v) instead of red.
    if (h6 >= 6.0) {
        h6 = 0.0;
    }
    const int i = static_cast<int>(h6);
    const double f = h6 - i;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// Inverse of rgbFromHSB: brightness is the largest channel, saturation is the spread relative to
// it, and the hue formula depends on which channel is largest. For (1, 0.5, 0): hue (0.5 - 0) / 1
// / 6 ≈ 0.083, saturation 1, brightness 1.
std::array<double, 3> hsbFromRGB(double r, double g, double b) {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double brightness = max;
    const double saturation = max == 0.0 ? 0.0 : (max - min) / max;
    double hue = 0.0;
    // Grays, with all channels equal, keep hue 0, which also avoids dividing by a zero delta.
    if (max != min) {
        const double delta = max - min;
        if (r == max) {
            hue = ((g - b) / delta) / 6.0;
            // When red is largest and blue is above green, the sector value is negative, so one
            // turn is added to bring the hue into 0..1.
            if (hue < 0.0) {
                hue += 1.0;
            }
        } else if (g == max) {
            hue = (2.0 + (b - r) / delta) / 6.0;
        } else {
            hue = (4.0 + (r - g) / delta) / 6.0;
        }
        // Keeps the hue below 1 when rounding lands exactly on a full turn.
        if (hue >= 1.0) {
            hue = 0.0;
        }
    }
    return {hue, saturation, brightness};
}

// All four components are 0 and alpha is 1; RGB spaces never read the fourth component.
ColorValue::ColorValue() : ColorValue(ColorSpace::calibratedRGB, {0, 0, 0, 0}, 1.0) {}

ColorValue::ColorValue(ColorSpace space, std::array<double, 4> components, double alpha)
    : space_(space), components_(components), alpha_(alpha) {}

// Reads at most as many components as the space has, clamping each one; a count that is short,
// zero or negative leaves the rest at 0.
ColorValue ColorValue::colorWithComponents(ColorSpace space, const double* components, int count,
                                           double alpha) {
    std::array<double, 4> c{0, 0, 0, 0};
    const int n = std::min(count, componentCountOfSpace(space));
    for (int i = 0; i < n; ++i) {
        c[static_cast<std::size_t>(i)] = clamp01(components[i]);
    }
    return ColorValue(space, c, clamp01(alpha));
}

ColorValue ColorValue::colorWithRGBInSpace(ColorSpace space, double red, double green, double blue,
                                           double alpha) {
    // Any space outside the RGB family is replaced by sRGB, so the three values are always stored
    // as RGB.
    if (!isRGBSpace(space)) {
        space = ColorSpace::sRGB;
    }
    return ColorValue(space, {clamp01(red), clamp01(green), clamp01(blue), 0.0}, clamp01(alpha));
}

ColorValue ColorValue::colorWithCalibratedRed(double red, double green, double blue, double alpha) {
    return colorWithRGBInSpace(ColorSpace::calibratedRGB, red, green, blue, alpha);
}

ColorValue ColorValue::colorWithDeviceRed(double red, double green, double blue, double alpha) {
    return colorWithRGBInSpace(ColorSpace::deviceRGB, red, green, blue, alpha);
}

// The inputs are clamped first because rgbFromHSB expects 0..1; the color is stored as calibrated
// RGB, not as HSB.
ColorValue ColorValue::colorWithCalibratedHue(double hue, double saturation, double brightness,
                                              double alpha) {
    const auto rgb = rgbFromHSB(clamp01(hue), clamp01(saturation), clamp01(brightness));
    return colorWithCalibratedRed(rgb[0], rgb[1], rgb[2], alpha);
}

ColorValue ColorValue::colorWithDeviceHue(double hue, double saturation, double brightness,
                                          double alpha) {
    const auto rgb = rgbFromHSB(clamp01(hue), clamp01(saturation), clamp01(brightness));
    return colorWithDeviceRed(rgb[0], rgb[1], rgb[2], alpha);
}

ColorValue ColorValue::colorWithDeviceCyan(double cyan, double magenta, double yellow, double black,
                                           double alpha) {
    return ColorValue(ColorSpace::deviceCMYK,
                      {clamp01(cyan), clamp01(magenta), clamp01(yellow), clamp01(black)},
                      clamp01(alpha));
}

ColorValue ColorValue::colorWithCalibratedWhite(double white, double alpha) {
    return ColorValue(ColorSpace::calibratedWhite, {clamp01(white), 0, 0, 0}, clamp01(alpha));
}

ColorValue ColorValue::colorWithDeviceWhite(double white, double alpha) {
    return ColorValue(ColorSpace::deviceWhite, {clamp01(white), 0, 0, 0}, clamp01(alpha));
}

// Takes the low 24 bits as 0xRRGGBB and divides each byte in single precision. For example,
// 0xFF8000 gives red 1, green 128/255 as a float widened to double, blue 0, and full opacity.
ColorValue ColorValue::colorWithRGBHex(std::uint32_t value) {
    const auto byte = [](std::uint32_t b) {
        return static_cast<double>(static_cast<float>(b) / 255.0f);
    };
    return colorWithDeviceRed(byte((value >> 16) & 0xFF), byte((value >> 8) & 0xFF),
                              byte(value & 0xFF), 1.0);
}

// Drops one leading '#' and leaves the rest to scanHexInt; when that yields no number, the result
// is none.
std::optional<ColorValue> ColorValue::colorWithHexString(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    const auto number = scanHexInt(text);
    if (!number) {
        return std::nullopt;
    }
    return colorWithRGBHex(*number);
}

// An equal space returns the color unchanged; otherwise the target's model decides. RGB to RGB
// uses convertRGB directly, and every other case is first brought to sRGB by sRGBComponentsOf.
// Alpha always carries over, and the result is none only for a target model outside RGB,
// monochrome and CMYK.
std::optional<ColorValue> ColorValue::colorUsingColorSpace(ColorSpace target) const {
    if (target == space_) {
        return *this;
    }
    const ColorSpaceModel from = modelOfSpace(space_);
    switch (modelOfSpace(target)) {
    case ColorSpaceModel::rgb: {
        RGBTriple rgb;
        if (from == ColorSpaceModel::rgb) {
            rgb = convertRGB(space_, target, {components_[0], components_[1], components_[2]});
        } else {
            rgb = convertRGB(ColorSpace::sRGB, target, sRGBComponentsOf(*this));
        }
        return ColorValue(target, {rgb[0], rgb[1], rgb[2], 0.0}, alpha_);
    }
    case ColorSpaceModel::monochrome: {
        // A monochrome source keeps its white value as it is, with no conversion between gray
        // spaces.
        const double w = from == ColorSpaceModel::monochrome
                             ? components_[0]
                             : grayFromSRGB(sRGBComponentsOf(*this));
        return ColorValue(target, {w, 0, 0, 0}, alpha_);
    }
    case ColorSpaceModel::cmyk:
        // CMYK always goes through sRGB and the naive formula, so even a CMYK source in another
        // CMYK space is recomputed with black taking as much as it can.
        return ColorValue(target, naiveCMYKFromRGB(sRGBComponentsOf(*this)), alpha_);
    default:
        return std::nullopt;
    }
}

// Only RGB spaces report components here. Monochrome and CMYK colors give black with their own
// alpha, unlike red(), green() and blue(), which also answer for monochrome.
RGBAComponents ColorValue::getRedGreenBlueAlpha() const {
    if (!usesRGBColorspace()) {
        return {0.0, 0.0, 0.0, alpha_};
    }
    return {components_[0], components_[1], components_[2], alpha_};
}

// Built on getRedGreenBlueAlpha, so a color outside the RGB model reports hue, saturation and
// brightness of 0.
HSBAComponents ColorValue::getHueSaturationBrightnessAlpha() const {
    const auto rgb = getRedGreenBlueAlpha();
    const auto hsb = hsbFromRGB(rgb.red, rgb.green, rgb.blue);
    return {hsb[0], hsb[1], hsb[2], alpha_};
}

// Only the deviceCMYK space counts; any other space, CMYK-model or not, reads 0.
double ColorValue::cyanComponent() const {
    return space_ == ColorSpace::deviceCMYK ? components_[0] : 0.0;
}
double ColorValue::magentaComponent() const {
    return space_ == ColorSpace::deviceCMYK ? components_[1] : 0.0;
}
double ColorValue::yellowComponent() const {
    return space_ == ColorSpace::deviceCMYK ? components_[2] : 0.0;
}
double ColorValue::blackComponent() const {
    return space_ == ColorSpace::deviceCMYK ? components_[3] : 0.0;
}

void ColorValue::getWhiteAlpha(double& white, double& alpha) const {
    white = usesMonochromeColorspace() ? components_[0] : 0.0;
    alpha = alpha_;
}

std::string ColorValue::colorSpaceString() const {
    return colorSpaceString(colorSpaceModel());
}

// Maps the integer codes that colorSpaceModel returns, -1 through 6, to model names; any other
// code gives a fixed message.
std::string ColorValue::colorSpaceString(int model) {
    switch (model) {
    case -1:
        return "kCGColorSpaceModelUnknown";
    case 0:
        return "kCGColorSpaceModelMonochrome";
    case 1:
        return "kCGColorSpaceModelRGB";
    case 2:
        return "kCGColorSpaceModelCMYK";
    case 3:
        return "kCGColorSpaceModelLab";
    case 4:
        return "kCGColorSpaceModelDeviceN";
    case 5:
        return "kCGColorSpaceModelIndexed";
    case 6:
        return "kCGColorSpaceModelPattern";
    default:
        return "Not a valid color space";
    }
}

// Monochrome counts because red(), green() and blue() return its white value.
bool ColorValue::canProvideRGBComponents() const {
    return usesMonochromeColorspace() || usesRGBColorspace();
}

bool ColorValue::usesMonochromeColorspace() const {
    return modelOfSpace(space_) == ColorSpaceModel::monochrome;
}

bool ColorValue::usesRGBColorspace() const {
    return modelOfSpace(space_) == ColorSpaceModel::rgb;
}

double ColorValue::red() const {
    if (usesMonochromeColorspace()) {
        return components_[0];
    }
    return usesRGBColorspace() ? components_[0] : 0.0;
}

double ColorValue::green() const {
    if (usesMonochromeColorspace()) {
        return components_[0];
    }
    return usesRGBColorspace() ? components_[1] : 0.0;
}

double ColorValue::blue() const {
    if (usesMonochromeColorspace()) {
        return components_[0];
    }
    return usesRGBColorspace() ? components_[2] : 0.0;
}

// For RGB colors each call runs the full HSB conversion, so reading hue, saturation and brightness
// together converts three times.
double ColorValue::hue() const {
    if (usesMonochromeColorspace()) {
        return components_[0];
    }
    return usesRGBColorspace() ? hueComponent() : 0.0;
}

double ColorValue::saturation() const {
    if (usesMonochromeColorspace()) {
        return components_[0];
    }
    return usesRGBColorspace() ? saturationComponent() : 0.0;
}

double ColorValue::brightness() const {
    if (usesMonochromeColorspace()) {
        return components_[0];
    }
    return usesRGBColorspace() ? brightnessComponent() : 0.0;
}

double ColorValue::white() const {
    return usesMonochromeColorspace() ? components_[0] : 0.0;
}

// Weights the stored components directly, with no linearization, using float constants widened to
// double. Because it reads getRedGreenBlueAlpha, monochrome and CMYK colors give 0.
double ColorValue::luminance() const {
    const auto rgb = getRedGreenBlueAlpha();
    return static_cast<double>(0.2126f) * rgb.red + static_cast<double>(0.7152f) * rgb.green +
           static_cast<double>(0.0722f) * rgb.blue;
}

double ColorValue::luminanceDistanceFrom(const ColorValue& other) const {
    const double diff = luminance() - other.luminance();
    // The absolute difference, taken through a square root in single precision, so the result
    // carries float rounding.
    return static_cast<double>(std::sqrt(static_cast<float>(diff * diff)));
}

// Euclidean distance between red(), green() and blue(). Monochrome colors act as grays and other
// non-RGB models as black; space and alpha are ignored, and the square root is taken in single
// precision.
double ColorValue::distanceFrom(const ColorValue& other) const {
    const double dr = red() - other.red();
    const double dg = green() - other.green();
    const double db = blue() - other.blue();
    const double d = dr * dr + dg * dg + db * db;
    return static_cast<double>(std::sqrt(static_cast<float>(d)));
}

// Unlike operator==, colors in different spaces or with different alpha count as equal here when
// their channels lie this close.
bool ColorValue::isEqualToColor(const ColorValue& other) const {
    return distanceFrom(other) < kColorEqualityEpsilon;
}

// Luminance above 0.5 gives opaque black and anything else gives opaque white, always in
// calibrated white.
ColorValue ColorValue::contrastingColor() const {
    return colorWithCalibratedWhite(luminance() > 0.5 ? 0.0 : 1.0, 1.0);
}

// Rotates the hue half a turn in degrees: hue 0.25 becomes 270, and 0.75 becomes 450 - 360 = 90.
// Hue exactly 0.5 gives 360, which rgbFromHSB wraps to red. A fully transparent color gets an
// opaque complement.
ColorValue ColorValue::complementaryColor() const {
    double d = hue() * 360.0 + 180.0;
    if (d > 360.0) {
        d -= 360.0;
    }
    return colorWithDeviceHue(d / 360.0, saturation(), brightness(), alpha_ == 0.0 ? 1.0 : alpha_);
}

// Handles RGB and monochrome only; other models give none. Each channel is multiplied by 255 and
// truncated rather than rounded, so 0.5 gives 127, written "7F".
std::optional<std::string> ColorValue::hexStringValue() const {
    double r, g, b;
    if (usesRGBColorspace()) {
        r = components_[0];
        g = components_[1];
        b = components_[2];
    } else if (usesMonochromeColorspace()) {
        r = g = b = components_[0];
    } else {
        return std::nullopt;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", static_cast<int>(r * 255.0),
                  static_cast<int>(g * 255.0), static_cast<int>(b * 255.0));
    return std::string(buffer);
}

} // namespace colormodel
} // namespace tw
