// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContrastPaneController.h"

#include "colormodel/Contrast.h"
#include "colormodel/CssColorText.h"
#include "library/RecordKeys.h"

namespace tw::app {

namespace {

// Gives none for a null entry, for an entry without a main-color value, or for a value that is no
// color.
std::optional<ColorValue> colorOf(const library::RecordRef& entry) {
    const auto* stored = entry ? entry->find(library::keys::kMainColor) : nullptr;
    if (!stored || !stored->color()) {
        return std::nullopt;
    }
    return stored->color()->color;
}

} // namespace

ContrastPaneController::ContrastPaneController(AppDelegate& app, platform::Beep& beep)
    : secondColor(ColorValue::colorWithDeviceRed(1, 1, 1, 1)), app_(app), beep_(beep) {
    mainColorChanged_ = app_.mainColor.changed().connectScoped([this] { recompute(); });
    secondColor.changed().connect([this] { recompute(); });
    recompute();
}

void ContrastPaneController::setSecondColor(const ColorValue& color) {
    secondColor.set(color);
}

// Unlike the history and palette takers, unparsable text beeps.
bool ContrastPaneController::setSecondColorText(std::string_view text) {
    const auto color = colorFromCssText(text);
    if (!color) {
        beep_.beep();
        return false;
    }
    setSecondColor(*color);
    return true;
}

void ContrastPaneController::takeSecondFromHistory(std::size_t position) {
    const auto entries = app_.historyEntries();
    // Positions past the end, and entries without a color, are ignored without a beep.
    if (position < entries.size()) {
        if (const auto color = colorOf(entries[position])) {
            setSecondColor(*color);
        }
    }
}

void ContrastPaneController::takeSecondFromPalette(std::size_t index) {
    const auto palette = app_.selectedPalette();
    // Without a selected palette, or without a colors list in it, nothing changes.
    const auto list = palette ? palette->listOf(library::keys::kColors) : nullptr;
    if (list && index < list->size()) {
        if (const auto color = colorOf(list->items()[index].record())) {
            setSecondColor(*color);
        }
    }
}

void ContrastPaneController::swap() {
    // Both colors are copied first: the well change replaces the main color and recomputes, and
    // only then does the old current color become the second.
    const ColorValue current = app_.mainColor();
    const ColorValue second = secondColor();
    app_.showInformationView();
    app_.wellColorDidChange(second);
    setSecondColor(current);
}

void ContrastPaneController::takeNearest(ContrastLevel level) {
    const auto& nearest = level == ContrastLevel::AA ? report().nearestAA : report().nearestAAA;
    // The report holds none when no color of the current hue passes, which beeps.
    if (!nearest) {
        beep_.beep();
        return;
    }
    // The color is copied out of the report before the well changes, since that change recomputes
    // and replaces the report.
    const ColorValue color = *nearest;
    app_.showInformationView();
    app_.wellColorDidChange(color);
}

void ContrastPaneController::recompute() {
    const ColorValue text = app_.mainColor();
    const ColorValue background = secondColor();
    ContrastReport next;
    next.ratio = contrastRatioOf(text, background);
    // The ratio text gets ":1" added, so a ratio of 4.547 shows as "4.54:1".
    next.ratioText = contrastRatioText(next.ratio) + ":1";
    const ContrastLevels levels = contrastLevelsOf(next.ratio);
    // Large text asks for 3.0 (AA) and 4.5 (AAA), graphics and controls for 3.0.
    next.badges = {{
        {"Normal text AA", kNormalTextAA, levels.normalAA},
        {"Normal text AAA", kNormalTextAAA, levels.normalAAA},
        {"Large text AA", 3.0, levels.largeAA},
        {"Large text AAA", 4.5, levels.largeAAA},
        {"Graphics and controls", 3.0, levels.graphicsAA},
    }};
    // The nearest colors are sought against the normal-text thresholds only.
    next.nearestAA = nearestColorReaching(text, background, kNormalTextAA);
    next.nearestAAA = nearestColorReaching(text, background, kNormalTextAAA);
    report.set(std::move(next));
}

} // namespace tw::app
