// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw::platform {

struct OpenPanelRequest {
    std::string title;
    std::vector<std::string> allowedExtensions; // empty: any file
    bool chooseFolders = false;                 // folders instead of files
    bool canCreateFolders = false;
    bool offerAllFiles = false; // also a choice showing every file (the kind is read from it)
};

struct SavePanelRequest {
    std::string title;
    std::vector<std::string> allowedExtensions;
    std::string defaultName;
    // When given: one name per allowed extension ("GIMP Palette", ...), each offered as its own
    // file type; the chosen path keeps any allowed extension it has.
    std::vector<std::string> fileTypeNames = {};
};

// Free-standing open and save panels. The completion receives the chosen path, or nothing when
// the user cancelled; it runs after the panel has been hidden.
class Panels {
public:
    using Completion = std::function<void(std::optional<std::string> path)>;

    virtual ~Panels() = default;
    virtual void runOpenPanel(const OpenPanelRequest& request, Completion completion) = 0;
    virtual void runSavePanel(const SavePanelRequest& request, Completion completion) = 0;
};

} // namespace tw::platform
