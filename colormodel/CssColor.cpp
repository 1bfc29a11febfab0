// SPDX-License-Identifier: GPL-3.0-or-later
#include "CssColor.h"

#include <algorithm>
#include <numbers>

namespace tw {
inline namespace colormodel {

namespace {

using Matrix = std::array<ColorTriple, 3>;

// Row-major product: output component i is row i of the matrix dotted with the vector, so each
// matrix below maps a column vector of source components to a column vector of target components.
ColorTriple multiply(const Matrix& m, const ColorTriple& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The matrices of the CSS Color 4 conversions: linear-light RGB to CIE XYZ (D65 for every space
// but ProPhoto, which is D50) and back, and Bradford's adaptation between D65 and D50.
constexpr Matrix kLinearSRGBToXYZ{{{0.41239079926595934, 0.357584339383878, 0.1804807884018343},
                                   {0.21263900587151027, 0.715168678767756, 0.07219231536073371},
                                   {0.01933081871559182, 0.11919477979462598, 0.9505321522496607}}};
// Inverse of kLinearSRGBToXYZ; most decoding paths in linearSRGBOf end with this matrix, because
// linear-light sRGB is the common hub that every conversion passes through.
constexpr Matrix kXYZToLinearSRGB{
    {{3.2409699419045226, -1.537383177570094, -0.4986107602930034},
     {-0.9692436362808796, 1.8759675015077202, 0.04155505740717559},
     {0.05563007969699366, -0.20397695888897652, 1.0569715142428786}}};
constexpr Matrix kLinearP3ToXYZ{{{0.4865709486482162, 0.26566769316909306, 0.1982172852343625},
                                 {0.2289745640697488, 0.6917385218365064, 0.079286914093745},
                                 {0.0, 0.04511338185890264, 1.043944368900976}}};
constexpr Matrix kXYZToLinearP3{{{2.493496911941425, -0.9313836179191239, -0.40271078445071684},
                                 {-0.8294889695615747, 1.7626640603183463, 0.023624685841943577},
                                 {0.03584583024378447, -0.07617238926804182, 0.9568845240076872}}};
constexpr Matrix kLinearA98ToXYZ{{{0.5766690429101305, 0.1855582379065463, 0.1882286462349947},
                                  {0.29734497525053605, 0.6273635662554661, 0.07529145849399788},
                                  {0.02703136138641234, 0.07068885253582723, 0.9913375368376388}}};
constexpr Matrix kXYZToLinearA98{
    {{2.0415879038107465, -0.5650069742788596, -0.34473135077832956},
     {-0.9692436362808795, 1.8759675015077202, 0.04155505740717557},
     {0.013444280632031142, -0.11836239223101838, 1.0151749943912054}}};
// ProPhoto's primaries are defined on the D50 white, so its XYZ must pass through kD50ToD65 before
// kXYZToLinearSRGB, and through kD65ToD50 on the way back.
constexpr Matrix kLinearProPhotoToXYZD50{
    {{0.7977666449006423, 0.13518129740053308, 0.0313477341283922},
     {0.2880748288194013, 0.711835234241873, 0.00008993693872564},
     {0.0, 0.0, 0.8251046025104602}}};
constexpr Matrix kXYZD50ToLinearProPhoto{
    {{1.3457868816471583, -0.25557208737979464, -0.05110186497554526},
     {-0.5446307051249019, 1.5082477428451468, 0.02052744743642139},
     {0.0, 0.0, 1.2119675456389452}}};
constexpr Matrix kLinearRec2020ToXYZ{{{0.6369580483012914, 0.14461690358620832, 0.1688809751641721},
                                      {0.2627002120112671, 0.6779980715188708, 0.05930171646986196},
                                      {0.0, 0.028072693049087428, 1.060985057710791}}};
constexpr Matrix kXYZToLinearRec2020{{{1.716651187971268, -0.355670783776392, -0.253366281373660},
                                      {-0.666684351832489, 1.616481236634939, 0.0157685458139111},
                                      {0.017639857445311, -0.042770613257809, 0.942103121235474}}};
// Used whenever a D65 result must become D50 (xyz-d50, lab, lch, prophoto-rgb outputs); kD50ToD65
// undoes it on input.
constexpr Matrix kD65ToD50{{{1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
                            {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
                            {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371}}};
constexpr Matrix kD50ToD65{{{0.955473421488075, -0.02309845494876471, 0.06325924320057072},
                            {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
                            {0.012314014864481998, -0.020507649298898964, 1.330365926242124}}};

// OKLab: linear sRGB to cone responses (M1), their cube roots to Lab (M2), and the inverses.
constexpr Matrix kOklabM1{{{0.4122214708, 0.5363325363, 0.0514459929},
                           {0.2119034982, 0.6806995451, 0.1073969566},
                           {0.0883024619, 0.2817188376, 0.6299787005}}};
// Applied to the cube roots of the M1 result; the first row yields OKLab L, the other two yield a
// and b.
constexpr Matrix kOklabM2{{{0.2104542553, 0.7936177850, -0.0040720468},
                           {1.9779984951, -2.4285922050, 0.4505937099},
                           {0.0259040371, 0.7827717662, -0.8086757660}}};
// The inverses run in reverse order: M2Inverse gives cone responses, which are cubed, and then
// M1Inverse gives linear sRGB.
constexpr Matrix kOklabM2Inverse{{{1.0, 0.3963377774, 0.2158037573},
                                  {1.0, -0.1055613458, -0.0638541728},
                                  {1.0, -0.0894841775, -1.2914855480}}};
constexpr Matrix kOklabM1Inverse{{{4.0767416621, -3.3077115913, 0.2309699292},
                                  {-1.2684380046, 2.6097574011, -0.3413193965},
                                  {-0.0041960863, -0.7034186147, 1.7076147010}}};

// CIE Lab on the D50 white of CSS, from its 4-figure chromaticity.
constexpr ColorTriple kD50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};
// Exact rationals rather than decimals; their product kLabKappa * kLabEpsilon is 216/27 = 8, the
// lightness threshold that xyzD50FromLab tests.
constexpr double kLabEpsilon = 216.0 / 24389.0;
constexpr double kLabKappa = 24389.0 / 27.0;

// Below these chromas the hue of a polar form is powerless (a gray).
constexpr double kLchAchromatic = 0.0015;
// OKLCh chroma runs to about 0.4 where LCH chroma runs to about 150, so its gray threshold is
// correspondingly much smaller.
constexpr double kOklchAchromatic = 0.000004;

// Mirrors the curve for negative inputs so out-of-gamut components stay odd-symmetric; std::pow
// with a negative base and a fractional exponent would give NaN.
double signedPower(double value, double exponent) {
    return std::copysign(std::pow(std::abs(value), exponent), value);
}

// The linear segment ends at 16/512 encoded, which is 1/512 linear, the same point where
// proPhotoFromLinear switches back; for example 0.02 decodes to 0.00125.
double linearFromProPhoto(double v) {
    return std::abs(v) <= 16.0 / 512.0 ? v / 16.0 : signedPower(v, 1.8);
}

double proPhotoFromLinear(double v) {
    return std::abs(v) >= 1.0 / 512.0 ? signedPower(v, 1.0 / 1.8) : 16.0 * v;
}

// Applies a per-component function such as a transfer curve to all three components.
template <typename F>
ColorTriple each(const ColorTriple& v, F f) {
    return {f(v[0]), f(v[1]), f(v[2])};
}

// Inverse of labFromXYZD50. The y branch tests L against kappa * epsilon = 8 directly instead of
// cubing; for example L = 50 gives f1 ≈ 0.569 and Y ≈ 0.184 before the white scaling.
ColorTriple xyzD50FromLab(const ColorTriple& lab) {
    const double f1 = (lab[0] + 16.0) / 116.0;
    const double f0 = lab[1] / 500.0 + f1;
    const double f2 = f1 - lab[2] / 200.0;
    const double x = f0 * f0 * f0 > kLabEpsilon ? f0 * f0 * f0 : (116.0 * f0 - 16.0) / kLabKappa;
    const double y = lab[0] > kLabKappa * kLabEpsilon ? f1 * f1 * f1 : lab[0] / kLabKappa;
    const double z = f2 * f2 * f2 > kLabEpsilon ? f2 * f2 * f2 : (116.0 * f2 - 16.0) / kLabKappa;
    return {x * kD50White[0], y * kD50White[1], z * kD50White[2]};
}

// Normalizes each component by the D50 white and uses the linear segment below epsilon; the white
// itself gives v = 1 for all three, so L = 100 and a = b = 0.
ColorTriple labFromXYZD50(const ColorTriple& xyz) {
    ColorTriple f{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double v = xyz[i] / kD50White[i];
        f[i] = v > kLabEpsilon ? std::cbrt(v) : (kLabKappa * v + 16.0) / 116.0;
    }
    return {116.0 * f[1] - 16.0, 500.0 * (f[0] - f[1]), 200.0 * (f[1] - f[2])};
}

// HSL (hue in degrees, saturation and lightness 0..1) to sRGB.
ColorTriple sRGBFromHSL(double hue, double saturation, double lightness) {
    // With k = (n + h/30) mod 12, n = 0, 8 and 4 give red, green and blue. For hue 0, s 1, l 0.5:
    // a = 0.5, red k = 0 gives 0.5 + 0.5 = 1, and green and blue give 0, so the result is (1, 0,
    // 0).
    const double h = wrapHue(hue);
    const double a = saturation * std::min(lightness, 1.0 - lightness);
    const auto f = [&](double n) {
        const double k = std::fmod(n + h / 30.0, 12.0);
        return lightness - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return {f(0.0), f(8.0), f(4.0)};
}

// sRGB to hue (degrees, NaN for a gray), HSL saturation and lightness (0..1).
ColorTriple hslFromSRGB(const ColorTriple& rgb) {
    // Channel spreads at or below 1e-12 count as gray, giving a NaN hue and a saturation of 0.
    const double maximum = std::max({rgb[0], rgb[1], rgb[2]});
    const double minimum = std::min({rgb[0], rgb[1], rgb[2]});
    const double lightness = (minimum + maximum) / 2.0;
    const double d = maximum - minimum;
    double hue = std::nan("");
    double saturation = 0.0;
    if (d > 1e-12) {
        // Lightness outside 0..1 (out-of-gamut input) makes this saturation negative; the block
        // below turns it positive and rotates the hue by 180 degrees.
        saturation = (lightness == 0.0 || lightness == 1.0)
                         ? 0.0
                         : (maximum - lightness) / std::min(lightness, 1.0 - lightness);
        if (maximum == rgb[0]) {
            // Adding 6 when green is below blue keeps the red sector in 0..6 before the scaling to
            // degrees.
            hue = (rgb[1] - rgb[2]) / d + (rgb[1] < rgb[2] ? 6.0 : 0.0);
        } else if (maximum == rgb[1]) {
            hue = (rgb[2] - rgb[0]) / d + 2.0;
        } else {
            hue = (rgb[0] - rgb[1]) / d + 4.0;
        }
        hue *= 60.0;
        if (saturation < 0.0) {
            hue += 180.0;
            saturation = -saturation;
        }
        hue = wrapHue(hue);
    }
    return {hue, saturation, lightness};
}

// The hub of every conversion: linear-light sRGB, unbounded.
ColorTriple linearSRGBOf(const CssColor& color) {
    // Missing components (NaN) are read as 0 before any space's formula runs.
    const ColorTriple c = each(color.coords, [](double v) { return std::isnan(v) ? 0.0 : v; });
    switch (color.space) {
    case CssSpace::srgb:
        return each(c, linearFromSRGB);
    case CssSpace::srgbLinear:
        return c;
    case CssSpace::displayP3:
        // display-p3 shares the sRGB transfer curve and differs only in its primaries.
        return multiply(kXYZToLinearSRGB, multiply(kLinearP3ToXYZ, each(c, linearFromSRGB)));
    case CssSpace::a98Rgb:
        return multiply(kXYZToLinearSRGB, multiply(kLinearA98ToXYZ, each(c, [](double v) {
                                                       return signedPower(v, 563.0 / 256.0);
                                                   })));
    case CssSpace::prophotoRgb:
        return multiply(
            kXYZToLinearSRGB,
            multiply(kD50ToD65, multiply(kLinearProPhotoToXYZD50, each(c, linearFromProPhoto))));
    case CssSpace::rec2020:
        return multiply(kXYZToLinearSRGB, multiply(kLinearRec2020ToXYZ, each(c, [](double v) {
                                                       return signedPower(v, 2.4);
                                                   })));
    case CssSpace::xyzD50:
        return multiply(kXYZToLinearSRGB, multiply(kD50ToD65, c));
    case CssSpace::xyzD65:
        return multiply(kXYZToLinearSRGB, c);
    case CssSpace::hsl:
        // Negative saturation counts as 0; hsl percentages become 0..1 before the formula.
        return each(sRGBFromHSL(c[0], std::max(c[1], 0.0) / 100.0, c[2] / 100.0), linearFromSRGB);
    case CssSpace::hwb: {
        const double white = c[1] / 100.0;
        const double black = c[2] / 100.0;
        // When whiteness and blackness together reach 100% the result is a gray of white / (white
        // + black); for example 60% and 60% give 0.5.
        if (white + black >= 1.0) {
            const double gray = white / (white + black);
            return each(ColorTriple{gray, gray, gray}, linearFromSRGB);
        }
        // Takes the fully saturated hue at s = 1, l = 0.5 and then scales it into the band between
        // white and 1 − black.
        ColorTriple rgb = sRGBFromHSL(c[0], 1.0, 0.5);
        for (double& v : rgb) {
            v = v * (1.0 - white - black) + white;
        }
        return each(rgb, linearFromSRGB);
    }
    case CssSpace::lab:
        return multiply(kXYZToLinearSRGB, multiply(kD50ToD65, xyzD50FromLab(c)));
    case CssSpace::lch:
        return multiply(kXYZToLinearSRGB,
                        multiply(kD50ToD65, xyzD50FromLab(cartesianFromPolar(c))));
    case CssSpace::oklab:
        return linearSRGBFromOklab(c);
    case CssSpace::oklch:
        return linearSRGBFromOklab(cartesianFromPolar(c));
    }
    // Reached only for a value outside the listed enumerators; the components are returned
    // unchanged.
    return c;
}

// Inverse of linearSRGBOf for each space, producing coordinates in CSS units (percent for hsl and
// hwb, degrees for hues).
ColorTriple fromLinearSRGB(const ColorTriple& linear, CssSpace space) {
    switch (space) {
    case CssSpace::srgb:
        return each(linear, sRGBFromLinear);
    case CssSpace::srgbLinear:
        return linear;
    case CssSpace::displayP3:
        return each(multiply(kXYZToLinearP3, multiply(kLinearSRGBToXYZ, linear)), sRGBFromLinear);
    case CssSpace::a98Rgb:
        return each(multiply(kXYZToLinearA98, multiply(kLinearSRGBToXYZ, linear)),
                    [](double v) { return signedPower(v, 256.0 / 563.0); });
    case CssSpace::prophotoRgb:
        return each(multiply(kXYZD50ToLinearProPhoto,
                             multiply(kD65ToD50, multiply(kLinearSRGBToXYZ, linear))),
                    proPhotoFromLinear);
    case CssSpace::rec2020:
        return each(multiply(kXYZToLinearRec2020, multiply(kLinearSRGBToXYZ, linear)),
                    [](double v) { return signedPower(v, 1.0 / 2.4); });
    case CssSpace::xyzD50:
        return multiply(kD65ToD50, multiply(kLinearSRGBToXYZ, linear));
    case CssSpace::xyzD65:
        return multiply(kLinearSRGBToXYZ, linear);
    case CssSpace::hsl: {
        const ColorTriple hsl = hslFromSRGB(each(linear, sRGBFromLinear));
        return {hsl[0], hsl[1] * 100.0, hsl[2] * 100.0};
    }
    case CssSpace::hwb: {
        const ColorTriple rgb = each(linear, sRGBFromLinear);
        const double white = std::min({rgb[0], rgb[1], rgb[2]});
        const double black = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
        double hue = hslFromSRGB(rgb)[0];
        // A gray (whiteness plus blackness at 100%, with a small tolerance) has a powerless hue,
        // which comes out missing.
        if (white + black >= 1.0 - 1e-12) {
            hue = std::nan("");
        }
        return {hue, white * 100.0, black * 100.0};
    }
    case CssSpace::lab:
        return labFromXYZD50(multiply(kD65ToD50, multiply(kLinearSRGBToXYZ, linear)));
    case CssSpace::lch:
        return polarFromCartesian(
            labFromXYZD50(multiply(kD65ToD50, multiply(kLinearSRGBToXYZ, linear))), kLchAchromatic);
    case CssSpace::oklab:
        return oklabFromLinearSRGB(linear);
    case CssSpace::oklch:
        return polarFromCartesian(oklabFromLinearSRGB(linear), kOklchAchromatic);
    }
    return linear;
}

// Pairs each space with its CSS name. The table follows the enum order, which
// cssSpaceFromColorFunctionName relies on through its `<= xyzD65` test.
struct SpaceName {
    CssSpace space;
    std::string_view name;
};

constexpr SpaceName kSpaceNames[] = {
    {CssSpace::srgb, "srgb"},
    {CssSpace::srgbLinear, "srgb-linear"},
    {CssSpace::displayP3, "display-p3"},
    {CssSpace::a98Rgb, "a98-rgb"},
    {CssSpace::prophotoRgb, "prophoto-rgb"},
    {CssSpace::rec2020, "rec2020"},
    {CssSpace::xyzD50, "xyz-d50"},
    {CssSpace::xyzD65, "xyz-d65"},
    {CssSpace::hsl, "hsl"},
    {CssSpace::hwb, "hwb"},
    {CssSpace::lab, "lab"},
    {CssSpace::lch, "lch"},
    {CssSpace::oklab, "oklab"},
    {CssSpace::oklch, "oklch"},
};

} // namespace

// Linear search over the table; any value not listed falls back to "srgb".
std::string_view cssSpaceName(CssSpace space) {
    for (const auto& n : kSpaceNames) {
        if (n.space == space) {
            return n.name;
        }
    }
    return "srgb";
}

// The comparison is exact, so the caller must pass lower case. Names such as "hsl" or "lab" are
// found but rejected, because their enumerators come after xyzD65.
std::optional<CssSpace> cssSpaceFromColorFunctionName(std::string_view name) {
    if (name == "xyz") {
        return CssSpace::xyzD65;
    }
    for (const auto& n : kSpaceNames) {
        if (n.name == name && n.space <= CssSpace::xyzD65) {
            return n.space;
        }
    }
    return std::nullopt;
}

bool isPolarSpace(CssSpace space) {
    return space == CssSpace::hsl || space == CssSpace::hwb || space == CssSpace::lch ||
           space == CssSpace::oklch;
}

// Relies on the enum order: srgb through rec2020 are the first six enumerators.
bool isRGBCssSpace(CssSpace space) {
    return space <= CssSpace::rec2020;
}

// The linear segment applies up to 0.04045 and the power curve above it; for example 0.5 decodes
// to about 0.214, and negative values are mirrored.
double linearFromSRGB(double encoded) {
    const double a = std::abs(encoded);
    if (a <= 0.04045) {
        return encoded / 12.92;
    }
    return std::copysign(std::pow((a + 0.055) / 1.055, 2.4), encoded);
}

// The threshold 0.0031308 is 0.04045 / 12.92, so the two segments meet where linearFromSRGB
// switches.
double sRGBFromLinear(double linear) {
    const double a = std::abs(linear);
    if (a <= 0.0031308) {
        return linear * 12.92;
    }
    return std::copysign(1.055 * std::pow(a, 1.0 / 2.4) - 0.055, linear);
}

ColorTriple oklabFromLinearSRGB(const ColorTriple& linear) {
    const ColorTriple lms = multiply(kOklabM1, linear);
    // std::cbrt accepts negative cone responses from out-of-gamut colors, where std::pow would
    // return NaN.
    return multiply(kOklabM2, each(lms, [](double v) { return std::cbrt(v); }));
}

ColorTriple linearSRGBFromOklab(const ColorTriple& lab) {
    const ColorTriple lms = multiply(kOklabM2Inverse, lab);
    return multiply(kOklabM1Inverse, each(lms, [](double v) { return v * v * v; }));
}

// Chroma is the length of (a, b) and the hue is its angle in degrees; for example a = 0, b = 1
// gives 90. A chroma at or below the epsilon gives a NaN hue instead of a meaningless angle.
ColorTriple polarFromCartesian(const ColorTriple& lab, double achromaticEpsilon) {
    const double chroma = std::hypot(lab[1], lab[2]);
    const double hue = chroma <= achromaticEpsilon
                           ? std::nan("")
                           : wrapHue(std::atan2(lab[2], lab[1]) * 180.0 / std::numbers::pi);
    return {lab[0], chroma, hue};
}

ColorTriple cartesianFromPolar(const ColorTriple& lch) {
    // A missing hue is read as 0 degrees, so a nonzero chroma with no hue lands on the positive a
    // axis; missing L and chroma become 0.
    const double hue = std::isnan(lch[2]) ? 0.0 : lch[2] * std::numbers::pi / 180.0;
    const double chroma = std::isnan(lch[1]) ? 0.0 : lch[1];
    return {std::isnan(lch[0]) ? 0.0 : lch[0], chroma * std::cos(hue), chroma * std::sin(hue)};
}

// A same-space request returns the color untouched, missing components included. The alpha is
// carried over in every case.
CssColor convertCssColor(const CssColor& color, CssSpace to) {
    if (color.space == to) {
        return color;
    }
    CssColor out;
    out.space = to;
    out.alpha = color.alpha;
    // Lab and LCH (and OKLab and OKLCh) are the same coordinates, rectangular and polar.
    if (color.space == CssSpace::lab && to == CssSpace::lch) {
        out.coords = polarFromCartesian(color.coords, kLchAchromatic);
    } else if (color.space == CssSpace::lch && to == CssSpace::lab) {
        out.coords = cartesianFromPolar(color.coords);
    } else if (color.space == CssSpace::oklab && to == CssSpace::oklch) {
        out.coords = polarFromCartesian(color.coords, kOklchAchromatic);
    } else if (color.space == CssSpace::oklch && to == CssSpace::oklab) {
        out.coords = cartesianFromPolar(color.coords);
    } else {
        out.coords = fromLinearSRGB(linearSRGBOf(color), to);
    }
    return out;
}

// hsl and hwb are checked as sRGB; other non-RGB targets always pass. Missing components count as
// in range, and the default epsilon absorbs rounding from the conversion.
bool isInGamut(const CssColor& color, CssSpace rgbSpace, double epsilon) {
    if (rgbSpace == CssSpace::hsl || rgbSpace == CssSpace::hwb) {
        rgbSpace = CssSpace::srgb;
    }
    if (!isRGBCssSpace(rgbSpace)) {
        return true;
    }
    const CssColor inSpace = convertCssColor(color, rgbSpace);
    return std::ranges::all_of(inSpace.coords, [epsilon](double v) {
        return std::isnan(v) || (v >= -epsilon && v <= 1.0 + epsilon);
    });
}

// A Lab color only has its missing components replaced by 0; any other color goes through
// convertCssColor.
ColorTriple cieLabOf(const CssColor& color) {
    if (color.space == CssSpace::lab) {
        return each(color.coords, [](double v) { return std::isnan(v) ? 0.0 : v; });
    }
    return convertCssColor(color, CssSpace::lab).coords;
}

} // namespace colormodel
} // namespace tw
