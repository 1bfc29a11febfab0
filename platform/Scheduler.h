// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace tw::platform {

// Delayed and repeated work on the main thread's run loop.
class Scheduler {
public:
    using TimerId = std::uint64_t;

    virtual ~Scheduler() = default;
    // Runs the work once after the delay, on the main thread. Never cancelled.
    virtual void runAfter(double seconds, std::function<void()> work) = 0;
    // Runs the work every interval until the timer is stopped; the first run comes one
    // interval from now.
    virtual TimerId startRepeatingTimer(double interval, std::function<void()> work) = 0;
    // Stops a repeating timer; unknown or already stopped timers are ignored.
    virtual void stopTimer(TimerId timer) = 0;
};

} // namespace tw::platform
