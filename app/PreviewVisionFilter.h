// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tw::app {

// A 3 × 3 matrix, row by row, that maps linear-light sRGB red, green and blue to new values.
using LinearRGBMatrix = std::array<double, 9>;

// The markup that makes a browser draw a whole page through the matrix: an SVG filter whose
// color matrix works in linear light (results clipped to 0..1, alpha kept) and a style rule
// that puts the page's root element through it.
std::string visionFilterMarkup(const LinearRGBMatrix& matrix);

// The page with that markup added at its end, where any HTML parser takes it into the body
// (pages are templates the user edits: their own structure is not relied on).
std::string pageSeenThrough(std::string_view html, const LinearRGBMatrix& matrix);

} // namespace tw::app
