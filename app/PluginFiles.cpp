// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluginFiles.h"

namespace tw::app {

namespace fs = std::filesystem;

void removeIfPresent(const fs::path& path) {
    std::error_code ec;
    // remove_all on a missing path removes nothing and is not an error; any real error is dropped
    // with ec.
    fs::remove_all(path, ec);
}

platform::Expected<void> copyFolder(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        return platform::Problem{
            platform::ProblemKind::pluginBundleMissing, {}, source.string(), {}};
    }
    // ec is reused by the copy, so only the copy's outcome decides the result.
    fs::create_directories(target.parent_path(), ec);
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        return platform::Problem{
            platform::ProblemKind::pluginCopyFailed, ec.message(), target.string(), {}};
    }
    return {};
}

} // namespace tw::app
