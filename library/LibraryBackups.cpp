// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of the library, restoring one, and the migration from the sandboxed edition.

#include "ArchiveFiles.h"
#include "BackupNaming.h"
#include "KeyedArchiveError.h"
#include "LibraryStore.h"
#include "RecordKeys.h"

namespace tw::library {

namespace fs = std::filesystem;

void LibraryStore::createBackup() {
    if (!palettes_) {
        return;
    }
    std::optional<std::vector<BackupEntry>> entries;
    try {
        entries = writeBackupAndRotate(paths_.backupFolder(), backupNameFor(now()),
                                       encodeSingleKeyArchive(keys::kPalettes, palettes_));
    } catch (const KeyedArchiveError& e) {
        platform_.log.line(std::string("ERROR: ") + e.what());
    }
    installBackups(std::move(entries));
}

void LibraryStore::installBackups(std::optional<std::vector<BackupEntry>> entries) {
    if (!entries) {
        showError("Could not create backup.");
        return; // the restore list stays as it was
    }
    backups_ = std::move(*entries);
    listener_->backupsChanged();
}

void LibraryStore::selectBackup(const BackupEntry& backup) {
    std::error_code ec;
    if (!fs::exists(backup.path, ec)) {
        showError("Backup is not available.");
        return;
    }
    const std::size_t answer = platform_.alerts.runAlert(
        {"Restore Palettes",
         "You are about to replace all your current palettes with those from your selected "
         "backup. Do you really want to do that?",
         {"Restore", "Cancel"}});
    if (answer != 0) {
        return;
    }
    ListRef list;
    try {
        list = readListFromArchiveFile(backup.path, keys::kPalettes);
    } catch (const ArchiveFileError& e) {
        platform_.log.line(std::string("ERROR: ") + e.what());
        showError("Backup is not available.");
        return;
    }
    whenLoaded([this, list] {
        replacePalettes(list);
        saveData();
    });
}

void LibraryStore::migrateFromSandboxEdition() {
    const std::size_t answer = platform_.alerts.runAlert(
        {"Warning!",
         "Migrating the library from the App Store version will replace all current palettes. "
         "Do you really want to do that?",
         {"Migrate…", "Cancel"}});
    if (answer != 0) {
        return;
    }
    ListRef list;
    try {
        list = readListFromArchiveFile(paths_.sandboxEditionLibraryFile(), keys::kPalettes);
    } catch (const ArchiveFileError& e) {
        platform_.log.line(std::string("ERROR: ") + e.what()); // the library stays as it is
        return;
    }
    whenLoaded([this, list] {
        replacePalettes(list);
        saveData();
    });
}

} // namespace tw::library
