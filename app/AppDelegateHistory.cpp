// SPDX-License-Identifier: GPL-3.0-or-later
// The history of current colors: recording, the cap, the entries of the first moments of a
// launch, and choosing an entry.

#include "AppDelegate.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <algorithm>

namespace tw::app {

namespace {

// The list holds at most this many entries after any addition.
constexpr std::size_t kHistoryLimit = 499;

double dateOf(const library::Value& value) {
    const auto record = value.record();
    const auto* date = record ? record->find(library::keys::kDate) : nullptr;
    return date && date->date() ? date->date()->secondsSinceReferenceDate : 0.0;
}

std::string hexOf(const library::Value& value) {
    const auto record = value.record();
    return record ? record->textOf("hex") : std::string();
}

} // namespace

std::vector<library::RecordRef> AppDelegate::historyEntries() const {
    std::vector<library::RecordRef> entries;
    if (const auto history = store_->history()) {
        for (const auto& value : history->items()) {
            if (auto record = value.record()) {
                entries.push_back(std::move(record));
            }
        }
    } else {
        entries = earlyHistory_;
    }
    return entries;
}

// Adds the entry as the newest unless the newest already has its HEX text; the cap then drops
// the oldest entry. False when the entry was a repeat.
bool AppDelegate::insertHistoryEntry(library::List& history, library::RecordRef entry) {
    auto& items = history.items();
    if (!items.empty() && hexOf(items.front()) == entry->textOf("hex")) {
        return false;
    }
    items.insert(items.begin(), library::Value(std::move(entry)));
    if (items.size() > kHistoryLimit) {
        items.resize(kHistoryLimit);
    }
    return true;
}

void AppDelegate::addHistoryItem() {
    const auto history = store_->history();
    const std::string& hex = information().hex;
    // A repeat of the newest color is dropped before anything is built.
    if (history ? !history->items().empty() && hexOf(history->items().front()) == hex
                : !earlyHistory_.empty() && earlyHistory_.front()->textOf("hex") == hex) {
        return;
    }
    auto entry = library::newHistoryEntry(mainColor(), information(),
                                          library::Date{ports_.core.clock.now()});
    if (history) {
        insertHistoryEntry(*history, std::move(entry));
    } else {
        earlyHistory_.insert(earlyHistory_.begin(), std::move(entry));
    }
    historySelection.set(std::nullopt);
    historyChanged.emit();
}

void AppDelegate::mergeEarlyHistory() {
    const auto history = store_->history();
    if (!history) {
        return;
    }
    // The stored history is shown newest first, whatever order the file holds.
    auto& items = history->items();
    std::stable_sort(
        items.begin(), items.end(),
        [](const library::Value& a, const library::Value& b) { return dateOf(a) > dateOf(b); });
    if (items.size() > kHistoryLimit) {
        items.resize(kHistoryLimit);
    }
    // Oldest first, each as if recorded now: a repeat of the newest stored color is dropped.
    for (auto it = earlyHistory_.rbegin(); it != earlyHistory_.rend(); ++it) {
        insertHistoryEntry(*history, *it);
    }
    earlyHistory_.clear();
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
