// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/image/ThreadPoolAnalysisThreads.h"

#include "TestImages.h"
#include "imageanalysis/ImageAnalysisRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace tw::qt {
namespace {

TEST(ThreadPoolAnalysisThreadsTest, AnalysisRunsOffTheMainThreadAndReportsOnIt) {
    // The test program's main made the application object.
    ASSERT_NE(QCoreApplication::instance(), nullptr);

    ThreadPoolAnalysisThreads threads;
    ImageAnalysisRunner runner(threads);
    RgbaImage image = test::filledImage(8, 8, test::kWhite);
    test::setPixel(image, 4, 4, {0, 0, 120, 255});

    bool delivered = false;
    bool onMainThread = false;
    std::optional<ImageAnalysisResult> outcome;
    runner.analyse(std::move(image), [&](const std::optional<ImageAnalysisResult>& result) {
        delivered = true;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        outcome = result;
    });
    EXPECT_FALSE(delivered); // analyse returns before the work is done

    // Only a guard against hanging, not a speed check.
    const QDeadlineTimer guard(60'000);
    while (!delivered && !guard.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(onMainThread);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->primaryColor.has_value());
    EXPECT_FALSE(runner.isBusy());
}

} // namespace
} // namespace tw::qt
