// SPDX-License-Identifier: GPL-3.0-or-later
// What the controller and the library store rely on from the scheduler, checked against the
// virtual clock the tests use and against the Qt event loop the application uses.

#include "qt/ports/QtCorePorts.h"
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tw::platform::Scheduler;

// Time passes only when told.
struct VirtualClockDriver {
    tw::testsupport::VirtualClock clock;
    Scheduler& scheduler() { return clock; }
    void letTimePass(double seconds) { clock.advance(seconds); }
};

// Time passes for real while the event loop runs; everything due by the end has run.
struct QtSchedulerDriver {
    tw::qt::QtScheduler qtScheduler;
    Scheduler& scheduler() { return qtScheduler; }
    void letTimePass(double seconds) {
        QElapsedTimer elapsed;
        elapsed.start();
        const auto wanted = static_cast<qint64>(seconds * 1000.0 + 0.5);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        } while (elapsed.elapsed() < wanted);
        QCoreApplication::processEvents();
    }
};

template <typename Driver>
class SchedulerContract : public ::testing::Test {
protected:
    Driver driver;
    Scheduler& scheduler() { return driver.scheduler(); }
};

using Drivers = ::testing::Types<VirtualClockDriver, QtSchedulerDriver>;
TYPED_TEST_SUITE(SchedulerContract, Drivers);

TYPED_TEST(SchedulerContract, DelayedWorkWaitsForTimeToPass) {
    bool ran = false;
    this->scheduler().runAfter(0.0, [&] { ran = true; });
    EXPECT_FALSE(ran) << "a delay never runs inside the call that asks for it";
    this->driver.letTimePass(0.0);
    EXPECT_TRUE(ran);
}

TYPED_TEST(SchedulerContract, DelaysRunInTheOrderTheyFallDue) {
    std::string order;
    this->scheduler().runAfter(0.06, [&] { order += 'c'; });
    this->scheduler().runAfter(0.02, [&] { order += 'a'; });
    this->scheduler().runAfter(0.04, [&] { order += 'b'; });
    this->scheduler().runAfter(0.04, [&] { order += 'B'; }); // same moment: in the order asked
    this->scheduler().runAfter(60.0, [&] { order += 'z'; });
    this->driver.letTimePass(0.1);
    EXPECT_EQ(order, "abBc");
}

TYPED_TEST(SchedulerContract, DelayedWorkMayAskForMoreDelayedWork) {
    std::vector<int> runs;
    this->scheduler().runAfter(0.01, [&] {
        runs.push_back(1);
        this->scheduler().runAfter(0.01, [&] { runs.push_back(2); });
    });
    this->driver.letTimePass(0.1);
    EXPECT_EQ(runs, (std::vector<int>{1, 2}));
}

TYPED_TEST(SchedulerContract, RepeatingTimerFirstRunsOneIntervalFromNowAndUntilStopped) {
    int runs = 0;
    const auto timer = this->scheduler().startRepeatingTimer(0.03, [&] { ++runs; });
    this->driver.letTimePass(0.0);
    EXPECT_EQ(runs, 0) << "the first run comes one interval from now";
    this->driver.letTimePass(0.3);
    EXPECT_GE(runs, 2);
    EXPECT_LE(runs, 10);
    this->scheduler().stopTimer(timer);
    const int runsWhenStopped = runs;
    this->driver.letTimePass(0.1);
    EXPECT_EQ(runs, runsWhenStopped);
}

// The library store's change check stops its own timer from the timer's work and starts the
// next one, so that each check comes a full interval after the previous one ended.
TYPED_TEST(SchedulerContract, TimerWorkMayStopItsOwnTimerAndStartAnother) {
    int runs = 0;
    Scheduler::TimerId current = 0;
    std::function<void()> check = [&] {
        ++runs;
        this->scheduler().stopTimer(current);
        if (runs < 3) {
            current = this->scheduler().startRepeatingTimer(0.02, check);
        }
    };
    current = this->scheduler().startRepeatingTimer(0.02, check);
    this->driver.letTimePass(0.3);
    EXPECT_EQ(runs, 3);
}

TYPED_TEST(SchedulerContract, StoppingAStoppedOrUnknownTimerLeavesTheOthersRunning) {
    int firstRuns = 0;
    int secondRuns = 0;
    const auto first = this->scheduler().startRepeatingTimer(0.02, [&] { ++firstRuns; });
    this->scheduler().stopTimer(first);
    const auto second = this->scheduler().startRepeatingTimer(0.02, [&] { ++secondRuns; });
    this->scheduler().stopTimer(first);
    this->scheduler().stopTimer(second + 1000);
    this->driver.letTimePass(0.15);
    EXPECT_EQ(firstRuns, 0);
    EXPECT_GE(secondRuns, 1);
    this->scheduler().stopTimer(second);
}

} // namespace
