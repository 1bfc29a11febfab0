// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageAnalysisRunner.h"

#include <exception>
#include <utility>

namespace tw {
inline namespace imageanalysis {

ImageAnalysisRunner::ImageAnalysisRunner(AnalysisThreads& threads)
    : threads_(threads), state_(std::make_shared<State>()) {}

ImageAnalysisRunner::~ImageAnalysisRunner() = default;

bool ImageAnalysisRunner::isBusy() const {
    return state_->waiting;
}

void ImageAnalysisRunner::analyse(RgbaImage image, Completion completion) {
    const std::uint64_t drop = ++state_->latestDrop;
    state_->waiting = true;
    // The worker owns its image and touches nothing shared; the state is reached again only
    // on the main thread, and only while the runner is alive.
    std::weak_ptr<State> weakState = state_;
    AnalysisThreads* threads = &threads_;
    threads_.runInBackground([threads, drop, weakState = std::move(weakState),
                              image = std::move(image),
                              completion = std::move(completion)]() mutable {
        std::optional<ImageAnalysisResult> result;
        try {
            result = analyseImage(image);
        } catch (const std::exception&) {
            result.reset();
        }
        image = RgbaImage(); // free the pixels before the hand-off
        threads->runOnMainThread([drop, weakState = std::move(weakState),
                                  result = std::move(result),
                                  completion = std::move(completion)]() {
            const auto state = weakState.lock();
            if (!state || drop != state->latestDrop) {
                return;
            }
            state->waiting = false;
            completion(result);
        });
    });
}

} // namespace imageanalysis
} // namespace tw
