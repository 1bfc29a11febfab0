// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkBands.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {
inline namespace imageanalysis {

namespace {

// Below this many pixels one thread does the whole analysis in less time than starting
// another takes to pay off.
constexpr std::size_t kPixelsWorthAThread = 256 * 1024;
// More threads than this gain nothing on the memory-bound passes.
constexpr int kMostThreads = 8;

} // namespace

int analysisThreadsFor(std::size_t pixelCount) {
    if (pixelCount < 2 * kPixelsWorthAThread) {
        return 1;
    }
    const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const auto byWork = static_cast<int>(std::min<std::size_t>(
        pixelCount / kPixelsWorthAThread, static_cast<std::size_t>(kMostThreads)));
    return std::clamp(std::min(machine, byWork), 1, kMostThreads);
}

void runOnThreads(int threads, const std::function<void(int thread)>& work) {
    if (threads <= 1) {
        work(0);
        return;
    }
    std::exception_ptr firstFailure;
    std::mutex failureLock;
    const auto guarded = [&](int thread) {
        try {
            work(thread);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    try {
        for (int t = 1; t < threads; ++t) {
            helpers.emplace_back(guarded, t);
        }
    } catch (...) {
        // No thread to be had: the threads started so far finish, this one does the rest.
        for (int t = static_cast<int>(helpers.size()) + 1; t < threads; ++t) {
            guarded(t);
        }
    }
    guarded(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

void runInBands(std::size_t count, int threads,
                const std::function<void(std::size_t begin, std::size_t end)>& work) {
    const auto bands = static_cast<int>(
        std::clamp<std::size_t>(count, 1, static_cast<std::size_t>(std::max(threads, 1))));
    runOnThreads(bands, [&](int band) {
        const auto b = static_cast<std::size_t>(band);
        const auto n = static_cast<std::size_t>(bands);
        const std::size_t begin = count * b / n;
        const std::size_t end = count * (b + 1) / n;
        if (begin < end) {
            work(begin, end);
        }
    });
}

} // namespace imageanalysis
} // namespace tw
