// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopEntryOffer.h"

#include "AutostartEntry.h"
#include "library/ArchiveFiles.h"

#include <fstream>
#include <sstream>

namespace tw::app {

namespace fs = std::filesystem;

DesktopEntryFolders desktopEntryFoldersFor(const fs::path& dataHome) {
    return {dataHome / "applications",
            {"/usr/local/share/applications", "/usr/share/applications"},
            dataHome / "icons" / "hicolor" / "128x128" / "apps"};
}

bool hasDesktopEntryFor(const DesktopEntryFolders& folders, const fs::path& program) {
    const std::string exec = "Exec=" + desktopEntryExecValue(program);
    std::vector<fs::path> all{folders.user};
    all.insert(all.end(), folders.system.begin(), folders.system.end());
    for (const auto& folder : all) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".desktop") {
                continue;
            }
            std::ifstream in(it->path());
            std::string line;
            while (std::getline(in, line)) {
                if (line.rfind(exec, 0) == 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool desktopEntryOfferDue(platform::Platform& core, const DesktopEntryFolders& folders,
                          const fs::path& program) {
    return !core.settings.boolValue(kDesktopEntryOfferDone) &&
           !hasDesktopEntryFor(folders, program);
}

bool offerDesktopEntry(platform::Platform& core, const DesktopEntryFolders& folders,
                       const fs::path& program, const std::vector<std::uint8_t>& iconPng) {
    if (!desktopEntryOfferDue(core, folders, program)) {
        return false;
    }
    const auto answer = core.alerts.runAlert(
        {"Add Tintwell To Your Applications?",
         "Tintwell is not in your desktop's list of applications yet. Do you want to add it, so "
         "that you can start it from there?",
         {"Add", "Not Now"}});
    core.settings.setBool(kDesktopEntryOfferDone, true);
    core.settings.synchronize();
    if (answer != 0) {
        return true;
    }
    std::error_code ec;
    fs::create_directories(folders.user, ec);
    fs::create_directories(folders.userIcons, ec);
    std::ostringstream entry;
    entry << "[Desktop Entry]\nType=Application\nName=Tintwell\n"
          << "Comment=Colors for screen designers and developers\n"
          << "Exec=" << desktopEntryExecValue(program) << "\nIcon=tintwell\nTerminal=false\n"
          << "Categories=Graphics;Development;\n";
    const std::string text = entry.str();
    const bool wroteEntry =
        library::writeFileAtomically(folders.user / "tintwell.desktop",
                                     std::vector<std::uint8_t>(text.begin(), text.end()))
            .hasValue();
    const bool wroteIcon =
        iconPng.empty() ||
        library::writeFileAtomically(folders.userIcons / "tintwell.png", iconPng).hasValue();
    if (!wroteEntry || !wroteIcon) {
        core.log.line("ERROR: could not add the desktop entry");
    }
    return true;
}

} // namespace tw::app
