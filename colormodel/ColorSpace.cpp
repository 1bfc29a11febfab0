// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace tw {
inline namespace colormodel {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

struct Chromaticity {
    double x;
    double y;
};

// sRGBCurve is the piecewise sRGB transfer function; gamma563over256 is a pure power with exponent
// 563/256 = 2.19921875.
enum class Transfer { sRGBCurve, gamma563over256 };

struct RGBSpaceDefinition {
    Chromaticity red, green, blue, white;
    Transfer transfer;
};

// All three RGB spaces share this white point, given as x, y chromaticity.
constexpr Chromaticity kD65{0.3127, 0.3290};

const RGBSpaceDefinition& definitionOf(ColorSpace space) {
    static const RGBSpaceDefinition srgb{
        {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, kD65, Transfer::sRGBCurve};
    static const RGBSpaceDefinition p3{
        {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, kD65, Transfer::sRGBCurve};
    static const RGBSpaceDefinition adobe{
        {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, kD65, Transfer::gamma563over256};
    // Every space other than Display P3 and Adobe RGB, including calibrated and device RGB, uses
    // the sRGB primaries.
    switch (space) {
    case ColorSpace::displayP3:
        return p3;
    case ColorSpace::adobeRGB1998:
        return adobe;
    default:
        return srgb;
    }
}

// The power branch maps zero and negative inputs to 0. The sRGB branch is linear up to 0.04045;
// above that, for example, 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214.
double toLinear(Transfer transfer, double c) {
    if (transfer == Transfer::gamma563over256) {
        return c <= 0.0 ? 0.0 : std::pow(c, 563.0 / 256.0);
    }
    if (c <= 0.04045) {
        return c / 12.92;
    }
    return std::pow((c + 0.055) / 1.055, 2.4);
}

// This is the inverse of toLinear, so 0.214 returns to about 0.5; the linear segment ends at
// 0.0031308.
double fromLinear(Transfer transfer, double l) {
    if (transfer == Transfer::gamma563over256) {
        return l <= 0.0 ? 0.0 : std::pow(l, 256.0 / 563.0);
    }
    if (l <= 0.0031308) {
        return l * 12.92;
    }
    return 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
    // m starts zeroed so that the innermost loop can accumulate each row-by-column sum.
    Matrix m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                m[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return m;
}

// The inverse is the cofactor matrix transposed, divided by the determinant expanded along the
// first row; the matrices passed in come from three distinct primaries.
Matrix inverse(const Matrix& m) {
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return Matrix{{{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
                   {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
                   {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}}};
}

// The RGB-to-XYZ matrix of a space, derived from its primaries and white point.
Matrix rgbToXYZ(const RGBSpaceDefinition& def) {
    // Turns a chromaticity into XYZ with Y = 1: X = x / y and Z = (1 − x − y) / y. D65 gives about
    // (0.9505, 1, 1.0891).
    auto column = [](Chromaticity c) {
        return std::array<double, 3>{c.x / c.y, 1.0, (1.0 - c.x - c.y) / c.y};
    };
    const auto r = column(def.red), g = column(def.green), b = column(def.blue);
    const Matrix primaries{{{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, {r[2], g[2], b[2]}}};
    const auto w = column(def.white);
    // s solves primaries · s = white. Scaling each primary column by its s makes RGB (1, 1, 1) map
    // to the white point with Y = 1.
    const Matrix inv = inverse(primaries);
    std::array<double, 3> s{};
    for (int i = 0; i < 3; ++i) {
        s[i] = inv[i][0] * w[0] + inv[i][1] * w[1] + inv[i][2] * w[2];
    }
    Matrix m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = primaries[i][j] * s[j];
        }
    }
    return m;
}

// The indices must match the order of the spaces array in conversionMatrix; sRGB and every other
// space map to 0.
int indexOfRGBSpace(ColorSpace space) {
    switch (space) {
    case ColorSpace::displayP3:
        return 1;
    case ColorSpace::adobeRGB1998:
        return 2;
    default:
        return 0;
    }
}

// conversionMatrix(from, to) maps linear components of one space to those of the other.
const Matrix& conversionMatrix(int from, int to) {
    // Computed once: entry [i][j] takes linear RGB of space i to XYZ, then to linear RGB of space
    // j. The diagonal is never used, because convertRGB returns early for equal indices.
    static const auto table = [] {
        const ColorSpace spaces[3] = {ColorSpace::sRGB, ColorSpace::displayP3,
                                      ColorSpace::adobeRGB1998};
        std::array<std::array<Matrix, 3>, 3> t{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                t[i][j] = multiply(inverse(rgbToXYZ(definitionOf(spaces[j]))),
                                   rgbToXYZ(definitionOf(spaces[i])));
            }
        }
        return t;
    }();
    // from and to must come from indexOfRGBSpace, which keeps them in 0..2.
    return table[from][to];
}

} // namespace

ColorSpaceModel modelOfSpace(ColorSpace space) {
    switch (space) {
    case ColorSpace::calibratedWhite:
    case ColorSpace::deviceWhite:
        return ColorSpaceModel::monochrome;
    case ColorSpace::deviceCMYK:
        return ColorSpaceModel::cmyk;
    // The default covers the five RGB spaces.
    default:
        return ColorSpaceModel::rgb;
    }
}

int componentCountOfSpace(ColorSpace space) {
    switch (modelOfSpace(space)) {
    case ColorSpaceModel::monochrome:
        return 1;
    case ColorSpaceModel::cmyk:
        return 4;
    default:
        return 3;
    }
}

bool isRGBSpace(ColorSpace space) {
    return modelOfSpace(space) == ColorSpaceModel::rgb;
}

bool isWhiteSpace(ColorSpace space) {
    return modelOfSpace(space) == ColorSpaceModel::monochrome;
}

namespace {
struct SpaceName {
    ColorSpace space;
    std::string_view identifier;
};
// Each space appears once, so identifierOfSpace and spaceFromIdentifier are inverses; the
// comparison is exact and case-sensitive.
constexpr SpaceName kSpaceNames[] = {
    {ColorSpace::calibratedRGB, "calibratedRGB"},
    {ColorSpace::deviceRGB, "deviceRGB"},
    {ColorSpace::sRGB, "sRGB"},
    {ColorSpace::displayP3, "displayP3"},
    {ColorSpace::adobeRGB1998, "adobeRGB1998"},
    {ColorSpace::calibratedWhite, "calibratedWhite"},
    {ColorSpace::deviceWhite, "deviceWhite"},
    {ColorSpace::deviceCMYK, "deviceCMYK"},
};
} // namespace

std::string_view identifierOfSpace(ColorSpace space) {
    for (const auto& n : kSpaceNames) {
        if (n.space == space) {
            return n.identifier;
        }
    }
    // Reached only for a value outside the enumerators listed in the table.
    return "unknown";
}

// space is written only when a match is found; on false the caller's value is left untouched.
bool spaceFromIdentifier(std::string_view identifier, ColorSpace& space) {
    for (const auto& n : kSpaceNames) {
        if (n.identifier == identifier) {
            space = n.space;
            return true;
        }
    }
    return false;
}

const std::vector<RGBColorSpaceChoice>& availableRGBColorSpaces() {
    static const std::vector<RGBColorSpaceChoice> spaces{
        {ColorSpace::sRGB, "sRGB IEC61966-2.1"},
        {ColorSpace::displayP3, "Display P3"},
        {ColorSpace::adobeRGB1998, "Adobe RGB (1998)"},
    };
    return spaces;
}

RGBTriple convertRGB(ColorSpace from, ColorSpace to, const RGBTriple& rgb) {
    const int f = indexOfRGBSpace(from);
    const int t = indexOfRGBSpace(to);
    // Spaces with the same index, such as calibratedRGB and sRGB, return the input unchanged and
    // unclamped.
    if (f == t) {
        return rgb;
    }
    const auto& src = definitionOf(from);
    const auto& dst = definitionOf(to);
    const Matrix& m = conversionMatrix(f, t);
    RGBTriple linear{};
    for (int i = 0; i < 3; ++i) {
        linear[i] = toLinear(src.transfer, rgb[i]);
    }
    RGBTriple out{};
    for (int i = 0; i < 3; ++i) {
        const double l = m[i][0] * linear[0] + m[i][1] * linear[1] + m[i][2] * linear[2];
        // Out-of-gamut results, such as a saturated Display P3 red in sRGB, give linear components
        // outside 0..1. These are clipped before encoding, and the encoded value is clamped again.
        out[i] = std::clamp(fromLinear(dst.transfer, std::clamp(l, 0.0, 1.0)), 0.0, 1.0);
    }
    return out;
}

double grayFromSRGB(const RGBTriple& rgb) {
    // Equal components return unchanged, so greys avoid rounding in the matrix and curve round
    // trip.
    if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) {
        return rgb[0];
    }
    // Row 1 of the matrix holds each primary's Y; these weights are about 0.2126, 0.7152 and
    // 0.0722 and sum to the white's Y of 1.
    static const Matrix toXYZ = rgbToXYZ(definitionOf(ColorSpace::sRGB));
    double y = 0.0;
    for (int i = 0; i < 3; ++i) {
        y += toXYZ[1][i] * toLinear(Transfer::sRGBCurve, rgb[i]);
    }
    return std::clamp(fromLinear(Transfer::sRGBCurve, std::clamp(y, 0.0, 1.0)), 0.0, 1.0);
}

} // namespace colormodel
} // namespace tw
