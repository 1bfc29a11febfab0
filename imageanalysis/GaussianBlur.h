// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FloatImage.h"

#include <array>

namespace tw {
inline namespace imageanalysis {

// The half-widths of three box filters whose succession approximates a Gaussian with the given
// standard deviation (in pixels). Two neighbouring odd widths are mixed so that the variance of
// the three boxes matches sigma squared as closely as whole pixels allow.
std::array<int, 3> boxRadiiForGaussian(double sigma);

// Blurs the image in place with a Gaussian of standard deviation radius (in pixels), the
// meaning of the usual blur filter's radius, as three box passes in each direction: the time
// is linear in the pixel count whatever the radius. The image keeps its size; beyond its
// borders it is taken to continue with its edge pixels. Bands of rows, then bands of columns,
// are blurred on the given number of threads; the result does not depend on it.
void gaussianBlur(FloatImage& image, double radius, int threads = 1);

} // namespace imageanalysis
} // namespace tw
