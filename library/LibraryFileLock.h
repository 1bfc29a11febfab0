// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace tw::library {

// How long a writer waits for another one to finish with a library file before it gives up.
inline constexpr std::chrono::milliseconds kLibraryLockWait{5000};

// An advisory lock held while a library file is read, changed and written back, so that two
// writers (the application, tintwell-cli runs) never interleave and lose each other's work.
// The lock is flock(2) on ".<name>.lock" beside the file (beside its target when the file is a
// symbolic link); the lock file itself stays, as removing it would race with other writers.
class LibraryFileLock {
public:
    enum class Status { locked, busy, unavailable };

    // Waits up to wait for the lock on the file.
    explicit LibraryFileLock(const std::filesystem::path& libraryFile,
                             std::chrono::milliseconds wait = kLibraryLockWait);
    ~LibraryFileLock();
    LibraryFileLock(const LibraryFileLock&) = delete;
    LibraryFileLock& operator=(const LibraryFileLock&) = delete;

    Status status() const { return status_; }
    bool locked() const { return status_ == Status::locked; }
    // Why the lock is not held, for messages ("... is being changed by another program").
    std::string problem() const;
    const std::filesystem::path& lockFile() const { return lockFile_; }

    // The lock file of a library file.
    static std::filesystem::path lockFileOf(const std::filesystem::path& libraryFile);

private:
    std::filesystem::path lockFile_;
    int fd_ = -1;
    int error_ = 0;
    Status status_ = Status::unavailable;
};

} // namespace tw::library
