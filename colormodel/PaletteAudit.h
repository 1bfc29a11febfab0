// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "ColorVision.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace tw {
inline namespace colormodel {

// Two colors of a palette (by their index, first < second) and their ΔE00.
struct ClosePair {
    std::size_t first;
    std::size_t second;
    double difference;
};

// The pairs that one way of seeing tells apart too little: normal vision (no deficiency) or a
// simulated deficiency.
struct VisionAudit {
    std::optional<VisionDeficiency> deficiency;
    std::vector<ClosePair> closePairs; // in the order of first, then second
};

// One color's contrast against white and against black.
struct ColorContrasts {
    double againstWhite;
    double againstBlack;
};

struct PaletteAuditResult {
    // Normal vision, protanopia, deuteranopia, tritanopia, in this order.
    std::vector<VisionAudit> views;
    // One per color, in the palette's order.
    std::vector<ColorContrasts> contrasts;
};

inline constexpr double kDefaultAuditThreshold = 10.0;

// Audits a palette: for normal vision and for each of protanopia, deuteranopia and
// tritanopia, the pairs of colors whose ΔE00 (on CSS lab() values, after the simulation) is
// below the threshold; and each color's WCAG contrast against white and black. Colors are
// taken as the screen shows them in sRGB (displayableSRGBOf), without their alpha.
PaletteAuditResult auditPalette(std::span<const ColorValue> colors,
                                double threshold = kDefaultAuditThreshold);

} // namespace colormodel
} // namespace tw
