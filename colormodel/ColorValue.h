// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorSpace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {
inline namespace colormodel {

struct RGBAComponents {
    double red;
    double green;
    double blue;
    double alpha;
};

struct HSBAComponents {
    double hue;
    double saturation;
    double brightness;
    double alpha;
};

// One immutable color: its space, 1, 3 or 4 components in 0..1 and an alpha in 0..1.
// Every constructor clamps its arguments to 0..1.
class ColorValue {
public:
    // Opaque black in calibrated RGB.
    ColorValue();

    static ColorValue colorWithCalibratedRed(double red, double green, double blue, double alpha);
    static ColorValue colorWithDeviceRed(double red, double green, double blue, double alpha);
    static ColorValue colorWithCalibratedHue(double hue, double saturation, double brightness,
                                             double alpha);
    static ColorValue colorWithDeviceHue(double hue, double saturation, double brightness,
                                         double alpha);
    static ColorValue colorWithDeviceCyan(double cyan, double magenta, double yellow, double black,
                                          double alpha);
    static ColorValue colorWithCalibratedWhite(double white, double alpha);
    static ColorValue colorWithDeviceWhite(double white, double alpha);
    // An RGB color in any RGB space (sRGB, Display P3, ...).
    static ColorValue colorWithRGBInSpace(ColorSpace space, double red, double green, double blue,
                                          double alpha);
    // Components in the order of the space (white; red, green, blue; cyan, magenta, yellow,
    // black). Missing components read 0.
    static ColorValue colorWithComponents(ColorSpace space, const double* components, int count,
                                          double alpha);

    // Hex parsing (0xRRGGBB; the top byte is ignored) and text parsing with scanner rules.
    static ColorValue colorWithRGBHex(std::uint32_t value);
    static std::optional<ColorValue> colorWithHexString(std::string_view text);

    ColorSpace space() const { return space_; }
    int numberOfComponents() const { return componentCountOfSpace(space_); }
    double component(int index) const { return components_[static_cast<std::size_t>(index)]; }
    const std::array<double, 4>& components() const { return components_; }

    // The same color in another space; none when it cannot be converted.
    std::optional<ColorValue> colorUsingColorSpace(ColorSpace space) const;

    // Raw component access of the platform color; only meaningful for the model named.
    RGBAComponents getRedGreenBlueAlpha() const;
    HSBAComponents getHueSaturationBrightnessAlpha() const;
    double hueComponent() const { return getHueSaturationBrightnessAlpha().hue; }
    double saturationComponent() const { return getHueSaturationBrightnessAlpha().saturation; }
    double brightnessComponent() const { return getHueSaturationBrightnessAlpha().brightness; }
    double cyanComponent() const;
    double magentaComponent() const;
    double yellowComponent() const;
    double blackComponent() const;
    void getWhiteAlpha(double& white, double& alpha) const;

    // Model queries.
    int colorSpaceModel() const { return static_cast<int>(modelOfSpace(space_)); }
    std::string colorSpaceString() const;
    static std::string colorSpaceString(int model);
    bool canProvideRGBComponents() const;
    bool usesMonochromeColorspace() const;
    bool usesRGBColorspace() const;

    // Component accessors by model: monochrome gives the white value for all six, RGB the
    // named component, any other model 0.
    double red() const;
    double green() const;
    double blue() const;
    double alpha() const { return alpha_; }
    double hue() const;
    double saturation() const;
    double brightness() const;
    double white() const;
    double premultipliedRed() const { return red() * alpha(); }
    double premultipliedGreen() const { return green() * alpha(); }
    double premultipliedBlue() const { return blue() * alpha(); }

    double luminance() const;
    double luminanceDistanceFrom(const ColorValue& other) const;
    double distanceFrom(const ColorValue& other) const;
    bool isEqualToColor(const ColorValue& other) const;
    ColorValue contrastingColor() const;
    ColorValue complementaryColor() const;
    std::optional<std::string> hexStringValue() const;

    // Same space, components and alpha, exactly.
    bool operator==(const ColorValue& other) const = default;

private:
    ColorValue(ColorSpace space, std::array<double, 4> components, double alpha);

    ColorSpace space_;
    std::array<double, 4> components_;
    double alpha_;
};

// HSB (hexcone) to RGB, the conversion of the HSB constructors; arguments already in 0..1.
std::array<double, 3> rgbFromHSB(double hue, double saturation, double brightness);

// RGB to HSB (hexcone); hue in 0..1, below 1.
std::array<double, 3> hsbFromRGB(double red, double green, double blue);

// The single-precision epsilon that isEqualToColor compares against.
inline constexpr double kColorEqualityEpsilon = 1.1920928955078125e-7;

} // namespace colormodel
} // namespace tw
