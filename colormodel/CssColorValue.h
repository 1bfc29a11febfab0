// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "CssColor.h"

#include <algorithm>
#include <cmath>

namespace tw {
inline namespace colormodel {

// A ColorValue as a CSS color, exactly: calibrated, device and sRGB colors in srgb, Display P3
// in display-p3, Adobe RGB (1998) in a98-rgb, grays in srgb, CMYK converted to sRGB as
// colorUsingColorSpace converts it.
CssColor cssColorOf(const ColorValue& color);

// The ColorValue a CSS color becomes: a color inside sRGB is a device RGB color (as a typed
// HEX value is); a display-p3 color inside Display P3 stays a Display P3 color; any other color
// is gamut-mapped into sRGB (gamutMappedSRGB) and made a device RGB color. A missing alpha
// reads 0.
ColorValue colorValueOfCssColor(const CssColor& color);

// The color's sRGB components in 0..1, gamut-mapped when the color lies outside sRGB (a Display
// P3 or Adobe RGB color may). Alpha is left out.
ColorTriple displayableSRGBOf(const ColorValue& color);

// Components in 0..1 to bytes, rounded to nearest: what an 8-bit color holds.
inline int byteOfComponent(double component) {
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

} // namespace colormodel
} // namespace tw
