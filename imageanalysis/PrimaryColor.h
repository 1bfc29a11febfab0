// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PixelColorCounter.h"
#include "colormodel/ColorValue.h"

#include <optional>

namespace tw {
inline namespace imageanalysis {

// The saturation every candidate is raised to at least.
inline constexpr double kCandidateMinimumSaturation = 0.5;

// The most frequent color of the image that stands out from the edge color.
//
// Each distinct pixel color is raised to a saturation of at least 0.5. A raised color of the
// wanted kind (light against a dark edge color; dark against a light one or when there is no
// edge color) is a candidate. A color that was already saturated enough keeps its own count;
// a color that had to be raised is a new color that no pixel has, so it counts 0. The result is
// the candidate with the largest count that contrasts with the edge color.
//
// Equal counts are ordered by ascending pixel value, so the result does not depend on the
// counter's internal order. Only candidates that could still win are tested, which keeps the
// search close to one plain read of the counter. Parts of the counter are searched on the given
// number of threads; the result does not depend on it.
std::optional<ColorValue> findPrimaryColor(const PixelColorCounter& pixelColors,
                                           const std::optional<ColorValue>& edgeColor,
                                           int threads = 1);

} // namespace imageanalysis
} // namespace tw
