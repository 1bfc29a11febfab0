// SPDX-License-Identifier: GPL-3.0-or-later
// The library pane: palettes and colors added, edited and deleted, and the search.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "WordedAlert.h"
#include "library/LibrarySearch.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

namespace tw::app {

namespace {

// Gives the record at `index` in `list`, or null when there is no list, no index, or the index is
// past the end; for example, index 3 in a list of 3 items gives null. Every selection lookup below
// goes through it, so a stale selection reads as nothing instead of out of range.
library::RecordRef recordAt(const library::ListRef& list, std::optional<std::size_t> index) {
    if (!list || !index || *index >= list->size()) {
        return nullptr;
    }
    return list->items()[*index].record();
}

} // namespace

// The sheet is filled before `openSheet` changes, so anything reacting to that change finds the
// record already in place.
void AppDelegate::openRecordSheet(Sheet sheet, library::RecordRef record,
                                  library::RecordRef palette) {
    sheet_.open(std::move(record), std::move(palette));
    openSheet.set(sheet);
}

// Both close commands and both cancel commands end here.
void AppDelegate::closeRecordSheet() {
    sheet_.close();
    openSheet.set(Sheet::none);
}

// After a sheet is confirmed, asks the sheet where its record now sits among the palettes and
// moves the selection there. Nothing changes when the library is not loaded or `place` gives
// nothing back.
void AppDelegate::placeSheetRecord() {
    const auto palettes = store_->palettes();
    if (!palettes) {
        return;
    }
    const auto placed = sheet_.place(openSheet(), palettes);
    if (!placed) {
        return;
    }
    // A palette sheet moves only the palette selection; `selectPalette` already clears the color
    // selection when the palette changes.
    if (openSheet() == Sheet::palette) {
        if (paletteSelection() != placed->palette) {
            selectPalette(placed->palette);
        }
        return;
    }
    // The palette is selected before the entry because `selectPalette` clears the color selection
    // on a change; in the other order the entry selection would be lost.
    selectPalette(placed->palette);
    if (colorSelection() != placed->entry) {
        colorSelection.set(placed->entry);
    }
}

// On cancel of an add, the sheet takes its new record out of the palettes again. `palettesChanged`
// is emitted even when nothing was removed.
void AppDelegate::removeSheetRecord() {
    const auto palettes = store_->palettes();
    if (!palettes) {
        return;
    }
    const auto removal = sheet_.remove(openSheet(), palettes);
    if (!removal) {
        return;
    }
    if (removal->removed) {
        colorSelection.set(std::nullopt);
    }
    // The palette that took the removed one's place is selected, or the new last one, or none when
    // the list is empty; removing index 4 of 5 leaves 4 palettes and selects index 3.
    if (removal->removed && openSheet() == Sheet::palette) {
        paletteSelection.set(
            palettes->items().empty()
                ? std::nullopt
                : std::optional<std::size_t>(std::min(*removal->palette, palettes->size() - 1)));
    }
    palettesChanged.emit();
}

library::RecordRef AppDelegate::selectedPalette() const {
    return recordAt(store_->palettes(), paletteSelection());
}

// The color selection indexes into this list; it is null whenever no palette is selected.
library::ListRef AppDelegate::selectedPaletteColors() const {
    const auto palette = selectedPalette();
    return palette ? palette->listOf(library::keys::kColors) : nullptr;
}

library::RecordRef AppDelegate::selectedColorEntry() const {
    return recordAt(selectedPaletteColors(), colorSelection());
}

void AppDelegate::openLibraryPane() {
    windowState_.openInspector();
}

// An index outside the palettes becomes no selection. Reselecting the current palette returns
// early, so the color selection survives it.
void AppDelegate::selectPalette(std::optional<std::size_t> index) {
    const auto list = store_->palettes();
    if (index && (!list || *index >= list->size())) {
        index.reset();
    }
    if (index == paletteSelection()) {
        return;
    }
    // The colors table shows the new palette's entries, none of them selected.
    colorSelection.set(std::nullopt);
    paletteSelection.set(index);
}

// Unlike `selectPalette`, this sets the selection and calls `applySelectedColorEntry` even when
// the index is unchanged. An index outside the colors becomes no selection.
void AppDelegate::selectColorEntry(std::optional<std::size_t> index) {
    const auto colors = selectedPaletteColors();
    if (index && (!colors || *index >= colors->size())) {
        index.reset();
    }
    colorSelection.set(index);
    applySelectedColorEntry();
}

// Erases the selected item and repairs the selection. Which selection is being repaired is told by
// the property's address, not by the list.
void AppDelegate::removeSelected(library::ListRef list,
                                 Property<std::optional<std::size_t>>& selection) {
    const auto index = selection();
    if (!list || !index || *index >= list->size()) {
        return;
    }
    list->items().erase(list->items().begin() + static_cast<std::ptrdiff_t>(*index));
    // A removed palette takes its colors with it, so the color selection is cleared and the
    // palette selection moves to the next palette or the new last; deleting index 2 of 3 selects
    // index 1.
    if (&selection == &paletteSelection) {
        colorSelection.set(std::nullopt);
        selection.set(list->items().empty()
                          ? std::nullopt
                          : std::optional<std::size_t>(std::min(*index, list->size() - 1)));
    } else {
        // After a color is removed, no color is selected.
        selection.set(std::nullopt);
    }
    palettesChanged.emit();
}

// The palette joins the store before the sheet opens. `isEditAction` is false, so
// `cancelAddPalette` takes it out again.
void AppDelegate::addPalette() {
    const auto list = store_->palettes();
    if (!list) {
        return; // the library is not loaded yet
    }
    openLibraryPane();
    isEditAction.set(false);
    auto palette =
        library::newPaletteRecord(library::Date{ports_.core.clock.now()}, library::newUniqueID());
    store_->appendPalette(palette);
    openRecordSheet(Sheet::palette, std::move(palette), nullptr);
}

// With `isEditAction` true, cancelling the sheet leaves the existing palette in the library.
void AppDelegate::editPalette() {
    const auto palette = selectedPalette();
    if (!palette) {
        return;
    }
    openLibraryPane();
    isEditAction.set(true);
    openRecordSheet(Sheet::palette, palette, nullptr);
}

// The selection is placed before the sheet closes, because closing clears the sheet that `place`
// reads.
void AppDelegate::closeAddPalette() {
    placeSheetRecord();
    closeRecordSheet();
    palettesChanged.emit();
    store_->saveData();
}

void AppDelegate::cancelAddPalette() {
    // Cancelling belongs to adding; while editing it must not remove the edited palette.
    if (!isEditAction()) {
        removeSheetRecord();
    }
    closeRecordSheet();
}

// "Delete" is button 0. Any other answer, or no palette selected once the alert returns, leaves
// the library as it is.
void AppDelegate::deletePalette() {
    openLibraryPane();
    const auto answer = ports_.core.alerts.runAlert(wordedAlert(
        ports_.texts, "Delete Palette",
        "Deleting palettes is permanent and cannot be undone. Do you really want to delete the "
        "selected palette?",
        {"Delete", "Cancel"}));
    if (answer != 0 || !selectedPalette()) {
        return;
    }
    removeSelected(store_->palettes(), paletteSelection);
    store_->saveData();
}

// The new entry is built from the current color state.
void AppDelegate::addColor() {
    const auto colors = selectedPaletteColors();
    if (!colors) {
        return; // an entry needs a selected palette to go into
    }
    openLibraryPane();
    isEditAction.set(false);
    library::CurrentColorState state;
    state.mainColor = mainColor();
    state.schemeKind = schemeKind();
    // Every one of the five scheme slots takes the main color when `schemeColors()` gives nothing.
    for (std::size_t i = 0; i < 5; ++i) {
        state.schemeColors[i] = schemeColors() ? (*schemeColors())[i] : mainColor();
    }
    state.information = information();
    auto entry = library::newColorEntry(state, library::Date{ports_.core.clock.now()},
                                        library::newUniqueID());
    colors->append(entry);
    palettesChanged.emit();
    // The new entry is the current color already: selecting it changes nothing else.
    colorSelection.set(colors->size() - 1);
    // The selected palette goes with the entry so the sheet can place it again on close.
    openRecordSheet(Sheet::color, std::move(entry), selectedPalette());
}

// As with `editPalette`, `isEditAction` true keeps cancel from removing the entry.
void AppDelegate::editColor() {
    const auto entry = selectedColorEntry();
    if (!entry) {
        return;
    }
    openLibraryPane();
    isEditAction.set(true);
    openRecordSheet(Sheet::color, entry, selectedPalette());
}

void AppDelegate::closeAddColor() {
    placeSheetRecord();
    closeRecordSheet();
    palettesChanged.emit();
    store_->saveData();
}

// Mirrors `cancelAddPalette`: only an added entry is removed.
void AppDelegate::cancelAddColor() {
    if (!isEditAction()) {
        removeSheetRecord();
    }
    closeRecordSheet();
}

void AppDelegate::deleteColor() {
    openLibraryPane();
    const auto answer = ports_.core.alerts.runAlert(wordedAlert(
        ports_.texts, "Delete Color",
        "Deleting colors and schemes is permanent and cannot be undone. Do you really want to "
        "delete the selected color or scheme?",
        {"Delete", "Cancel"}));
    // "Delete" is button 0. The selection is checked again after the alert, because it can change
    // while the alert runs.
    if (answer != 0 || !selectedColorEntry()) {
        return;
    }
    removeSelected(selectedPaletteColors(), colorSelection);
    store_->saveData();
}

void AppDelegate::showSearch() {
    openLibraryPane();
    searchColor();
}

// The results are cleared before the new ones are set, with `searchInProgress` true in between.
// Without a loaded library the results are an empty list, not null.
void AppDelegate::searchColor() {
    searchInProgress.set(true);
    searchResults.set(nullptr);
    const auto list = store_->palettes();
    searchResults.set(list ? library::stampEntriesForSearch(*list) : library::makeList());
    searchInProgress.set(false);
    searchPopoverVisible.set(true);
}

// Maps a result row back to its place in the library. A result with no location is only logged,
// and the popover hides in both cases.
void AppDelegate::showSearchResult(std::optional<std::size_t> index) {
    const auto results = searchResults();
    const auto result = recordAt(results, index);
    const auto list = store_->palettes();
    if (!result || !list) {
        return;
    }
    const auto location = library::locateSearchResult(*list, *result);
    if (!location) {
        ports_.core.log.line("Not found");
    } else {
        // The palette is selected first, since selecting it clears the color selection.
        selectPalette(location->palette);
        if (location->entry) {
            selectColorEntry(location->entry);
        }
    }
    searchPopoverVisible.set(false);
}

} // namespace tw::app
