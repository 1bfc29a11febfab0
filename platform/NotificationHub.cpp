// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationHub.h"

#include <vector>

namespace tw::platform {

NotificationHub::Token NotificationHub::addObserver(std::string name,
                                                    std::function<void()> handler) {
    // Tokens start at 1 and only grow, so the map's order is the order observers were added, which
    // post relies on.
    const Token token = next_++;
    observers_.emplace(token, Observer{std::move(name), std::move(handler)});
    return token;
}

void NotificationHub::removeObserver(Token token) {
    observers_.erase(token);
}

void NotificationHub::post(std::string_view name) {
    // Observers may add or remove observers while being called: call a snapshot.
    std::vector<std::function<void()>> handlers;
    for (const auto& [token, observer] : observers_) {
        if (observer.name == name) {
            // Copies of the handlers: one removed during the calls still runs this time, and one
            // added does not.
            handlers.push_back(observer.handler);
        }
    }
    for (const auto& handler : handlers) {
        handler();
    }
}

} // namespace tw::platform
