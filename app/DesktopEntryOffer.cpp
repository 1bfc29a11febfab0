// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopEntryOffer.h"

#include "AutostartEntry.h"
#include "WordedAlert.h"
#include "library/ArchiveFiles.h"

#include <fstream>
#include <sstream>

namespace tw::app {

namespace fs = std::filesystem;

// The user folder and icon folder sit under the given data home, and the system folders are a
// fixed pair searched in this order; for a data home of "/home/u/.local/share" the user folder is
// "/home/u/.local/share/applications".
DesktopEntryFolders desktopEntryFoldersFor(const fs::path& dataHome) {
    return {dataHome / "applications",
            {"/usr/local/share/applications", "/usr/share/applications"},
            dataHome / "icons" / "hicolor" / "128x128" / "apps"};
}

bool hasDesktopEntryFor(const DesktopEntryFolders& folders, const fs::path& program) {
    // A line counts when it starts with "Exec=" and the value the offer itself writes, so a line
    // that continues after that value, such as with a field code, still matches, while any other
    // spelling of the path does not.
    const std::string exec = "Exec=" + desktopEntryExecValue(program);
    // The user folder is searched before the system folders, but the answer does not depend on
    // that order.
    std::vector<fs::path> all{folders.user};
    all.insert(all.end(), folders.system.begin(), folders.system.end());
    for (const auto& folder : all) {
        std::error_code ec;
        // A folder that is missing or unreadable sets the error, which ends the loop for that
        // folder only; an error while stepping ends it the same way, without failing the search.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".desktop") {
                continue;
            }
            std::ifstream in(it->path());
            std::string line;
            while (std::getline(in, line)) {
                // A prefix test: rfind from position 0 can only find the text at the line's start.
                if (line.rfind(exec, 0) == 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

namespace {

// What the offer writes (and nothing else names its entry so).
constexpr const char* kBuildTreeEntryName = "tintwell.desktop";
// The line the offer appends to every entry it writes, which removeBuildTreeEntryWhenInstalled
// looks for.
constexpr const char* kBuildTreeMark = "X-Tintwell-BuildTree=true";

// The whole file as one string; a file that cannot be opened gives empty text.
std::string textOf(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Only an exact file name is checked in each folder; an error while checking counts as no file.
bool hasInstalledEntry(const DesktopEntryFolders& folders) {
    std::vector<fs::path> all{folders.user};
    all.insert(all.end(), folders.system.begin(), folders.system.end());
    for (const auto& folder : all) {
        std::error_code ec;
        if (fs::is_regular_file(folder / kInstalledEntryName, ec)) {
            return true;
        }
    }
    return false;
}

bool removeBuildTreeEntryWhenInstalled(const DesktopEntryFolders& folders) {
    const fs::path entry = folders.user / kBuildTreeEntryName;
    std::error_code ec;
    // Both must hold: the build-tree entry is a regular file in the user folder, and the installed
    // entry exists somewhere.
    if (!fs::is_regular_file(entry, ec) || !hasInstalledEntry(folders)) {
        return false;
    }
    // Ours: marked, or (written before the mark) named and iconed as the offer writes them.
    const std::string text = textOf(entry);
    // The older form needs both lines, each with a newline on either side, which the written entry
    // has because neither is its first or last line.
    const bool ours = text.find(kBuildTreeMark) != std::string::npos ||
                      (text.find("\nName=Tintwell\n") != std::string::npos &&
                       text.find("\nIcon=tintwell\n") != std::string::npos);
    if (!ours) {
        return false;
    }
    // Errors from either removal are ignored, and the result stays true once the entry was judged
    // ours.
    fs::remove(entry, ec);
    fs::remove(folders.userIcons / "tintwell.png", ec);
    return true;
}

bool desktopEntryOfferDue(platform::Platform& core, const DesktopEntryFolders& folders,
                          const fs::path& program) {
    // The setting is checked first, so after the user was asked once no folder is scanned.
    return !core.settings.boolValue(kDesktopEntryOfferDone) &&
           !hasDesktopEntryFor(folders, program) && !hasInstalledEntry(folders);
}

bool offerDesktopEntry(platform::Platform& core, const DesktopEntryFolders& folders,
                       const fs::path& program, const std::vector<std::uint8_t>& iconPng) {
    const platform::SourceTextCatalog sourceTexts;
    return offerDesktopEntry(core, sourceTexts, folders, program, iconPng);
}

bool offerDesktopEntry(platform::Platform& core, const platform::TextCatalog& texts,
                       const DesktopEntryFolders& folders, const fs::path& program,
                       const std::vector<std::uint8_t>& iconPng) {
    if (!desktopEntryOfferDue(core, folders, program)) {
        return false;
    }
    // runAlert answers with the index of the chosen button: 0 for "Add", 1 for "Not Now".
    const auto answer = core.alerts.runAlert(wordedAlert(
        texts, "Add Tintwell To Your Applications?",
        "Tintwell is not in your desktop's list of applications yet. Do you want to add it, so "
        "that you can start it from there?",
        {"Add", "Not Now"}));
    // Stored before the answer is looked at, so "Not Now" also keeps the offer from coming again;
    // synchronize writes the setting at once.
    core.settings.setBool(kDesktopEntryOfferDone, true);
    core.settings.synchronize();
    if (answer != 0) {
        return true;
    }
    std::error_code ec;
    // Errors are ignored here; a folder that could not be made shows up as a failed write below.
    fs::create_directories(folders.user, ec);
    fs::create_directories(folders.userIcons, ec);
    std::ostringstream entry;
    // The Exec line uses desktopEntryExecValue just as hasDesktopEntryFor does, so at the next
    // start this entry is found and the offer is no longer due.
    entry << "[Desktop Entry]\nType=Application\nName=Tintwell\n"
          << "Comment=Colors for screen designers and developers\n"
          << "Exec=" << desktopEntryExecValue(program) << "\nIcon=tintwell\nTerminal=false\n"
          << "Categories=Graphics;Development;\n"
          << kBuildTreeMark << "\n";
    const std::string text = entry.str();
    const bool wroteEntry =
        library::writeFileAtomically(folders.user / kBuildTreeEntryName,
                                     std::vector<std::uint8_t>(text.begin(), text.end()))
            .hasValue();
    // An empty icon counts as written, and then no icon file is made.
    const bool wroteIcon =
        iconPng.empty() ||
        library::writeFileAtomically(folders.userIcons / "tintwell.png", iconPng).hasValue();
    // A failed write is only logged; the result is still true because the user was asked.
    if (!wroteEntry || !wroteIcon) {
        core.log.line("ERROR: could not add the desktop entry");
    }
    return true;
}

} // namespace tw::app
