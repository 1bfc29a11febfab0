// SPDX-License-Identifier: GPL-3.0-or-later
// The history of current colors as the windows see it: recording the current color, the
// popover, and choosing an entry. The list itself is the HistoryLog's.

#include "AppDelegate.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

namespace tw::app {

std::vector<library::RecordRef> AppDelegate::historyEntries() const {
    return history_.entries();
}

void AppDelegate::addHistoryItem() {
    // A repeat of the newest color is dropped before anything is built.
    if (history_.newestIs(information().hex)) {
        return;
    }
    history_.record(library::newHistoryEntry(mainColor(), information(),
                                             library::Date{ports_.core.clock.now()}));
    historySelection.set(std::nullopt);
    historyChanged.emit();
}

void AppDelegate::mergeEarlyHistory() {
    if (!history_.joinStoredHistory()) {
        return;
    }
    historySelection.set(std::nullopt);
    historyChanged.emit();
    scheduleSessionSave();
}

void AppDelegate::showHistory() {
    historyPopoverVisible.set(true);
}

void AppDelegate::selectHistoryItem(std::optional<std::size_t> position) {
    historyPopoverVisible.set(false);
    const auto entries = historyEntries();
    if (!position || *position >= entries.size()) {
        return;
    }
    const auto* stored = entries[*position]->find(library::keys::kMainColor);
    if (!stored || !stored->color()) {
        return;
    }
    const ColorValue color = stored->color()->color;
    showInformationView();
    setWellColorAndObserve(color);
    updateColorInfo();
    colorSelection.set(std::nullopt);
    historySelection.set(std::nullopt);
}

} // namespace tw::app
