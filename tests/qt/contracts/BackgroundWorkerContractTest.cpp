// SPDX-License-Identifier: GPL-3.0-or-later
// What the library load and the image drop rely on from the background worker: work handed
// back runs on the main thread, later, in the order it was handed over. Checked against the
// worker the tests drive by hand and against Qt's thread pool.

#include "qt/ports/QtCorePorts.h"
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using tw::platform::BackgroundWorker;

struct ManualWorkerDriver {
    tw::testsupport::ManualWorker manual;
    BackgroundWorker& worker() { return manual; }
    void runMainThreadWork() { manual.runMainThreadWork(); }
    void settle() { manual.settle(); }
};

struct QtWorkerDriver {
    tw::qt::QtBackgroundWorker qtWorker;
    BackgroundWorker& worker() { return qtWorker; }
    void runMainThreadWork() { QCoreApplication::processEvents(); }
    // Until the pool is idle and nothing it handed back is left waiting.
    void settle() {
        for (int round = 0; round < 5; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
};

template <typename Driver>
class BackgroundWorkerContract : public ::testing::Test {
protected:
    Driver driver;
    BackgroundWorker& worker() { return driver.worker(); }
    const std::thread::id mainThread = std::this_thread::get_id();
};

using Drivers = ::testing::Types<ManualWorkerDriver, QtWorkerDriver>;
TYPED_TEST_SUITE(BackgroundWorkerContract, Drivers);

TYPED_TEST(BackgroundWorkerContract, MainThreadWorkRunsLaterInTheOrderQueued) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        this->worker().runOnMainThread([&order, i] { order.push_back(i); });
    }
    EXPECT_TRUE(order.empty()) << "handed-over work never runs inside the call";
    this->driver.runMainThreadWork();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TYPED_TEST(BackgroundWorkerContract, WorkQueuedWhileMainThreadWorkRunsComesAfterWhatWasWaiting) {
    std::vector<char> order;
    this->worker().runOnMainThread([&] {
        order.push_back('a');
        this->worker().runOnMainThread([&] { order.push_back('c'); });
    });
    this->worker().runOnMainThread([&] { order.push_back('b'); });
    this->driver.settle();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'c'}));
}

TYPED_TEST(BackgroundWorkerContract, ResultsFromTheBackgroundArriveOnTheMainThreadInOrder) {
    std::mutex mutex;
    std::vector<int> handedBack;
    std::vector<std::thread::id> threads;
    int finishedJobs = 0;
    for (int job = 0; job < 3; ++job) {
        this->worker().runInBackground([&, job] {
            for (int part = 0; part < 50; ++part) {
                this->worker().runOnMainThread([&, job, part] {
                    std::lock_guard lock(mutex);
                    handedBack.push_back(job * 100 + part);
                    threads.push_back(std::this_thread::get_id());
                });
            }
            this->worker().runOnMainThread([&] { ++finishedJobs; });
        });
    }
    this->driver.settle();

    EXPECT_EQ(finishedJobs, 3);
    ASSERT_EQ(handedBack.size(), 150u);
    for (const auto thread : threads) {
        EXPECT_EQ(thread, this->mainThread);
    }
    // Jobs may interleave; each job's own parts keep their order.
    for (int job = 0; job < 3; ++job) {
        std::vector<int> parts;
        for (const int value : handedBack) {
            if (value / 100 == job) {
                parts.push_back(value % 100);
            }
        }
        ASSERT_EQ(parts.size(), 50u);
        for (int part = 0; part < 50; ++part) {
            EXPECT_EQ(parts[static_cast<std::size_t>(part)], part) << "job " << job;
        }
    }
}

} // namespace
