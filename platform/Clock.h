// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::platform {

// The current moment as seconds since 2001-01-01 00:00:00 UTC. Callable from any thread.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

} // namespace tw::platform
