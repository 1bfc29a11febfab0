// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabColor.h"

#include <algorithm>
#include <cmath>

namespace tw {
inline namespace exchange {

namespace {

constexpr double kD50[3] = {0.96422, 1.0, 0.82521};

// Inverts the CIE L*a*b* f function: the cube above 6/29 and the linear segment below it. For
// example, L* 100 gives fy 1, which maps to 1, so y equals the white's 1.0.
double labInverse(double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta ? t * t * t : 3.0 * delta * delta * (t - 4.0 / 29.0);
}

// Clamps each linear channel to 0..1 before encoding, so an out-of-gamut color is clipped channel
// by channel. The sRGB curve is linear up to 0.0031308 and a 1/2.4 power above it.
double srgbEncoded(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

} // namespace

ColorValue srgbColorFromLabD50(double lightness, double a, double b) {
    // With L* 100 and a* and b* both 0, fx, fy and fz are all 1, so XYZ is exactly the D50 white.
    const double fy = (lightness + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double fz = fy - b / 200.0;
    const double x = kD50[0] * labInverse(fx);
    const double y = kD50[1] * labInverse(fy);
    const double z = kD50[2] * labInverse(fz);
    // D50 XYZ to linear sRGB: the Bradford adaptation to D65 folded into the sRGB matrix.
    const double r = 3.1338561 * x - 1.6168667 * y - 0.4906146 * z;
    const double g = -0.9787684 * x + 1.9161415 * y + 0.0334540 * z;
    const double bl = 0.0719453 * x - 0.2289914 * y + 1.4052427 * z;
    return ColorValue::colorWithCalibratedRed(srgbEncoded(r), srgbEncoded(g), srgbEncoded(bl), 1.0);
}

} // namespace exchange
} // namespace tw
