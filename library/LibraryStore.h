// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackupFolder.h"
#include "LibraryFileLock.h"
#include "StoragePaths.h"
#include "Value.h"
#include "platform/Platform.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::library {

// What the library's tables and panes hear from the store.
class LibraryListener {
public:
    virtual ~LibraryListener() = default;
    // No entry of the colors table is selected any more.
    virtual void colorSelectionCleared() {}
    // The library list was replaced (loaded, restored, imported).
    virtual void libraryReplaced() {}
    // A palette was appended to the library and becomes the selection.
    virtual void paletteAppended(std::size_t /*index*/) {}
    // The restore list changed.
    virtual void backupsChanged() {}
};

// The library and the history with their files: loading on the background worker, atomic
// saving, the synchronised-folder location with its change check, backups, restore and
// migration. Main thread only, except the work it hands to the worker itself.
class LibraryStore {
public:
    LibraryStore(platform::Platform& platform, StoragePaths paths,
                 LibraryListener* listener = nullptr);
    ~LibraryStore();
    LibraryStore(const LibraryStore&) = delete;
    LibraryStore& operator=(const LibraryStore&) = delete;

    // --- Loading and saving ---
    // Starts reading the history and the library on the background worker; returns at once.
    void loadData();
    // True once the load has installed both lists.
    bool isLoaded() const { return palettes_ != nullptr; }
    // Runs the work now when loaded, else right after the load has installed the lists.
    void whenLoaded(std::function<void()> work);
    // Writes the library. Before the load has installed the library the
    // save waits for it.
    void saveData();
    // Writes the history now, on the calling (main) thread; waits for the load like saveData.
    // A write still running in the background never lands after it.
    void saveHistory();
    // Writes the history on the background worker, atomically; a request made while a write
    // runs is served by one more write when it ends. Before the load nothing is written.
    void saveHistoryInBackground();
    // Whether the library or the history holds changes that their last save could not write
    // (a failed write, a lock that could not be had, a file kept as unreadable).
    bool hasUnsavedChanges() const { return libraryUnsaved_ || historyUnsaved_; }
    bool libraryUnsaved() const { return libraryUnsaved_; }
    bool historyUnsaved() const { return historyUnsaved_; }
    // Saves what could not be saved once more, without telling the user of a failure again;
    // true when nothing is left unsaved.
    bool saveUnsavedAgain();
    // Why the last failed save failed.
    const std::string& lastFailureReason() const { return lastFailureReason_; }
    // Also receives every library save's bytes (the plug-in's copy while it is enabled).
    void setLibraryCopyWriter(std::function<void(const std::vector<std::uint8_t>&)> writer);

    // How long a library save waits for another program that holds the file's lock.
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    ListRef palettes() const { return palettes_; }
    ListRef history() const { return history_; }
    // Replaces the library list (restore, import); does not save.
    void replacePalettes(ListRef palettes);
    // Appends a palette (import); does not save.
    void appendPalette(RecordRef palette);

    const std::filesystem::path& dataPath() const { return dataPath_; }
    const std::filesystem::path& historyPath() const { return historyPath_; }
    std::optional<double> loadDate() const { return loadDate_; }
    const StoragePaths& paths() const { return paths_; }

    // --- Location and change detection ---
    // The preferences control stored a new "useIcloud": write the settings and react 0.3 s
    // later.
    void changeDatabaseLocation();
    void reactToChangeDelayed();
    // Lets the user pick the synchronised folder and moves the library there.
    void selectDropboxPath();
    // The timer's call: looks for a library file newer than the last load.
    void checkForNewerData();
    // Replaces the library by the file's content.
    void loadNewerData();
    // Explains the custom database location.
    void iCloudInfo();
    bool changeCheckRunning() const { return timer_.has_value(); }

    // --- Backups, restore, migration ---
    void createBackup();
    const std::vector<BackupEntry>& backups() const { return backups_; }
    // Restores the backup after a confirmation and saves.
    void selectBackup(const BackupEntry& backup);
    // Replaces the library by the sandboxed edition's library after a confirmation and saves.
    void migrateFromSandboxEdition();

    platform::Platform& platform() { return platform_; }
    LibraryListener& listener() { return *listener_; }
    // Hands the problem to the controller, which tells the user.
    void report(const platform::Problem& problem);

private:
    struct LoadResult;
    class HistoryWriter;
    static LoadResult loadOnWorker(StoragePaths paths, std::filesystem::path dataPath,
                                   bool startTimer, double now, platform::BackgroundWorker& worker,
                                   std::weak_ptr<LibraryStore*> self);
    void install(LoadResult result);
    void startChangeCheckTimer();
    void installBackups(std::optional<std::vector<BackupEntry>> entries);
    // Reads the library file at dataPath; on a decoding failure the file is set aside and the
    // user told. None when there was no usable library.
    ListRef readLibraryOrSetAside(const std::filesystem::path& path);
    bool writeLibraryTo(const std::filesystem::path& path);
    // A save that failed is told to the user once per file and reason; the data stays in
    // memory and the next save tries again. A save that succeeds forgets the file's failure.
    void saveFailed(const std::filesystem::path& path, const std::string& reason, bool tellUser);
    void saveSucceeded(const std::filesystem::path& path);
    void historyWriteFinished(bool written, const std::string& reason);
    // An unreadable file that could not be set aside: never written over.
    bool isProtected(const std::filesystem::path& path) const;
    double now() const { return platform_.clock.now(); }

    platform::Platform& platform_;
    StoragePaths paths_;
    LibraryListener fallbackListener_;
    LibraryListener* listener_;
    std::shared_ptr<LibraryStore*> self_;

    ListRef palettes_;
    ListRef history_;
    std::filesystem::path dataPath_;
    std::filesystem::path historyPath_;
    std::optional<double> loadDate_;
    std::optional<platform::Scheduler::TimerId> timer_;
    std::vector<BackupEntry> backups_;
    std::vector<std::filesystem::path> protectedFiles_;
    std::vector<std::pair<std::filesystem::path, std::string>> reportedFailures_;
    std::shared_ptr<HistoryWriter> historyWriter_;
    bool historyWriteRunning_ = false;
    bool libraryUnsaved_ = false;
    bool historyUnsaved_ = false;
    bool quietFailures_ = false;
    std::string lastFailureReason_;
    bool historyWriteAgain_ = false;

    bool libraryLoadStarted_ = false;
    bool librarySaveWaiting_ = false;
    bool historySaveWaiting_ = false;
    std::vector<std::function<void()>> waitingForLoad_;
    std::function<void(const std::vector<std::uint8_t>&)> copyWriter_;
    std::chrono::milliseconds lockWait_ = kLibraryLockWait;
};

} // namespace tw::library
