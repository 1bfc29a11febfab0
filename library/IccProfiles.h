// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorSpace.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tw::library {

// A small ICC display profile (version 2.1) of an RGB space: description, white point,
// D50-adapted colorants and tone curves. Used when a color in a profile-based space is
// archived for the first time. None for spaces that are not profile-based RGB spaces.
std::optional<std::vector<std::uint8_t>> iccProfileOf(ColorSpace space);

// The RGB space a profile describes, by its description text; sRGB when unknown.
ColorSpace rgbSpaceOfProfile(const std::vector<std::uint8_t>& profile);

} // namespace tw::library
