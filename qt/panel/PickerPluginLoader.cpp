// SPDX-License-Identifier: GPL-3.0-or-later
#include "PickerPluginLoader.h"

#include "library/StoragePaths.h"
#include "qt/support/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPluginLoader>
#include <algorithm>
#include <set>

namespace tw::qt {

namespace fs = std::filesystem;

// The user folder is always listed first, whether it exists or not. The folder beside the program
// follows only if it exists, then the configured folder if it is not already listed. Earlier
// folders hide bundles of the same name in later ones.
std::vector<fs::path> defaultPickerFolders() {
    std::vector<fs::path> folders{library::storagePathsFromEnvironment().dataHome / "ColorPickers"};
    // Installed: <prefix>/share/tintwell/ColorPickers, found from the program's own folder so
    // that a moved installation still finds it.
    const fs::path beside = fs::path(ss(QCoreApplication::applicationDirPath())) / ".." / "share" /
                            "tintwell" / "ColorPickers";
    // The error_code overloads report failures instead of throwing; the code is not checked
    // afterward.
    std::error_code ec;
    if (fs::is_directory(beside, ec)) {
        // weakly_canonical resolves the "..", so the same folder written plainly compares equal in
        // the check below.
        folders.push_back(fs::weakly_canonical(beside, ec));
    }
#ifdef TINTWELL_INSTALLED_PICKER_FOLDER
    const fs::path installed(TINTWELL_INSTALLED_PICKER_FOLDER);
    // The configured folder is skipped when that exact path is already listed, so no folder is
    // scanned twice.
    if (std::find(folders.begin(), folders.end(), installed) == folders.end()) {
        folders.push_back(installed);
    }
#endif
    return folders;
}

namespace {

// A missing or unreadable folder gives an empty list, and iteration stops at the first error.
// Sorting makes the load order the same on every run.
std::vector<fs::path> sortedBundles(const fs::path& folder) {
    std::vector<fs::path> bundles;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Only directories count; a plain file with the .colorPicker extension is skipped.
        if (it->path().extension() == ".colorPicker" && it->is_directory(ec)) {
            bundles.push_back(it->path());
        }
    }
    std::sort(bundles.begin(), bundles.end());
    return bundles;
}

// The plug-in library inside the bundle; empty when there is none.
QString libraryOf(const fs::path& bundle) {
    // Entries come in name order, so the first library file by name is used.
    const QDir folder(qs((bundle / "Contents" / "Linux").string()));
    const auto names = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // isLibrary judges only the file name's suffix for this platform.
        if (QLibrary::isLibrary(name)) {
            return folder.filePath(name);
        }
    }
    return {};
}

} // namespace

std::vector<LoadedPickerPlugin> loadPickerPlugins(const std::vector<fs::path>& folders,
                                                  platform::Log& log) {
    std::vector<LoadedPickerPlugin> loaded;
    // Bundles are deduplicated by folder name. A name counts as seen even when its load fails, so
    // a broken user bundle still hides an installed one of the same name.
    std::set<std::string> seen;
    for (const auto& folder : folders) {
        for (const auto& bundle : sortedBundles(folder)) {
            if (!seen.insert(bundle.filename().string()).second) {
                continue;
            }
            const QString file = libraryOf(bundle);
            if (file.isEmpty()) {
                log.line("Color picker \"" + bundle.string() + "\" holds no plug-in library");
                continue;
            }
            QPluginLoader loader(file);
            // instance() loads the library and creates its root object. The cast gives null when
            // that object does not implement ColorPickerPlugin.
            auto* plugin = qobject_cast<ColorPickerPlugin*>(loader.instance());
            if (!plugin) {
                const QString why =
                    loader.isLoaded() ? QStringLiteral("not a color picker") : loader.errorString();
                loader.unload();
                log.line("Color picker \"" + bundle.string() + "\" was not loaded: " + ss(why));
                continue;
            }
            // The display name is the bundle's stem, so "Hex.colorPicker" becomes "Hex". When the
            // loader is destroyed, QPluginLoader does not unload the library.
            loaded.push_back({qs(bundle.stem().string()), plugin});
        }
    }
    return loaded;
}

} // namespace tw::qt
