// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyedArchive.h"
#include "Value.h"
#include "platform/Expected.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw::library {

// Reads and decodes the keyed archive in the file. Its size is not limited as such: what the
// decoder may build is bounded by the file's size (decodeKeyedArchive). A file that cannot be
// read is a fileUnreadable problem, one that cannot be decoded a fileDamaged one; the detail
// says why.
platform::Expected<RecordRef> readArchiveFile(const std::filesystem::path& path);

// What makes the value under key of an archive's root unusable as a list of records (the
// library's palettes, the history's entries); none when it is such a list. The application and
// tintwell-cli's check judge files by this one rule.
std::optional<std::string> recordListProblem(const Value* value, const char* key);

// The list under key of an archive file's root; a fileDamaged problem when it holds no list of
// records there.
platform::Expected<ListRef> readListFromArchiveFile(const std::filesystem::path& path,
                                                    const char* key);

// "path: detail", for the log.
std::string logTextOf(const platform::Problem& problem);

// The archive of a one-key map: key → value.
std::vector<std::uint8_t> encodeSingleKeyArchive(const char* key, Value value);

// The file a path names, symbolic links followed (also a link whose target does not exist
// yet); the path itself when it is no link.
std::filesystem::path linkTargetOf(const std::filesystem::path& path);

// Why no file can be written at path, whatever is written: its symbolic links form a loop, a
// folder on the way is missing or no folder, the name is too long, or it names a folder or
// something else that is no regular file (a device, a pipe). None
// when it may be written (a failure may still come from the writing itself: a full disk).
std::optional<std::string> unusableFilePathProblem(const std::filesystem::path& path);

// Writes the bytes to a temporary file ".<name>.tmp-<number>" beside the target, flushes it to
// the disk and renames it over the target, so that a failed write leaves the previous file in
// place; the folder is flushed after the rename. A symbolic link is written through: its
// target is replaced, in the target's folder, and the link stays (links that form a loop are
// refused, ELOOP). The new file keeps the permissions (and the group, where it may) of the one
// it replaces; a new file follows the umask. A failure is a fileUnwritable problem with the
// system's reason ("Permission denied", "No space left on device").
platform::Expected<void> writeFileAtomically(const std::filesystem::path& path,
                                             const std::vector<std::uint8_t>& bytes);

// Writes the archive encodeSingleKeyArchive makes as writeFileAtomically does, handing its bytes
// to the file as they are made rather than holding them all. Raises KeyedArchiveError as the
// encoding does; the target is then left as it was.
// Items made while writing (encodeKeyedArchive) are made as their bytes are written.
platform::Expected<void>
writeSingleKeyArchiveFile(const std::filesystem::path& path, const char* key, Value value,
                          const std::vector<ItemsMadeWhileWriting>& madeWhileWriting = {});

// Temporary files of writeFileAtomically left behind by a save that was interrupted (the process
// killed): ".<name>.tmp-<digits>" for one of names (any name when names is empty), last written
// at least kStaleTemporaryFileAge seconds before now (seconds since 2001-01-01), are removed from
// the folder. Younger ones may belong to a save under way. Returns how many were removed.
inline constexpr double kStaleTemporaryFileAge = 10.0;
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                      const std::vector<std::string>& names, double now);
// The same for the temporary files of one file (through symbolic links: of their target).
std::size_t removeStaleTemporaryFilesOf(const std::filesystem::path& file, double now);

// Renames an unreadable file to "<name>.unreadable-<stamp>" beside itself (adding "-2", "-3"
// ... when that name is taken) and returns the new path; none when the rename failed.
std::optional<std::filesystem::path> setAsideUnreadableFile(const std::filesystem::path& path,
                                                            const std::string& stamp);

// Seconds since 2001-01-01 as "20261216-105806" (UTC), for set-aside names.
std::string fileStampOf(double secondsSinceReferenceDate);

// The modification time of a file in seconds since 2001-01-01; none when it cannot be read.
std::optional<double> modificationTimeOf(const std::filesystem::path& path);

} // namespace tw::library
