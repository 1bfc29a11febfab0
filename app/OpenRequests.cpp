// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenRequests.h"

#include <set>

namespace tw::app {

std::vector<std::string> OpenRequests::filter(const std::vector<std::string>& paths) {
    // One time stamp serves the whole request, so every path in it is measured against the same
    // moment.
    const double now = clock_.now();
    std::vector<std::string> result;
    std::set<std::filesystem::path> inThisRequest;
    for (const std::string& path : paths) {
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
        // A path that cannot be made canonical goes on for the open to report; a path already met
        // in this request, however spelled, is dropped.
        if (error || !inThisRequest.insert(canonical).second) {
            if (error) {
                result.push_back(path); // the open reports what is wrong with it
            }
            continue;
        }
        Seen seen;
        seen.at = now;
        seen.size = std::filesystem::file_size(canonical, error);
        seen.modified = std::filesystem::last_write_time(canonical, error);
        if (error) {
            result.push_back(path);
            continue;
        }
        const auto earlier = seen_.find(canonical);
        // A repeat has the same size and modification time and comes less than
        // kRepeatWindowSeconds after the file was last passed on. Opened at 100 s, an unchanged
        // file asked for at 105 s is dropped and one asked for at 111 s is opened, since a drop
        // leaves the stored time as it was.
        const bool repeat = earlier != seen_.end() && earlier->second.size == seen.size &&
                            earlier->second.modified == seen.modified &&
                            now - earlier->second.at < kRepeatWindowSeconds;
        if (!repeat) {
            seen_[canonical] = seen;
            result.push_back(path);
        }
    }
    return result;
}

} // namespace tw::app
