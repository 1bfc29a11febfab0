// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the history, on the main thread at the end and on the worker while the application
// runs, and telling the user about saves that fail.

#include "ArchiveFiles.h"
#include "KeyedArchive.h"
#include "KeyedArchiveError.h"
#include "LibraryStore.h"
#include "RecordKeys.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace tw::library {

namespace fs = std::filesystem;

// Writes the history file one version at a time, from whichever thread: a version older than
// one already written is dropped, so that a background write finishing late never replaces
// the newer history written at the end.
class LibraryStore::HistoryWriter {
public:
    // The first call gives 1. Because written_ starts at 0, the first write of any version goes
    // through.
    std::uint64_t nextVersion() { return ++issued_; }

    // Under the mutex, a version not above the last written one returns true without writing.
    // Example: a background write takes version 3, then saveHistory takes 4 and writes first;
    // version 3 arrives later, is dropped and counts as a success. A failed write leaves written_
    // unchanged.
    bool write(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::uint64_t version,
               std::string& reason) {
        const std::lock_guard lock(mutex_);
        if (version <= written_) {
            return true;
        }
        if (const auto result = writeFileAtomically(path, bytes); !result) {
            reason = result.problem().detail;
            return false;
        }
        written_ = version;
        return true;
    }

private:
    std::mutex mutex_;
    std::uint64_t written_ = 0;
    std::uint64_t issued_ = 0; // main thread only
};

namespace {

// An encoding failure is logged and gives none; callers then write nothing.
std::optional<std::vector<std::uint8_t>> encodeHistory(const ListRef& history, platform::Log& log) {
    try {
        return encodeSingleKeyArchive(keys::kHistory, history);
    } catch (const KeyedArchiveError& e) {
        log.line(std::string("ERROR: ") + e.what());
        return std::nullopt;
    }
}

} // namespace

// Writes synchronously through the same HistoryWriter as the background writes, so version
// ordering holds against one still running.
void LibraryStore::saveHistory() {
    if (!history_) {
        historySaveWaiting_ = true;
        return;
    }
    if (isProtected(historyPath_)) {
        historyUnsaved_ = true;
        return;
    }
    const auto bytes = encodeHistory(history_, platform_.log);
    if (!bytes) {
        // An encoding failure here marks the history unsaved, unlike the background path.
        historyUnsaved_ = true;
        return;
    }
    if (!historyWriter_) {
        historyWriter_ = std::make_shared<HistoryWriter>();
    }
    std::string reason;
    if (historyWriter_->write(historyPath_, *bytes, historyWriter_->nextVersion(), reason)) {
        saveSucceeded(historyPath_);
    } else {
        // The application is ending: no alert can be answered any more.
        saveFailed(historyPath_, reason, false);
    }
}

// Before the load this returns without setting historySaveWaiting_, and an encoding failure leaves
// historyUnsaved_ unchanged.
void LibraryStore::saveHistoryInBackground() {
    if (!history_) {
        return;
    }
    if (isProtected(historyPath_)) {
        historyUnsaved_ = true;
        return;
    }
    if (historyWriteRunning_) {
        // Any number of requests during one write set a single flag, which gives one further write
        // when it ends.
        historyWriteAgain_ = true;
        return;
    }
    auto bytes = encodeHistory(history_, platform_.log);
    if (!bytes) {
        return;
    }
    if (!historyWriter_) {
        historyWriter_ = std::make_shared<HistoryWriter>();
    }
    historyWriteRunning_ = true;
    auto& worker = platform_.worker;
    std::weak_ptr<LibraryStore*> self = self_;
    // The version is drawn on the main thread when the write is posted. The shared writer keeps
    // the HistoryWriter alive even if the store is destroyed before the write ends.
    worker.runInBackground([writer = historyWriter_, version = historyWriter_->nextVersion(),
                            path = historyPath_, bytes = std::move(*bytes), &worker, self] {
        std::string reason;
        const bool written = writer->write(path, bytes, version, reason);
        worker.runOnMainThread([self, written, reason] {
            if (const auto store = self.lock()) {
                (*store)->historyWriteFinished(written, reason);
            }
        });
    });
}

void LibraryStore::historyWriteFinished(bool written, const std::string& reason) {
    // Cleared before the repeat below, which would otherwise take the running path and only set
    // the flag again.
    historyWriteRunning_ = false;
    if (written) {
        saveSucceeded(historyPath_);
    } else {
        saveFailed(historyPath_, reason, true);
    }
    if (historyWriteAgain_) {
        historyWriteAgain_ = false;
        saveHistoryInBackground();
    }
}

bool LibraryStore::saveUnsavedAgain() {
    // Suppresses alerts only for the duration of these calls. A protected library path leaves
    // libraryUnsaved_ true, so the result stays false.
    quietFailures_ = true;
    if (libraryUnsaved_ && palettes_) {
        saveData();
    }
    if (historyUnsaved_ && history_) {
        saveHistory();
    }
    quietFailures_ = false;
    return !hasUnsavedChanges();
}

// Only a path equal to historyPath_ counts as the history; every other path counts as the library.
// The log line and the unsaved flag are set every time, but an alert appears once per (path,
// reason) pair. Example: the same reason twice gives one alert, and a new reason gives another.
void LibraryStore::saveFailed(const fs::path& path, const std::string& reason, bool tellUser) {
    platform_.log.line("ERROR: could not write " + path.string() + ": " + reason);
    (path == historyPath_ ? historyUnsaved_ : libraryUnsaved_) = true;
    lastFailureReason_ = reason;
    const auto failure = std::make_pair(path, reason);
    if (!tellUser || quietFailures_ ||
        std::find(reportedFailures_.begin(), reportedFailures_.end(), failure) !=
            reportedFailures_.end()) {
        return;
    }
    reportedFailures_.push_back(failure);
    report({path == historyPath_ ? platform::ProblemKind::historySaveFailed
                                 : platform::ProblemKind::librarySaveFailed,
            reason, path.string()});
}

// Clears every reported pair for this path, so its next failure alerts again.
void LibraryStore::saveSucceeded(const fs::path& path) {
    (path == historyPath_ ? historyUnsaved_ : libraryUnsaved_) = false;
    std::erase_if(reportedFailures_,
                  [&path](const auto& failure) { return failure.first == path; });
}

} // namespace tw::library
