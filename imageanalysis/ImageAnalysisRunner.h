// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImageAnalysis.h"
#include "RgbaImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tw {
inline namespace imageanalysis {

// The two threads the analysis hand-off needs. The application implements it over its
// background worker and main event loop; tests run the queued work by hand.
class AnalysisThreads {
public:
    virtual ~AnalysisThreads() = default;
    // Runs work on a background worker; returns at once.
    virtual void runInBackground(std::function<void()> work) = 0;
    // Runs work on the main thread, later; callable from any thread.
    virtual void runOnMainThread(std::function<void()> work) = 0;
};

// Runs image analyses on the background worker and delivers each outcome on the main thread.
//
// Every drop starts its own analysis, and several may run at once. Only the analysis of the
// latest drop is delivered: an earlier one that finishes later is dropped, so a slow first
// image never overwrites the color of the image the user dropped after it.
class ImageAnalysisRunner {
public:
    // The outcome on the main thread: the result, or none when the analysis could not be
    // carried out (for example, not enough memory for the enhanced image).
    using Completion = std::function<void(const std::optional<ImageAnalysisResult>&)>;

    // The threads must outlive every analysis queued through them.
    explicit ImageAnalysisRunner(AnalysisThreads& threads);
    ~ImageAnalysisRunner();
    ImageAnalysisRunner(const ImageAnalysisRunner&) = delete;
    ImageAnalysisRunner& operator=(const ImageAnalysisRunner&) = delete;

    // Call on the main thread. The image is moved to the worker.
    void analyse(RgbaImage image, Completion completion);

    // Whether an analysis is still to be delivered (the progress indicator turns meanwhile).
    bool isBusy() const;

private:
    struct State {
        std::uint64_t latestDrop = 0;
        bool waiting = false;
    };

    AnalysisThreads& threads_;
    std::shared_ptr<State> state_; // main thread only
};

} // namespace imageanalysis
} // namespace tw
