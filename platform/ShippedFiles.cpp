// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShippedFiles.h"

#include <algorithm>

namespace tw::platform {

namespace fs = std::filesystem;

namespace {

// Resolves symbolic links and "." or ".." segments with weakly_canonical, which tolerates a path
// whose tail does not exist; on any error it falls back to a purely lexical normalization so the
// paths can still be compared.
fs::path normalized(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : result;
}

bool isInside(const fs::path& path, const fs::path& folder) {
    // Without this check an empty folder would match every path, since mismatch on an empty range
    // returns its end at once.
    if (folder.empty()) {
        return false;
    }
    const fs::path p = normalized(path);
    const fs::path f = normalized(folder);
    // Compares element by element, so "/a/b" holds "/a/b/c" but not "/a/bc". A path equal to the
    // folder also counts as inside. With folder "/a/b/", the elements "/", "a", "b", "" meet "/",
    // "a", "b", "c" and stop at the empty element.
    auto [folderEnd, pathAt] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    // A trailing separator leaves an empty last element on the folder.
    return folderEnd == f.end() || (std::next(folderEnd) == f.end() && folderEnd->empty());
}

} // namespace

ShippedFileRules thisBuildsShippedFileRules() {
    return {TINTWELL_BUILD_TREE,
            {{"", TINTWELL_BUILD_TREE_SOURCE_DATA}, {"ColorPickers", TINTWELL_BUILD_TREE_PICKERS}},
            TINTWELL_INSTALLED_DATA};
}

ShippedFiles::ShippedFiles(const fs::path& executable, const ShippedFileRules& rules) {
    // The build-tree check comes first, so a program in the build folder never takes the installed
    // layout. Where neither applies, the layout stays Unknown with no folders, and find finds
    // nothing.
    if (isInside(executable, rules.buildTree)) {
        layout_ = ProgramLayout::BuildTree;
        folders_ = rules.buildTreeData;
        return;
    }
    // For example, "/usr/bin/tintwell" with "../share/tintwell" gives "/usr/share/tintwell".
    const fs::path installed = normalized(executable.parent_path() / rules.installedData);
    std::error_code ec;
    // The empty check keeps an empty installedData from making the executable's own folder the
    // data folder.
    if (!rules.installedData.empty() && fs::is_directory(installed, ec)) {
        layout_ = ProgramLayout::Installed;
        folders_ = {{"", installed}};
    }
}

std::optional<fs::path> ShippedFiles::find(const fs::path& relative) const {
    if (relative.empty() || relative.is_absolute()) {
        return std::nullopt;
    }
    for (const auto& [prefix, folder] : folders_) {
        // The part of the relative path below the folder's own relative folder.
        auto [prefixEnd, rest] =
            std::mismatch(prefix.begin(), prefix.end(), relative.begin(), relative.end());
        // Skips folders whose prefix is not fully matched, and also a path that names the prefix
        // itself, with nothing below it.
        if (prefixEnd != prefix.end() || rest == relative.end()) {
            continue;
        }
        fs::path candidate = folder;
        for (; rest != relative.end(); ++rest) {
            candidate /= *rest;
        }
        std::error_code ec;
        // The first existing candidate in folder order wins. A filesystem error counts as not
        // existing, and the next folder is tried.
        if (fs::exists(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace tw::platform
