// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveFiles.h"

#include "KeyedArchive.h"
#include "KeyedArchiveError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tw::library {

namespace fs = std::filesystem;

namespace {

platform::Problem fileProblem(platform::ProblemKind kind, const fs::path& path,
                              std::string detail) {
    return {kind, std::move(detail), path.string()};
}

} // namespace

std::string logTextOf(const platform::Problem& problem) {
    return problem.path.empty() ? problem.detail : problem.path + ": " + problem.detail;
}

platform::Expected<RecordRef> readArchiveFile(const fs::path& path) {
    using platform::ProblemKind;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        return fileProblem(ProblemKind::fileUnreadable, path,
                           "the file cannot be read (" + ec.message() + ")");
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return fileProblem(ProblemKind::fileUnreadable, path,
                           "the file is too large to be read (" + std::to_string(size) + " bytes)");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return fileProblem(ProblemKind::fileUnreadable, path, "the file cannot be read");
    }
    try {
        return decodeKeyedArchive(bytes);
    } catch (const KeyedArchiveError& e) {
        return fileProblem(ProblemKind::fileDamaged, path, e.what());
    }
}

std::optional<std::string> recordListProblem(const Value* value, const char* key) {
    if (!value || !value->list()) {
        return std::string("the file holds no \"") + key + "\" list";
    }
    const auto& items = value->list()->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].record()) {
            return "item " + std::to_string(i + 1) + " of the \"" + key + "\" list is not a record";
        }
    }
    return std::nullopt;
}

platform::Expected<ListRef> readListFromArchiveFile(const fs::path& path, const char* key) {
    auto root = readArchiveFile(path);
    if (!root) {
        return root.problem();
    }
    const Value* value = (*root)->find(key);
    if (const auto problem = recordListProblem(value, key)) {
        return fileProblem(platform::ProblemKind::fileDamaged, path, *problem);
    }
    return value->list();
}

std::vector<std::uint8_t> encodeSingleKeyArchive(const char* key, Value value) {
    Record root;
    root.set(key, std::move(value));
    return encodeKeyedArchive(root);
}

namespace {

// Flushes a folder's entries, so that a rename in it survives a crash.
void syncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The name a temporary file of writeFileAtomically gives its target: ".<name>.tmp-<digits>".
std::optional<std::string> targetOfTemporaryName(const std::string& file) {
    const auto marker = file.rfind(".tmp-");
    if (file.size() < 2 || file[0] != '.' || marker == std::string::npos || marker < 2 ||
        marker + 5 == file.size()) {
        return std::nullopt;
    }
    for (std::size_t i = marker + 5; i < file.size(); ++i) {
        if (file[i] < '0' || file[i] > '9') {
            return std::nullopt;
        }
    }
    return file.substr(1, marker - 1);
}

} // namespace

std::size_t removeStaleTemporaryFiles(const fs::path& folder, const std::vector<std::string>& names,
                                      double now) {
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto target = targetOfTemporaryName(it->path().filename().string());
        if (!target ||
            (!names.empty() && std::find(names.begin(), names.end(), *target) == names.end())) {
            continue;
        }
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || fileError) {
            continue;
        }
        const auto written = modificationTimeOf(it->path());
        if (!written || now - *written < kStaleTemporaryFileAge) {
            continue;
        }
        if (fs::remove(it->path(), fileError)) {
            ++removed;
        }
    }
    return removed;
}

std::size_t removeStaleTemporaryFilesOf(const fs::path& file, double now) {
    const fs::path target = linkTargetOf(file);
    const fs::path folder = target.parent_path();
    return removeStaleTemporaryFiles(folder.empty() ? fs::path(".") : folder,
                                     {target.filename().string()}, now);
}

std::optional<std::string> unusableFilePathProblem(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            return "it is a folder";
        }
        // A device or pipe would be replaced by a file, not written to.
        if (!S_ISREG(status.st_mode)) {
            return "it is no regular file";
        }
        return std::nullopt;
    }
    switch (const int error = errno) {
    case ELOOP:
        return "its symbolic links form a loop";
    case ENAMETOOLONG:
        return "the name is too long";
    case ENOTDIR:
        return "a part of the path is not a folder";
    case EACCES:
        return "a folder on the way may not be entered (permission denied)";
    case ENOENT: {
        // A file made anew (or the missing target of a link): its folder must be there.
        const fs::path folder = linkTargetOf(path).parent_path();
        if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0 ||
            !S_ISDIR(status.st_mode)) {
            return "its folder does not exist";
        }
        return std::nullopt;
    }
    default:
        return "the path cannot be used (" + std::generic_category().message(error) + ")";
    }
}

fs::path linkTargetOf(const fs::path& path) {
    fs::path current = path;
    // As many links as the system follows itself before it reports a loop.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(current, ec)) {
            return current;
        }
        const fs::path target = fs::read_symlink(current, ec);
        if (ec) {
            return current;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current;
}

namespace {

// Writes what writeContents writes into a new temporary file beside the target (through
// symbolic links), then puts it in the target's place. writeContents returns 0 or the errno
// value of its failure.
platform::Expected<void> writeAtomically(const fs::path& link,
                                         const std::function<int(int fd)>& writeContents) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const fs::path path = linkTargetOf(link);
    const fs::path temporary =
        path.parent_path() / ("." + path.filename().string() + ".tmp-" + std::to_string(random()));
    const auto fail = [&link](int code) {
        return platform::Problem{platform::ProblemKind::fileUnwritable,
                                 std::generic_category().message(code), link.string()};
    };
    // Links that lead on past the system's limit form a loop: the last one stays as it is.
    if (struct stat linkStatus{};
        ::lstat(path.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode)) {
        return fail(ELOOP);
    }
    // The new file takes the place of the old one with its permissions (and group, where the
    // system lets us give it); a file made anew gets what the umask leaves of rw-rw-rw-.
    struct stat replaced {};
    const bool replacing = ::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return fail(errno);
    }
    if (replacing) {
        // A group that is not ours to give stays the folder's (and the set-group bit goes). A
        // file system without modes (FAT) refuses both: the file keeps what it was given.
        struct stat made {};
        const bool regrouped =
            ::fstat(fd, &made) == 0 && (made.st_gid == replaced.st_gid ||
                                        ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0);
        if (::fchmod(fd, replaced.st_mode & (regrouped ? 07777 : 0777)) != 0) {
            errno = 0;
        }
    }
    int problem = 0;
    try {
        problem = writeContents(fd);
    } catch (...) {
        ::close(fd);
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    if (problem == 0 && ::fsync(fd) != 0) {
        problem = errno;
    }
    if (::close(fd) != 0 && problem == 0) {
        problem = errno;
    }
    if (problem == 0 && std::rename(temporary.c_str(), path.c_str()) == 0) {
        syncFolder(path.parent_path());
        return {};
    }
    if (problem == 0) {
        problem = errno;
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return fail(problem);
}

// Writes all of the bytes; 0 or the errno value of the failure.
int writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n <= 0) {
            return n < 0 ? errno : ENOSPC;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// Bytes written to a file in pieces. Every few megabytes the disk is asked to start writing
// what came so far, so that the fsync at the end has little left to wait for.
class PiecewiseFileOutput {
public:
    explicit PiecewiseFileOutput(int fd) : fd_(fd) {}

    void write(const std::uint8_t* bytes, std::size_t size) {
        if (problem_ != 0) {
            return;
        }
        problem_ = writeAll(fd_, bytes, size);
        written_ += size;
#ifdef __linux__
        if (problem_ == 0 && written_ - handedToDisk_ >= kHandedToDiskEvery) {
            // Only a start: a failure shows again at the fsync.
            (void)::sync_file_range(fd_, static_cast<off_t>(handedToDisk_),
                                    static_cast<off_t>(written_ - handedToDisk_),
                                    SYNC_FILE_RANGE_WRITE);
            handedToDisk_ = written_;
        }
#endif
    }
    int problem() const {
        return problem_;
    }

private:
    static constexpr std::uint64_t kHandedToDiskEvery = 8u << 20;
    int fd_;
    int problem_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t handedToDisk_ = 0;
};

} // namespace

platform::Expected<void> writeFileAtomically(const fs::path& link,
                                             const std::vector<std::uint8_t>& bytes) {
    return writeAtomically(link,
                           [&bytes](int fd) { return writeAll(fd, bytes.data(), bytes.size()); });
}

platform::Expected<void>
writeSingleKeyArchiveFile(const fs::path& path, const char* key, Value value,
                          const std::vector<ItemsMadeWhileWriting>& madeWhileWriting) {
    Record root;
    root.set(key, std::move(value));
    return writeAtomically(path, [&root, &madeWhileWriting](int fd) {
        PiecewiseFileOutput output(fd);
        encodeKeyedArchive(
            root,
            [&output](const std::uint8_t* bytes, std::size_t size) { output.write(bytes, size); },
            madeWhileWriting);
        return output.problem();
    });
}

std::optional<fs::path> setAsideUnreadableFile(const fs::path& path, const std::string& stamp) {
    const std::string base = path.filename().string() + ".unreadable-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const fs::path target =
            path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(target, ec) || ec) {
            continue;
        }
        // link + unlink never replaces an existing file, unlike rename.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string fileStampOf(double secondsSinceReferenceDate) {
    const auto unixSeconds =
        static_cast<std::time_t>(secondsSinceReferenceDate + kReferenceDateUnixSeconds);
    std::tm utc{};
    gmtime_r(&unixSeconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::optional<double> modificationTimeOf(const fs::path& path) {
    std::error_code ec;
    const auto time = fs::last_write_time(path, ec);
    if (ec) {
        return std::nullopt;
    }
    const auto system = std::chrono::file_clock::to_sys(time);
    const double unix = std::chrono::duration<double>(system.time_since_epoch()).count();
    return unix - kReferenceDateUnixSeconds;
}

} // namespace tw::library
