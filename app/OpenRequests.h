// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tw::app {

// Files handed to the application from outside (the command line, a later start of the
// program, the file manager). The same unchanged file asked for again within a few seconds —
// a double click that started the program twice, a file named twice — is opened once.
class OpenRequests {
public:
    static constexpr double kRepeatWindowSeconds = 10.0;

    explicit OpenRequests(const platform::Clock& clock) : clock_(clock) {}

    // The paths of the request that are to be opened now, in their order.
    std::vector<std::string> filter(const std::vector<std::string>& paths);

private:
    struct Seen {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        double at = 0;
    };
    const platform::Clock& clock_;
    std::map<std::filesystem::path, Seen> seen_;
};

} // namespace tw::app
