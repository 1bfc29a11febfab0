// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluginFiles.h"

namespace tw::app {

namespace fs = std::filesystem;

void removeIfPresent(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

bool copyFolder(const fs::path& source, const fs::path& target, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        error = "The plug-in bundle \"" + source.string() + "\" does not exist.";
        return false;
    }
    fs::create_directories(target.parent_path(), ec);
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        error = "Could not copy \"" + source.string() + "\" to \"" + target.string() +
                "\": " + ec.message();
        return false;
    }
    return true;
}

} // namespace tw::app
