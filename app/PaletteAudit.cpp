// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteAudit.h"

#include "library/RecordKeys.h"

#include <algorithm>

namespace tw::app {

namespace {

// Any deficiency other than the three named ones gets the default label.
const char* visionName(const std::optional<VisionDeficiency>& deficiency) {
    if (!deficiency) {
        return "Normal vision";
    }
    switch (*deficiency) {
    case VisionDeficiency::protanopia:
        return "Protanopia";
    case VisionDeficiency::deuteranopia:
        return "Deuteranopia";
    case VisionDeficiency::tritanopia:
        return "Tritanopia";
    default:
        return "Other vision";
    }
}

// The title comes first, else the color text, then the HEX text after two spaces. Title Sky and
// HEX text X give "Sky  X"; an entry with neither gives the HEX text alone.
std::string labelOf(const library::Record& entry) {
    std::string label = entry.textOf(library::keys::kTitle);
    if (label.empty()) {
        label = entry.textOf("colorAsText");
    }
    const std::string hex = entry.textOf("hex");
    if (!hex.empty()) {
        label += label.empty() ? hex : "  " + hex;
    }
    return label;
}

} // namespace

std::optional<PaletteAuditReport> auditSelectedPalette(const AppDelegate& app, double threshold) {
    const auto palette = app.selectedPalette();
    if (!palette) {
        return std::nullopt;
    }
    PaletteAuditReport report;
    report.title = palette->textOf(library::keys::kTitle);
    report.threshold = threshold;
    std::vector<ColorValue> colors;
    // Entries that are not a record, or hold no color under the main-color key, are left out of
    // both lists. So colors and report.colors stay index for index, and the pair indexes from the
    // audit point into report.colors.
    if (const auto list = palette->listOf(library::keys::kColors)) {
        for (const auto& value : list->items()) {
            const auto entry = value.record();
            const auto* stored = entry ? entry->find(library::keys::kMainColor) : nullptr;
            if (!stored || !stored->color()) {
                continue;
            }
            colors.push_back(stored->color()->color);
            report.colors.push_back({labelOf(*entry), stored->color()->color});
        }
    }
    const PaletteAuditResult result = auditPalette(colors, threshold);
    // The loop is bounded by both sizes, so a result with fewer contrasts leaves the remaining
    // colors at their default of 1.0.
    for (std::size_t i = 0; i < report.colors.size() && i < result.contrasts.size(); ++i) {
        report.colors[i].againstWhite = result.contrasts[i].againstWhite;
        report.colors[i].againstBlack = result.contrasts[i].againstBlack;
    }
    for (const VisionAudit& view : result.views) {
        AuditedVision vision{visionName(view.deficiency), view.deficiency, {}};
        for (const ClosePair& pair : view.closePairs) {
            vision.closePairs.push_back({pair.first, pair.second, pair.difference});
        }
        // Closest pair first; the sort is stable, so pairs with equal difference keep the order
        // auditPalette gave them.
        std::stable_sort(
            vision.closePairs.begin(), vision.closePairs.end(),
            [](const AuditedPair& a, const AuditedPair& b) { return a.deltaE < b.deltaE; });
        report.visions.push_back(std::move(vision));
    }
    return report;
}

} // namespace tw::app
