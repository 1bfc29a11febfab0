// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryFileLock.h"

#include "ArchiveFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace tw::library {

namespace fs = std::filesystem;

// Resolves a symbolic link first, so every link to one file shares a lock. For example,
// "/d/lib.tintwell" gives "/d/.lib.tintwell.lock".
fs::path LibraryFileLock::lockFileOf(const fs::path& libraryFile) {
    const fs::path target = linkTargetOf(libraryFile);
    return target.parent_path() / ("." + target.filename().string() + ".lock");
}

// O_CREAT makes the lock file when it is missing. If opening fails, the status stays unavailable
// with errno kept for problem().
LibraryFileLock::LibraryFileLock(const fs::path& libraryFile, std::chrono::milliseconds wait)
    : lockFile_(lockFileOf(libraryFile)) {
    fd_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Polls a non-blocking flock every 20 ms until the deadline. With a wait of zero there is
    // exactly one attempt before busy. EINTR is retried, and any other error leaves the status
    // unavailable.
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            status_ = Status::locked;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = errno;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            status_ = Status::busy;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Closing the descriptor drops the flock; the lock file itself is left in place.
LibraryFileLock::~LibraryFileLock() {
    if (fd_ >= 0) {
        ::close(fd_); // releases the lock
    }
}

std::string LibraryFileLock::problem() const {
    switch (status_) {
    case Status::locked:
        return {};
    case Status::busy:
        return "another program is changing the file (" + lockFile_.filename().string() +
               " is locked)";
    case Status::unavailable:
        break;
    }
    // Reached only for unavailable, with error_ holding the errno from open or flock.
    return "the lock file " + lockFile_.string() + " cannot be used (" + std::strerror(error_) +
           ")";
}

} // namespace tw::library
