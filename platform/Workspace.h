// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tw::platform {

// The desktop: web pages in the default browser, other applications.
class Workspace {
public:
    virtual ~Workspace() = default;
    virtual void openAddress(std::string_view address) = 0;
    // Starts (or brings forward) the application with the identifier, without waiting.
    virtual void launchApplication(std::string_view identifier) = 0;
};

} // namespace tw::platform
