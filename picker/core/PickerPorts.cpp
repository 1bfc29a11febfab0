// SPDX-License-Identifier: GPL-3.0-or-later
#include "PickerPorts.h"

#include "library/ArchiveFiles.h"
#include "library/StoragePaths.h"

namespace tw::picker {

bool LocalFileAttributes::exists(const std::filesystem::path& path) const {
    std::error_code ec;
    // The error_code overload reports an unreadable path as absent instead of throwing.
    return std::filesystem::exists(path, ec);
}

std::optional<double>
LocalFileAttributes::modificationDate(const std::filesystem::path& path) const {
    return library::modificationTimeOf(path);
}

PickerPaths pickerPathsFor(const std::filesystem::path& dataHome) {
    // StoragePaths is reused so the support folder is the library's own database folder under this
    // data home. The library copy sits in the picker bundle's Resources.
    library::StoragePaths storage;
    storage.dataHome = dataHome;
    return {storage.databaseFolder(), dataHome / "ColorPickers" /
                                          "TintwellApplicationPicker.colorPicker" / "Contents" /
                                          "Resources" / library::kLibraryFileName};
}

} // namespace tw::picker
