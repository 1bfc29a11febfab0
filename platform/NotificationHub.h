// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tw::platform {

// Process-wide notifications by name, without object or payload ("SAVEDATANF"). Main thread
// only.
class NotificationHub {
public:
    using Token = std::uint64_t;

    Token addObserver(std::string name, std::function<void()> handler);
    void removeObserver(Token token);
    // Calls every observer of the name, in the order they were added.
    void post(std::string_view name);

private:
    struct Observer {
        std::string name;
        std::function<void()> handler;
    };
    std::map<Token, Observer> observers_;
    Token next_ = 1;
};

} // namespace tw::platform
