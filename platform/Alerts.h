// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tw::platform {

// A modal alert: a title, a message and one or more buttons. The first button is the default
// and the only one that carries out the action.
struct AlertRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

class Alerts {
public:
    virtual ~Alerts() = default;
    // Shows the alert and returns the index of the button the user chose.
    virtual std::size_t runAlert(const AlertRequest& request) = 0;
};

} // namespace tw::platform
