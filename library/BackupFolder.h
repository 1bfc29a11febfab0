// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw::library {

// One backup of the restore list.
struct BackupEntry {
    std::string title;
    std::filesystem::path path;
    bool operator==(const BackupEntry&) const = default;
};

// A folder holding this many names or more loses one file per backup.
inline constexpr std::size_t kBackupRotationCount = 10;

// Writes a backup into the folder (creating the folder when missing, replacing a file of the
// same name), then lists the folder in the order the file system returns; when the listing
// holds ten names or more, the first listed file is deleted and dropped from the list. Returns
// the listed backups, or none when the backup could not be written.
std::optional<std::vector<BackupEntry>>
writeBackupAndRotate(const std::filesystem::path& folder, const std::string& name,
                     const std::vector<std::uint8_t>& bytes);

} // namespace tw::library
