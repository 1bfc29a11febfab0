// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageanalysis/ImageAnalysisRunner.h"

#include "TestImages.h"
#include "imageanalysis/PixelColor.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tw {
namespace {

// Both threads as queues that the test runs by hand, in any order it likes.
class ManualThreads : public AnalysisThreads {
public:
    // Stores the work without running it, so the test decides when and in what order jobs run.
    void runInBackground(std::function<void()> work) override {
        background.push_back(std::move(work));
    }
    void runOnMainThread(std::function<void()> work) override { main.push_back(std::move(work)); }

    // The job is moved out and erased before it runs, so a job that queues more work does not
    // disturb the vector while it runs.
    void runBackgroundJob(std::size_t index) {
        auto job = std::move(background.at(index));
        background.erase(background.begin() + static_cast<std::ptrdiff_t>(index));
        job();
    }
    // Keeps going until the queue is empty, including jobs queued by the jobs it runs.
    void runMainThread() {
        while (!main.empty()) {
            auto job = std::move(main.front());
            main.pop_front();
            job();
        }
    }

    std::vector<std::function<void()>> background;
    std::deque<std::function<void()>> main;
};

constexpr PixelBytes kDarkRed{120, 0, 0, 255};
constexpr PixelBytes kDarkBlue{0, 0, 120, 255};

// A white image with a few pixels of the color: the color is what the analysis finds.
RgbaImage imageShowing(PixelBytes color) {
    // The two pixels are the only non-white color on a white edge, so they become the primary
    // color.
    RgbaImage image = test::filledImage(4, 4, test::kWhite);
    test::setPixel(image, 2, 1, color);
    test::setPixel(image, 3, 2, color);
    return image;
}

class ImageAnalysisRunnerTest : public ::testing::Test {
protected:
    // Appends every delivered result, including nullopt, so the tests can count deliveries.
    ImageAnalysisRunner::Completion record() {
        return [this](const std::optional<ImageAnalysisResult>& result) {
            delivered.push_back(result);
        };
    }

    ManualThreads threads;
    std::vector<std::optional<ImageAnalysisResult>> delivered;
};

TEST_F(ImageAnalysisRunnerTest, DeliversTheResultOnTheMainThreadOnly) {
    ImageAnalysisRunner runner(threads);
    runner.analyse(imageShowing(kDarkRed), record());
    // The runner is busy from the moment analyse returns.
    EXPECT_TRUE(runner.isBusy());
    ASSERT_EQ(threads.background.size(), 1u);

    threads.runBackgroundJob(0);
    // The worker posts the delivery to the main-thread queue instead of calling the completion
    // itself.
    EXPECT_TRUE(delivered.empty()); // not from the worker
    EXPECT_TRUE(runner.isBusy());

    threads.runMainThread();
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_TRUE(delivered[0].has_value());
    EXPECT_EQ(delivered[0]->primaryColor, colorOfPixel(packPixel(kDarkRed)));
    EXPECT_FALSE(runner.isBusy());
}

// The second analyse supersedes the first: only its result is delivered, and a result from the
// first arriving later is dropped.
TEST_F(ImageAnalysisRunnerTest, TheLaterDropWinsWhicheverFinishesLast) {
    ImageAnalysisRunner runner(threads);
    runner.analyse(imageShowing(kDarkRed), record());
    runner.analyse(imageShowing(kDarkBlue), record());
    ASSERT_EQ(threads.background.size(), 2u);

    // The second drop finishes first and is delivered.
    threads.runBackgroundJob(1);
    threads.runMainThread();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->primaryColor, colorOfPixel(packPixel(kDarkBlue)));
    EXPECT_FALSE(runner.isBusy());

    // The first drop finishes afterwards and must not overwrite it.
    threads.runBackgroundJob(0);
    threads.runMainThread();
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(ImageAnalysisRunnerTest, AnEarlierDropFinishingFirstIsNotDeliveredWhileTheLaterRuns) {
    ImageAnalysisRunner runner(threads);
    runner.analyse(imageShowing(kDarkRed), record());
    runner.analyse(imageShowing(kDarkBlue), record());

    // The earlier job finishes first. Its result is discarded because a later drop is still
    // pending.
    threads.runBackgroundJob(0);
    threads.runMainThread();
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(runner.isBusy()); // the spinner keeps turning for the later drop

    // After the first removal, index 0 is the later drop's job.
    threads.runBackgroundJob(0);
    threads.runMainThread();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->primaryColor, colorOfPixel(packPixel(kDarkBlue)));
}

TEST_F(ImageAnalysisRunnerTest, NothingIsDeliveredAfterTheRunnerIsGone) {
    {
        ImageAnalysisRunner runner(threads);
        runner.analyse(imageShowing(kDarkRed), record());
    }
    // The queued functions still run after the runner is destroyed, but the completion must not be
    // called.
    threads.runBackgroundJob(0);
    threads.runMainThread();
    EXPECT_TRUE(delivered.empty());
}

} // namespace
} // namespace tw
