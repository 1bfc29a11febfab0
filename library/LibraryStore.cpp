// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the library and the history.

#include "LibraryStore.h"

#include "ArchiveFiles.h"
#include "BackupNaming.h"
#include "KeyedArchive.h"
#include "KeyedArchiveError.h"
#include "LibraryFileLock.h"
#include "RecordKeys.h"
#include "SettingKeys.h"

namespace tw::library {

namespace fs = std::filesystem;

// The worker's whole output, handed to install on the main thread: both lists, the paths, the load
// time and the backup outcome. It also carries the problems, log lines and protected files
// gathered during the read, so that install logs and reports them there.
struct LibraryStore::LoadResult {
    ListRef history;
    ListRef palettes;
    fs::path dataPath;
    fs::path historyPath;
    std::optional<double> loadDate;
    bool backupAttempted = false;
    std::optional<std::vector<BackupEntry>> backups;
    std::vector<platform::Problem> problems;
    std::vector<std::string> logLines;
    std::vector<fs::path> protectedFiles;
};

namespace {

// Reads the list under key from an existing file. A file that cannot be decoded, or holds no
// such list, is set aside beside itself so that no later save can replace it; the problem for
// the user is added to problems.
ListRef readOrSetAside(const fs::path& path, const char* key, bool history, double now,
                       std::vector<platform::Problem>& problems, std::vector<std::string>& logLines,
                       std::vector<fs::path>& protectedFiles) {
    using platform::ProblemKind;
    auto list = readListFromArchiveFile(path, key);
    if (list) {
        return std::move(*list);
    }
    const platform::Problem& problem = list.problem();
    logLines.push_back("ERROR: " + logTextOf(problem));
    // When the file is set aside, its new path goes to the user. Otherwise the original path joins
    // protectedFiles, which isProtected later consults so that no save overwrites it.
    if (const auto kept = setAsideUnreadableFile(path, fileStampOf(now))) {
        problems.push_back({history ? ProblemKind::historySetAside : ProblemKind::librarySetAside,
                            problem.detail, kept->string()});
    } else {
        protectedFiles.push_back(path);
        problems.push_back(
            {history ? ProblemKind::historyNotSetAside : ProblemKind::libraryNotSetAside,
             problem.detail, path.string()});
    }
    // Null means no list; loadOnWorker then substitutes an empty one.
    return nullptr;
}

} // namespace

// A null listener is replaced by fallbackListener_, whose methods do nothing. self_ holds a
// pointer to this store; background tasks keep only weak_ptr copies, so their main-thread
// callbacks do nothing once the store is destroyed.
LibraryStore::LibraryStore(platform::Platform& platform, StoragePaths paths,
                           LibraryListener* listener)
    : platform_(platform), paths_(std::move(paths)),
      listener_(listener ? listener : &fallbackListener_),
      self_(std::make_shared<LibraryStore*>(this)) {}

// Stops the change-check timer only if startChangeCheckTimer started one.
LibraryStore::~LibraryStore() {
    if (timer_) {
        platform_.scheduler.stopTimer(*timer_);
    }
}

// Only the first call loads; later calls return at once. The synchronised folder is used only when
// useIcloud is on and a non-empty dropboxPath is stored. Example: useIcloud on with an empty
// dropboxPath gives the local file and a log line.
void LibraryStore::loadData() {
    if (libraryLoadStarted_) {
        return;
    }
    libraryLoadStarted_ = true;
    const bool useIcloud = platform_.settings.boolValue(settings::kUseIcloud);
    const auto folder = platform_.settings.textValue(settings::kDropboxPath);
    const bool synchronised = useIcloud && folder && !folder->empty();
    const fs::path dataPath =
        synchronised ? fs::path(*folder) / kLibraryFileName : paths_.localLibraryFile();
    if (useIcloud && !synchronised) {
        platform_.log.line(
            "useIcloud is on but no dropboxPath is stored: using the local database");
    }
    auto& worker = platform_.worker;
    auto& clock = platform_.clock;
    std::weak_ptr<LibraryStore*> self = self_;
    // The paths are copied into the task and the worker and clock are captured by reference. The
    // result is moved into a main-thread task that installs it only if the store still exists.
    worker.runInBackground([paths = paths_, dataPath, synchronised, &worker, &clock, self] {
        LoadResult result = loadOnWorker(paths, dataPath, synchronised, clock.now(), worker, self);
        worker.runOnMainThread([self, result = std::move(result)]() mutable {
            if (const auto store = self.lock()) {
                (*store)->install(std::move(result));
            }
        });
    });
}

// Runs on the worker in a fixed order: the database folder is made, stale temporary files are
// cleared, then the history is read, then the library. startTimer receives loadData's synchronised
// flag.
LibraryStore::LoadResult LibraryStore::loadOnWorker(StoragePaths paths, fs::path dataPath,
                                                    bool startTimer, double now,
                                                    platform::BackgroundWorker& worker,
                                                    std::weak_ptr<LibraryStore*> self) {
    LoadResult result;
    std::error_code ec;
    fs::create_directories(paths.databaseFolder(), ec); // not checked: writes fail later
    // Saves interrupted by a kill leave their temporary files: remove the stale ones.
    removeStaleTemporaryFiles(
        paths.databaseFolder(),
        {paths.localLibraryFile().filename().string(), paths.historyFile().filename().string()},
        now);
    // Skipped when dataPath lies in the database folder, which the previous call already cleared.
    if (dataPath.parent_path() != paths.databaseFolder()) {
        removeStaleTemporaryFiles(dataPath.parent_path(), {dataPath.filename().string()}, now);
    }
    removeStaleTemporaryFiles(paths.backupFolder(), {}, now);

    result.historyPath = paths.historyFile();
    // A missing history file is not a problem: an empty history replaces it below.
    if (fs::exists(result.historyPath, ec)) {
        result.history = readOrSetAside(result.historyPath, keys::kHistory, true, now,
                                        result.problems, result.logLines, result.protectedFiles);
    }
    if (!result.history) {
        result.history = makeList();
    }

    result.dataPath = dataPath;
    // The timer start is posted to the main thread before the library is read.
    if (startTimer) {
        worker.runOnMainThread([self] {
            if (const auto store = self.lock()) {
                (*store)->startChangeCheckTimer();
            }
        });
    }
    if (fs::exists(dataPath, ec)) {
        result.palettes = readOrSetAside(dataPath, keys::kPalettes, false, now, result.problems,
                                         result.logLines, result.protectedFiles);
        // A backup is written only when the library file decoded. With a missing or unreadable
        // file, backupAttempted stays false and install leaves the restore list untouched.
        if (result.palettes) {
            result.loadDate = now;
            result.backupAttempted = true;
            try {
                result.backups =
                    writeBackupAndRotate(paths.backupFolder(), backupNameFor(now),
                                         encodeSingleKeyArchive(keys::kPalettes, result.palettes));
            } catch (const KeyedArchiveError& e) {
                // An encoding failure is only logged. backups stays empty while backupAttempted is
                // true, and both go on to installBackups.
                result.logLines.push_back(std::string("ERROR: ") + e.what());
            }
        }
    }
    // An empty list still makes palettes non-null, so isLoaded becomes true after install.
    if (!result.palettes) {
        result.palettes = makeList();
    }
    return result;
}

// Main-thread half of the load. The log lines come first. The lists are in place before the
// listeners are told and before the backups and problems are handled. Saves requested before the
// load run next, because saveData and saveHistory only wait while the lists are null. Queued work
// runs last.
void LibraryStore::install(LoadResult result) {
    for (const auto& line : result.logLines) {
        platform_.log.line(line);
    }
    history_ = std::move(result.history);
    palettes_ = std::move(result.palettes);
    dataPath_ = std::move(result.dataPath);
    historyPath_ = std::move(result.historyPath);
    loadDate_ = result.loadDate;
    // Appended, so protected paths already recorded through readLibraryOrSetAside are kept.
    protectedFiles_.insert(protectedFiles_.end(), result.protectedFiles.begin(),
                           result.protectedFiles.end());
    listener_->libraryReplaced();
    listener_->colorSelectionCleared();
    if (result.backupAttempted) {
        installBackups(std::move(result.backups));
    }
    for (const auto& problem : result.problems) {
        report(problem);
    }
    if (librarySaveWaiting_) {
        librarySaveWaiting_ = false;
        saveData();
    }
    if (historySaveWaiting_) {
        historySaveWaiting_ = false;
        saveHistory();
    }
    // The queue is moved to a local first, so work that touches waitingForLoad_ cannot change the
    // vector being iterated.
    auto waiting = std::move(waitingForLoad_);
    waitingForLoad_.clear();
    for (auto& work : waiting) {
        work();
    }
}

// isLoaded is true once palettes_ is non-null, so this also covers a store whose library was
// replaced.
void LibraryStore::whenLoaded(std::function<void()> work) {
    if (isLoaded()) {
        work();
    } else {
        waitingForLoad_.push_back(std::move(work));
    }
}

void LibraryStore::setLibraryCopyWriter(
    std::function<void(const std::vector<std::uint8_t>&)> writer) {
    copyWriter_ = std::move(writer);
}

// fs::path equality is lexical, so a differently spelled path to the same file is not matched.
// Each refusal is logged again.
bool LibraryStore::isProtected(const fs::path& path) const {
    for (const auto& p : protectedFiles_) {
        if (p == path) {
            platform_.log.line("ERROR: not saving over the unreadable file " + path.string());
            return true;
        }
    }
    return false;
}

// Returns true only when the file was written. A protected path is marked unsaved without
// saveFailed, so the user gets no failure message for it.
bool LibraryStore::writeLibraryTo(const fs::path& path) {
    if (isProtected(path)) {
        libraryUnsaved_ = true; // told at the start; Quit asks about it
        return false;
    }
    // The bytes are held whole only when the picker's copy needs them; otherwise they go to the
    // file as they are made.
    const bool copyWanted = copyWriter_ && platform_.settings.boolValue(settings::kPickerEnabled);
    std::vector<std::uint8_t> bytes;
    bool written = false;
    try {
        // The bytes are encoded before the lock is taken, so an encoding failure reaches the catch
        // without locking.
        if (copyWanted) {
            bytes = encodeSingleKeyArchive(keys::kPalettes, palettes_);
        }
        // The lock lives for the whole if-else chain and is released after the write.
        if (const LibraryFileLock lock(path, lockWait_); !lock.locked()) {
            // Another program is changing the file, or the lock cannot be made there: a failed
            // save like any other (the next save writes the whole library again).
            saveFailed(path, lock.problem(), true);
        } else if (const auto result =
                       copyWanted ? writeFileAtomically(path, bytes)
                                  : writeSingleKeyArchiveFile(path, keys::kPalettes, palettes_);
                   result) {
            written = true;
            saveSucceeded(path);
        } else {
            saveFailed(path, result.problem().detail, true);
        }
    } catch (const KeyedArchiveError& e) {
        // An encoding error counts as a failed save and returns before copyWriter_, so no copy is
        // written.
        saveFailed(path, e.what(), true);
        return false;
    }
    // Runs whenever encoding succeeded, whether or not the file write or the lock succeeded.
    if (copyWanted) {
        copyWriter_(bytes);
    }
    return written;
}

// palettes_ is null only before install, which then clears the flag and calls this again.
void LibraryStore::saveData() {
    if (!palettes_) {
        librarySaveWaiting_ = true; // an empty library must not replace the stored one
        return;
    }
    // A file set aside as unreadable has left dataPath; one that could not be set aside is
    // still there and must not be replaced.
    writeLibraryTo(dataPath_);
}

void LibraryStore::replacePalettes(ListRef palettes) {
    // A null list becomes an empty one, so isLoaded stays true.
    palettes_ = palettes ? std::move(palettes) : makeList();
    listener_->libraryReplaced();
}

void LibraryStore::appendPalette(RecordRef palette) {
    // Ignored before the load and for a null palette. The listener gets the index of the new last
    // palette.
    if (!palettes_ || !palette) {
        return;
    }
    palettes_->items().emplace_back(std::move(palette));
    listener_->paletteAppended(palettes_->size() - 1);
}

void LibraryStore::report(const platform::Problem& problem) {
    platform_.problems.report(problem);
}

// Unlike the load, the problems are reported and logged at once, and a path that could not be set
// aside goes straight into protectedFiles_.
ListRef LibraryStore::readLibraryOrSetAside(const fs::path& path) {
    std::vector<platform::Problem> problems;
    std::vector<std::string> logLines;
    ListRef list =
        readOrSetAside(path, keys::kPalettes, false, now(), problems, logLines, protectedFiles_);
    for (const auto& line : logLines) {
        platform_.log.line(line);
    }
    for (const auto& problem : problems) {
        report(problem);
    }
    return list;
}

} // namespace tw::library
