// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryLog.h"

#include "library/RecordKeys.h"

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

// Adds the entry as the newest unless the newest already has its HEX text; the cap then drops
// the oldest entry. False when the entry was a repeat.
bool insertEntry(library::List& history, library::RecordRef entry) {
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

} // namespace

std::vector<library::RecordRef> HistoryLog::entries() const {
    std::vector<library::RecordRef> entries;
    if (const auto history = store_.history()) {
        for (const auto& value : history->items()) {
            if (auto record = value.record()) {
                entries.push_back(std::move(record));
            }
        }
    } else {
        entries = early_;
    }
    return entries;
}

bool HistoryLog::newestIs(std::string_view hex) const {
    if (const auto history = store_.history()) {
        return !history->items().empty() && hexOf(history->items().front()) == hex;
    }
    return !early_.empty() && early_.front()->textOf("hex") == hex;
}

bool HistoryLog::record(library::RecordRef entry) {
    if (const auto history = store_.history()) {
        return insertEntry(*history, std::move(entry));
    }
    if (!early_.empty() && early_.front()->textOf("hex") == entry->textOf("hex")) {
        return false;
    }
    early_.insert(early_.begin(), std::move(entry));
    return true;
}

bool HistoryLog::joinStoredHistory() {
    const auto history = store_.history();
    if (!history) {
        return false;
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
    for (auto it = early_.rbegin(); it != early_.rend(); ++it) {
        insertEntry(*history, *it);
    }
    early_.clear();
    return true;
}

} // namespace tw::app
