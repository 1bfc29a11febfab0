// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of the library, restoring one, and the migration from the sandboxed edition.

#include "ArchiveFiles.h"
#include "BackupNaming.h"
#include "KeyedArchiveError.h"
#include "LibraryStore.h"
#include "RecordKeys.h"

namespace tw::library {

namespace fs = std::filesystem;

// Returns at once when no palette list is installed. Otherwise it writes the palettes as a
// single-key archive into the backup folder, under a name built from the current time, and then
// rotates the older backups.
void LibraryStore::createBackup() {
    if (!palettes_) {
        return;
    }
    // Stays empty when encoding throws. It is also empty when writeBackupAndRotate gives none.
    // Either way, installBackups then reports backupFailed instead of touching the list.
    std::optional<std::vector<BackupEntry>> entries;
    try {
        entries = writeBackupAndRotate(paths_.backupFolder(), backupNameFor(now()),
                                       encodeSingleKeyArchive(keys::kPalettes, palettes_));
    } catch (const KeyedArchiveError& e) {
        platform_.log.line(std::string("ERROR: ") + e.what());
    }
    installBackups(std::move(entries));
}

// Only a successful result replaces the restore list and tells the listener. On failure the old
// entries are kept.
void LibraryStore::installBackups(std::optional<std::vector<BackupEntry>> entries) {
    if (!entries) {
        report({platform::ProblemKind::backupFailed, {}, {}});
        return; // the restore list stays as it was
    }
    backups_ = std::move(*entries);
    listener_->backupsChanged();
}

// The existence check comes before the question, so a vanished backup is reported without asking.
// Only answer 0 goes on to read the file. The replacement is deferred through whenLoaded, so it
// cannot be overwritten by the start-up load.
void LibraryStore::selectBackup(const BackupEntry& backup) {
    std::error_code ec;
    if (!fs::exists(backup.path, ec)) {
        report({platform::ProblemKind::backupUnavailable, {}, backup.path.string()});
        return;
    }
    if (platform_.prompts.ask(platform::Question::restoreBackup) != 0) {
        return;
    }
    auto read = readListFromArchiveFile(backup.path, keys::kPalettes);
    if (!read) {
        platform_.log.line("ERROR: " + logTextOf(read.problem()));
        report({platform::ProblemKind::backupUnavailable, {}, backup.path.string()});
        return;
    }
    // The list is moved into the callback so that it outlives this call until the load has
    // finished.
    whenLoaded([this, list = std::move(*read)] {
        replacePalettes(list);
        saveData();
    });
}

// Unlike selectBackup, a failed read here is only logged and is not reported to the user.
void LibraryStore::migrateFromSandboxEdition() {
    if (platform_.prompts.ask(platform::Question::migrateSandboxLibrary) != 0) {
        return;
    }
    auto read = readListFromArchiveFile(paths_.sandboxEditionLibraryFile(), keys::kPalettes);
    if (!read) {
        // The library stays as it is.
        platform_.log.line("ERROR: " + logTextOf(read.problem()));
        return;
    }
    whenLoaded([this, list = std::move(*read)] {
        replacePalettes(list);
        saveData();
    });
}

} // namespace tw::library
