// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoragePaths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace tw::library {

std::filesystem::path StoragePaths::sandboxEditionLibraryFile() const {
    return homeFolder / ".var" / "app" / kSandboxEditionAppId / "data" / "Tintwell" /
           kLibraryFileName;
}

namespace {

std::filesystem::path homeFolderOfUser() {
    // $HOME, as the settings and every other XDG path of the session follow it, so that the
    // library, the history and the settings share one home; the account database only when
    // HOME is unset.
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    return "/";
}

} // namespace

StoragePaths storagePathsFromEnvironment() {
    StoragePaths paths;
    paths.homeFolder = homeFolderOfUser();
    if (const char* override = std::getenv("TINTWELL_DATA_HOME"); override && *override) {
        paths.dataHome = override;
        if (const char* home = std::getenv("TINTWELL_HOME"); home && *home) {
            paths.homeFolder = home;
        }
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
        paths.dataHome = xdg;
    } else {
        paths.dataHome = paths.homeFolder / ".local" / "share";
    }
    return paths;
}

} // namespace tw::library
