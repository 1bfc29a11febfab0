// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CssColor.h"

namespace tw {
inline namespace colormodel {

// The CSS Color 4 gamut mapping into sRGB: a color inside sRGB is only converted; one outside
// keeps its OKLCh lightness and hue while its chroma is reduced by binary search (JND 0.02,
// epsilon 0.0001) until clipping it changes it by less than the JND; a lightness at or above 1
// gives white and one at or below 0 black. The result is sRGB components in 0..1.
ColorTriple gamutMappedSRGB(const CssColor& color);

// The same for a color given as OKLCh (lightness 0..1, chroma, hue in degrees; NaN hue for
// none).
ColorTriple gamutMappedSRGBFromOklch(const ColorTriple& oklch);

// The distance of two OKLab colors (deltaEOK), as the gamut mapping measures it.
double deltaEOK(const ColorTriple& oklab1, const ColorTriple& oklab2);

} // namespace colormodel
} // namespace tw
