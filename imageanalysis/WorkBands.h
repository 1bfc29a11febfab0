// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>

namespace tw {
inline namespace imageanalysis {

// How many threads the analysis of an image of this many pixels uses: every hardware thread
// of the machine for a large image, one for a small image, whose threads would cost more than
// they save.
int analysisThreadsFor(std::size_t pixelCount);

// Runs work(thread) for thread 0 .. threads - 1, each on its own thread (the calling thread
// runs thread 0), and returns when all have finished. The first exception a thread throws is
// rethrown here, after every thread has finished.
void runOnThreads(int threads, const std::function<void(int thread)>& work);

// Splits 0 .. count into at most `threads` contiguous bands of nearly equal size and runs
// work(begin, end) for each band on its own thread, as runOnThreads does.
void runInBands(std::size_t count, int threads,
                const std::function<void(std::size_t begin, std::size_t end)>& work);

} // namespace imageanalysis
} // namespace tw
