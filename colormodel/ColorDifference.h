// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "CssColor.h"

namespace tw {
inline namespace colormodel {

// CIEDE2000 (ΔE00) of two CIE Lab colors, with the parametric factors kL = kC = kH = 1.
double ciede2000(const ColorTriple& lab1, const ColorTriple& lab2);

// ΔE00 of two colors on their CSS lab() values (CIE Lab, D50).
double deltaE2000(const ColorValue& first, const ColorValue& second);

} // namespace colormodel
} // namespace tw
