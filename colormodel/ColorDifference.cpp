// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorDifference.h"

#include "CssColorValue.h"

#include <cmath>
#include <numbers>

namespace tw {
inline namespace colormodel {

namespace {

// Hue arithmetic stays in degrees throughout; these factors convert only at the atan2, sin and cos
// calls.
constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double k25To7 = 6103515625.0; // 25^7

// Computes x^7 with four multiplications (x², x⁴, then x⁴·x²·x) rather than std::pow; both chroma
// weightings below use it.
double pow7(double x) {
    const double x2 = x * x;
    const double x4 = x2 * x2;
    return x4 * x2 * x;
}

// The hue angle in degrees, 0..360; 0 for a neutral color.
double hueAngle(double b, double aPrime) {
    if (b == 0.0 && aPrime == 0.0) {
        return 0.0;
    }
    const double h = std::atan2(b, aPrime) * kDegrees;
    return h < 0.0 ? h + 360.0 : h;
}

} // namespace

double ciede2000(const ColorTriple& lab1, const ColorTriple& lab2) {
    const auto [L1, a1, b1] = lab1;
    const auto [L2, a2, b2] = lab2;
    const double meanC = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    const double c7 = pow7(meanC);
    // g stretches a* most for greyish colors: at a mean chroma of 0, c7 is 0 and g is 0.5, so a' =
    // 1.5·a; as the mean chroma rises well past 25, c7 dominates k25To7 and g tends to 0.
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + k25To7)));
    const double a1p = a1 * (1.0 + g);
    const double a2p = a2 * (1.0 + g);
    const double c1p = std::hypot(a1p, b1);
    const double c2p = std::hypot(a2p, b2);
    const double h1p = hueAngle(b1, a1p);
    const double h2p = hueAngle(b2, a2p);

    const double dLp = L2 - L1;
    const double dCp = c2p - c1p;
    double dhp = 0.0;
    // A hue difference exists only when both chromas are nonzero; otherwise dhp stays 0. The wrap
    // keeps it in -180..180: h1' 350 and h2' 10 give -340, which becomes +20.
    if (c1p * c2p != 0.0) {
        dhp = h2p - h1p;
        if (dhp > 180.0) {
            dhp -= 360.0;
        } else if (dhp < -180.0) {
            dhp += 360.0;
        }
    }
    // Turns the angular difference into a distance, scaled by the geometric mean chroma and the
    // sine of half the angle.
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(dhp / 2.0 * kRadians);

    const double meanL = (L1 + L2) / 2.0;
    const double meanCp = (c1p + c2p) / 2.0;
    // With a zero chroma, that color's hue is 0 (both its a' and b are 0), so the sum is just the
    // other color's hue.
    double meanHp = h1p + h2p;
    if (c1p * c2p != 0.0) {
        // Averages around the circle: h1' 350 and h2' 10 differ by 340 and sum to 360, so the last
        // branch gives (360 − 360) / 2 = 0.
        if (std::abs(h1p - h2p) <= 180.0) {
            meanHp = (h1p + h2p) / 2.0;
        } else if (h1p + h2p < 360.0) {
            meanHp = (h1p + h2p + 360.0) / 2.0;
        } else {
            meanHp = (h1p + h2p - 360.0) / 2.0;
        }
    }
    const double t = 1.0 - 0.17 * std::cos((meanHp - 30.0) * kRadians) +
                     0.24 * std::cos(2.0 * meanHp * kRadians) +
                     0.32 * std::cos((3.0 * meanHp + 6.0) * kRadians) -
                     0.20 * std::cos((4.0 * meanHp - 63.0) * kRadians);
    // dTheta peaks at 30 degrees when the mean hue is 275 and falls off with a width of 25
    // degrees; rt below uses it to couple the chroma and hue terms.
    const double dTheta = 30.0 * std::exp(-std::pow((meanHp - 275.0) / 25.0, 2.0));
    const double cp7 = pow7(meanCp);
    const double rc = 2.0 * std::sqrt(cp7 / (cp7 + k25To7));
    const double l50 = (meanL - 50.0) * (meanL - 50.0);
    // At a mean lightness of 50, l50 is 0 and sl is 1; at 0 or 100, l50 is 2500 and sl ≈ 1 + 37.5
    // / 50.2 ≈ 1.75.
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * meanCp;
    const double sh = 1.0 + 0.015 * meanCp * t;
    const double rt = -std::sin(2.0 * dTheta * kRadians) * rc;

    const double l = dLp / sl;
    const double c = dCp / sc;
    const double h = dHp / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double deltaE2000(const ColorValue& first, const ColorValue& second) {
    return ciede2000(cieLabOf(cssColorOf(first)), cieLabOf(cssColorOf(second)));
}

} // namespace colormodel
} // namespace tw
