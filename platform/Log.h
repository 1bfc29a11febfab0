// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tw::platform {

// Diagnostics the user does not see: plain lines for the system log.
class Log {
public:
    virtual ~Log() = default;
    virtual void line(std::string_view text) = 0;
};

} // namespace tw::platform
