// SPDX-License-Identifier: GPL-3.0-or-later
// The database location and the 5-second change check of a synchronised folder.

#include "ArchiveFiles.h"
#include "LibraryStore.h"
#include "RecordKeys.h"
#include "SettingKeys.h"

namespace tw::library {

namespace fs = std::filesystem;

namespace {

// Both intervals are in seconds, as passed to the scheduler.
constexpr double kChangeCheckInterval = 5.0;
constexpr double kLocationChangeDelay = 0.3;

} // namespace

// Settings are synchronised first, and the reaction runs 0.3 seconds later. The weak pointer makes
// the delayed callback do nothing once the store is gone.
void LibraryStore::changeDatabaseLocation() {
    platform_.settings.synchronize();
    std::weak_ptr<LibraryStore*> self = self_;
    platform_.scheduler.runAfter(kLocationChangeDelay, [self] {
        if (const auto store = self.lock()) {
            (*store)->reactToChangeDelayed();
        }
    });
}

// With the iCloud setting on, the user picks a folder. Otherwise the database folder is created,
// ignoring errors, and the local file becomes the data path and is saved at once.
void LibraryStore::reactToChangeDelayed() {
    if (platform_.settings.boolValue(settings::kUseIcloud)) {
        selectDropboxPath();
        return;
    }
    std::error_code ec;
    fs::create_directories(paths_.databaseFolder(), ec);
    dataPath_ = paths_.localLibraryFile();
    saveData(); // a running timer goes on, now checking the local file
}

void LibraryStore::selectDropboxPath() {
    platform::OpenPanelRequest request;
    request.title = platform_.prompts.panelText(platform::PanelText::chooseDatabaseLocationTitle);
    request.chooseFolders = true;
    request.canCreateFolders = true;
    std::weak_ptr<LibraryStore*> self = self_;
    // A cancelled panel changes nothing. If a loaded store finds a library already in the chosen
    // folder, that file's contents replace the current palettes and are backed up. If it cannot be
    // read, the current library is saved over that path. The change check then restarts.
    platform_.panels.runOpenPanel(request, [self](std::optional<std::string> folder) {
        const auto store = self.lock();
        if (!store || !folder) {
            return;
        }
        LibraryStore& s = **store;
        s.platform_.settings.setText(settings::kDropboxPath, *folder);
        s.dataPath_ = fs::path(*folder) / kLibraryFileName;
        std::error_code ec;
        if (s.isLoaded() && fs::exists(s.dataPath_, ec)) {
            if (ListRef list = s.readLibraryOrSetAside(s.dataPath_)) {
                s.replacePalettes(list);
                s.loadDate_ = s.now();
                s.createBackup();
            }
        }
        s.saveData();
        s.startChangeCheckTimer();
    });
}

void LibraryStore::startChangeCheckTimer() {
    // An existing timer is stopped first, so only one check timer is ever running.
    if (timer_) {
        platform_.scheduler.stopTimer(*timer_);
    }
    std::weak_ptr<LibraryStore*> self = self_;
    timer_ = platform_.scheduler.startRepeatingTimer(kChangeCheckInterval, [self] {
        if (const auto store = self.lock()) {
            (*store)->checkForNewerData();
        }
    });
}

void LibraryStore::checkForNewerData() {
    std::error_code ec;
    // Until the start-up load has installed the library there is nothing to compare with.
    const auto modified =
        isLoaded() && fs::exists(dataPath_, ec) ? modificationTimeOf(dataPath_) : std::nullopt;
    // A check triggers when the file is newer than the last load or no load date exists. For
    // example, with a load at 10:00:00 and a file modified at 10:00:07, the file is read. Equal
    // contents only move the load date, so the same file is not examined again.
    if (modified && (!loadDate_ || *modified > *loadDate_)) {
        ListRef fileLibrary;
        if (auto read = readListFromArchiveFile(dataPath_, keys::kPalettes)) {
            fileLibrary = std::move(*read);
        } else {
            // Perhaps a synchronisation still in progress: look again at the next check.
            platform_.log.line("ERROR: " + logTextOf(read.problem()));
        }
        if (fileLibrary && deepEqual(*fileLibrary, *palettes_)) {
            loadDate_ = now();
        } else if (fileLibrary &&
                   platform_.settings.integerValue(settings::kICloudChangesTag) != 0) {
            loadNewerData();
        } else if (fileLibrary) {
            if (platform_.prompts.ask(platform::Question::loadNewerData) == 0) {
                loadNewerData();
            }
        }
    } else if (modified) {
        platform_.log.line("newer data not found");
    }
    // The repeating timer is restarted after each check, so the interval is measured from when
    // this check ended.
    startChangeCheckTimer(); // the next check comes 5 seconds after this one ended
}

// The file is read again rather than reusing the check's copy. A failure is only logged, and
// loadDate_ is left unchanged so the next check retries.
void LibraryStore::loadNewerData() {
    auto list = readListFromArchiveFile(dataPath_, keys::kPalettes);
    if (!list) {
        platform_.log.line("ERROR: " + logTextOf(list.problem()));
        return;
    }
    replacePalettes(std::move(*list));
    listener_->colorSelectionCleared();
    loadDate_ = now();
    createBackup();
}

void LibraryStore::iCloudInfo() {
    platform_.prompts.tell(platform::Notice::databaseLocation);
}

} // namespace tw::library
