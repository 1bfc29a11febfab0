// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace tw::platform {

// Work off the main thread, and the hand-off of results back to it.
class BackgroundWorker {
public:
    virtual ~BackgroundWorker() = default;
    // Runs the work on a background thread.
    virtual void runInBackground(std::function<void()> work) = 0;
    // Queues the work for the main thread; callable from any thread. Work queued from one
    // thread runs in the order it was queued.
    virtual void runOnMainThread(std::function<void()> work) = 0;
};

} // namespace tw::platform
