// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tw::platform {

// Where a program of ours was started from.
enum class ProgramLayout {
    BuildTree, // a program of the build folder
    Installed, // <prefix>/bin with the data folder <prefix>/share/tintwell beside it
    Unknown,   // anywhere else: only what is built into the program is there
};

// The places of the files we ship beside the programs (templates, syntax definitions, the export
// page, the color-picker bundle), in one relative layout: "templates/Web.html",
// "ColorPickers/TintwellApplicationPicker.colorPicker".
struct ShippedFileRules {
    // A folder of the build tree that holds the files under one relative folder ("" for all).
    struct BuildTreeFolder {
        std::filesystem::path relative;
        std::filesystem::path folder;
    };
    std::filesystem::path buildTree;            // the build folder
    std::vector<BuildTreeFolder> buildTreeData; // searched in order from the build tree
    std::filesystem::path installedData;        // relative to the installed program's folder
};

// The rules of this build: in the build tree the sources' resources/ and, for ColorPickers/,
// the folder the plug-in bundle is built in; when installed ../share/tintwell (as the install
// prefix lays it out).
ShippedFileRules thisBuildsShippedFileRules();

class ShippedFiles {
public:
    explicit ShippedFiles(const std::filesystem::path& executable,
                          const ShippedFileRules& rules = thisBuildsShippedFileRules());

    ProgramLayout layout() const { return layout_; }

    // The existing file or folder at the relative path, from the program's own layout only: an
    // installed program never reads the build tree and a build-tree program never the
    // installed copy.
    std::optional<std::filesystem::path> find(const std::filesystem::path& relative) const;

private:
    ProgramLayout layout_ = ProgramLayout::Unknown;
    std::vector<ShippedFileRules::BuildTreeFolder> folders_;
};

} // namespace tw::platform
