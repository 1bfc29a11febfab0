// SPDX-License-Identifier: GPL-3.0-or-later
#include "CssColorWriting.h"

#include "CssColorValue.h"
#include "GamutMapping.h"

#include <cstdio>

namespace tw {
// Writes a CssColor or ColorValue as CSS text in one of the CssNotation forms. For hex, rgb, hsl
// and hwb, cssText first gamut-maps the color into sRGB; for the others it converts the color
// exactly with convertCssColor. It then builds the text from number, percent, hueText and
// alphaSuffix. These trim trailing zeros, print a missing component as 0 and a missing or
// powerless hue as none. kNames ties each notation to its name in both directions, and the helpers
// at the end forward to cssText through cssColorOf.
inline namespace colormodel {

namespace {

// A number with at most `decimals` decimals, without trailing zeros: 0.5, 12, -3.25.
std::string number(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    // Zeros are trimmed only when there is a decimal point, so 120 written with 0 decimals keeps
    // its zeros. With 3 decimals, 0.5 prints as "0.500" and is trimmed to "0.5".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A tiny negative such as -0.001 at 2 decimals prints as "-0.00", which trims to "-0". It is
    // written "0".
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string percent(double value, int decimals) {
    return number(value, decimals) + "%";
}

// " / 0.5" for an alpha below 1, nothing for an opaque color.
std::string alphaSuffix(double alpha) {
    // The test uses the alpha rounded to 3 decimals, so 0.9996 prints "1" and counts as opaque.
    const std::string text = number(alpha, 3);
    return text == "1" ? std::string() : " / " + text;
}

double present(double v) {
    // Turns a missing (NaN) component into 0 for printing.
    return std::isnan(v) ? 0.0 : v;
}

// A hue, or `none` when the chroma as written is 0 or the hue is missing.
std::string hueText(double hue, const std::string& chromaText) {
    // chromaText is the chroma already rounded for output, so a chroma that prints as "0" also
    // gives none. Callers that pass "" get none only for a NaN hue.
    if (std::isnan(hue) || chromaText == "0") {
        return "none";
    }
    const std::string text = number(wrapHue(hue), 2);
    // Rounding after wrapping can reach "360", for example 359.996 at 2 decimals; that is written
    // as 0.
    return text == "360" ? "0" : text;
}

struct NotationName {
    CssNotation notation;
    std::string_view name;
};

// Searched linearly in both directions. It holds all nine CssNotation values, each with a distinct
// name.
constexpr NotationName kNames[] = {
    {CssNotation::hex, "hex"},
    {CssNotation::rgb, "rgb"},
    {CssNotation::hsl, "hsl"},
    {CssNotation::hwb, "hwb"},
    {CssNotation::lab, "lab"},
    {CssNotation::lch, "lch"},
    {CssNotation::oklab, "oklab"},
    {CssNotation::oklch, "oklch"},
    {CssNotation::displayP3, "display-p3"},
};

std::string sRGBText(const ColorTriple& rgb, double alpha, CssNotation notation) {
    const int r = byteOfComponent(rgb[0]);
    const int g = byteOfComponent(rgb[1]);
    const int b = byteOfComponent(rgb[2]);
    char buffer[64];
    // Hex tests opacity on the alpha byte, while rgb tests the 3-decimal text. Alpha 0.999 gives
    // byte 255 (lround of 254.745), so hex has 6 digits, but rgb writes rgba(…, 0.999).
    if (notation == CssNotation::hex) {
        const int a = byteOfComponent(alpha);
        if (a == 255) {
            std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", r, g, b);
        } else {
            std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", r, g, b, a);
        }
        return buffer;
    }
    const std::string a = number(alpha, 3);
    if (a == "1") {
        std::snprintf(buffer, sizeof buffer, "rgb(%d, %d, %d)", r, g, b);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "rgba(%d, %d, %d, %s)", r, g, b, a.c_str());
    return buffer;
}

} // namespace

std::optional<CssNotation> cssNotationFromName(std::string_view name) {
    for (const auto& n : kNames) {
        if (n.name == name) {
            return n.notation;
        }
    }
    return std::nullopt;
}

std::string_view cssNotationName(CssNotation notation) {
    for (const auto& n : kNames) {
        if (n.notation == notation) {
            return n.name;
        }
    }
    // Reached only for a value that is not one of the enum's named values.
    return "hex";
}

std::string cssText(const CssColor& color, CssNotation notation) {
    // A missing (NaN) alpha is written as 0. The same alpha feeds the slash suffix and the hex and
    // rgb forms.
    const double alpha = std::isnan(color.alpha) ? 0.0 : color.alpha;
    const std::string slashAlpha = alphaSuffix(alpha);
    switch (notation) {
    case CssNotation::hex:
    case CssNotation::rgb:
        return sRGBText(gamutMappedSRGB(color), alpha, notation);
    case CssNotation::hsl:
    case CssNotation::hwb: {
        const ColorTriple rgb = gamutMappedSRGB(color);
        const CssSpace space = notation == CssNotation::hsl ? CssSpace::hsl : CssSpace::hwb;
        // The gamut-mapped sRGB triple is converted into HSL or HWB. Coordinates 1 and 2 come out
        // in percent.
        const CssColor c = convertCssColor(CssColor{CssSpace::srgb, rgb, alpha}, space);
        const std::string second = percent(present(c.coords[1]), 2);
        const std::string third = percent(present(c.coords[2]), 2);
        // HSL's hue is powerless without saturation, HWB's when whiteness and blackness fill it.
        const bool gray = notation == CssNotation::hsl ? second == "0%"
                                                       : c.coords[1] + c.coords[2] >= 100.0 - 1e-9;
        // HSL compares the rounded saturation text. HWB compares raw whiteness plus blackness
        // against 100 with a 1e-9 tolerance.
        const std::string hue = gray ? "none" : hueText(c.coords[0], "");
        return std::string(cssNotationName(notation)) + "(" + hue + " " + second + " " + third +
               slashAlpha + ")";
    }
    case CssNotation::lab:
    case CssNotation::oklab: {
        const bool ok = notation == CssNotation::oklab;
        const CssColor c = convertCssColor(color, ok ? CssSpace::oklab : CssSpace::lab);
        // OKLab and OKLCH get 5 decimals; CIE Lab and LCH get 2.
        const int decimals = ok ? 5 : 2;
        return std::string(ok ? "oklab(" : "lab(") + number(present(c.coords[0]), decimals) + " " +
               number(present(c.coords[1]), decimals) + " " +
               number(present(c.coords[2]), decimals) + slashAlpha + ")";
    }
    case CssNotation::lch:
    case CssNotation::oklch: {
        const bool ok = notation == CssNotation::oklch;
        const CssColor c = convertCssColor(color, ok ? CssSpace::oklch : CssSpace::lch);
        const int decimals = ok ? 5 : 2;
        // The chroma is rounded before the hue is chosen, so an oklch chroma of 0.000004 prints
        // "0" and the hue becomes none.
        const std::string chroma = number(present(c.coords[1]), decimals);
        return std::string(ok ? "oklch(" : "lch(") + number(present(c.coords[0]), decimals) + " " +
               chroma + " " + hueText(c.coords[2], chroma) + slashAlpha + ")";
    }
    case CssNotation::displayP3: {
        // Written without gamut mapping, to 4 decimals.
        const CssColor c = convertCssColor(color, CssSpace::displayP3);
        return "color(display-p3 " + number(present(c.coords[0]), 4) + " " +
               number(present(c.coords[1]), 4) + " " + number(present(c.coords[2]), 4) +
               slashAlpha + ")";
    }
    }
    // Falls back to hex for a notation value outside the enum's named values.
    return sRGBText(gamutMappedSRGB(color), alpha, CssNotation::hex);
}

std::string cssText(const ColorValue& color, CssNotation notation) {
    // Going through cssColorOf keeps a Display P3 or Adobe RGB color in its own space until
    // cssText converts it.
    return cssText(cssColorOf(color), notation);
}

// This helper and the five below it only fix the notation argument of cssText.
std::string oklchText(const ColorValue& color) {
    return cssText(color, CssNotation::oklch);
}

std::string oklabText(const ColorValue& color) {
    return cssText(color, CssNotation::oklab);
}

std::string labText(const ColorValue& color) {
    return cssText(color, CssNotation::lab);
}

std::string lchText(const ColorValue& color) {
    return cssText(color, CssNotation::lch);
}

std::string hwbText(const ColorValue& color) {
    return cssText(color, CssNotation::hwb);
}

std::string displayP3Text(const ColorValue& color) {
    return cssText(color, CssNotation::displayP3);
}

} // namespace colormodel
} // namespace tw
