// SPDX-License-Identifier: GPL-3.0-or-later
// The library's further commands (its context menus): duplicating a palette or a color, and a
// color entry's code string.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "colormodel/ColorNotation.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

namespace tw::app {

namespace {

// "Spring" becomes "Spring copy"; an untitled record stays untitled.
void markAsCopy(library::Record& record) {
    const std::string title = record.textOf(library::keys::kTitle);
    if (!title.empty()) {
        record.set(library::keys::kTitle, title + " copy");
    }
}

} // namespace

void AppDelegate::duplicatePalette() {
    const auto palettes = store_->palettes();
    const auto palette = selectedPalette();
    if (!palettes || !palette) {
        return;
    }
    auto copy = library::duplicateRecord(*palette);
    markAsCopy(*copy);
    const std::size_t at = *paletteSelection() + 1;
    palettes->items().insert(palettes->items().begin() + static_cast<std::ptrdiff_t>(at), copy);
    palettesChanged.emit();
    selectPalette(at);
    store_->saveData();
}

void AppDelegate::duplicateColor() {
    const auto colors = selectedPaletteColors();
    const auto entry = selectedColorEntry();
    if (!colors || !entry) {
        return;
    }
    auto copy = library::duplicateRecord(*entry);
    markAsCopy(*copy);
    const std::size_t at = *colorSelection() + 1;
    colors->items().insert(colors->items().begin() + static_cast<std::ptrdiff_t>(at), copy);
    palettesChanged.emit();
    // The copy is the same color: selecting it leaves the current color as it is.
    colorSelection.set(at);
    store_->saveData();
}

void AppDelegate::copyColorEntryString() {
    const auto entry = selectedColorEntry();
    const auto* stored = entry ? entry->find(library::keys::kMainColor) : nullptr;
    if (!stored || !stored->color()) {
        ports_.beep.beep();
        return;
    }
    ports_.clipboard.copyPlainText(colorStringForNotation(
        stored->color()->color,
        colorNotationOfKindTag(ports_.core.settings.integerValue(settings::kKindTag))));
}

} // namespace tw::app
