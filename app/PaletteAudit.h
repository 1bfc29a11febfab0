// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppDelegate.h"
#include "colormodel/ColorValue.h"
#include "colormodel/ColorVision.h"
#include "colormodel/PaletteAudit.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tw::app {

// The audit view of a palette: which of its colors come too close to tell apart, with normal
// vision and as seen with each dichromacy, and how each color stands against white and black.
struct AuditedColor {
    std::string label; // the entry's title, else its color name, with its HEX text
    ColorValue color;
    double againstWhite = 1.0;
    double againstBlack = 1.0;
};

struct AuditedPair {
    std::size_t first = 0; // indexes into the colors
    std::size_t second = 0;
    double deltaE = 0.0; // CIEDE2000 of the two as seen
};

struct AuditedVision {
    const char* name;                           // "Normal vision", "Protanopia", ...
    std::optional<VisionDeficiency> deficiency; // none for normal vision
    std::vector<AuditedPair> closePairs;        // closest first
};

struct PaletteAuditReport {
    std::string title;
    double threshold = 10.0;
    std::vector<AuditedColor> colors;
    std::vector<AuditedVision> visions;
};

// The audit of the selected palette with pairs closer than the threshold; none without a
// selected palette. Entries without a color are left out.
std::optional<PaletteAuditReport> auditSelectedPalette(const AppDelegate& app, double threshold);

} // namespace tw::app
