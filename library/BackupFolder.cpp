// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupFolder.h"

#include "ArchiveFiles.h"
#include "BackupNaming.h"

namespace tw::library {

namespace fs = std::filesystem;

std::optional<std::vector<BackupEntry>>
writeBackupAndRotate(const fs::path& folder, const std::string& name,
                     const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(folder, ec); // failures show in the write below
    // A name that is empty or holds a slash would not name one file directly inside the folder, so
    // it is refused like a failed write, and nothing is listed or deleted.
    if (name.empty() || name.find('/') != std::string::npos ||
        !writeFileAtomically(folder / name, bytes)) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    // A listing error ends the loop early and keeps the names read so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // At most one file is removed per call: ten names listed come back as nine entries, and twelve
    // come back as eleven.
    if (names.size() >= kBackupRotationCount) {
        fs::remove(folder / names.front(), ec); // a failure to delete is ignored
        names.erase(names.begin());
    }
    std::vector<BackupEntry> entries;
    entries.reserve(names.size());
    for (const auto& n : names) {
        entries.push_back({backupTitleOf(n), folder / n});
    }
    return entries;
}

} // namespace tw::library
