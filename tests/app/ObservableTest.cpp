// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Observable.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tw::app {
namespace {

// Counts how often each of two observers is called.
struct TwoObservers : ::testing::Test {
    // All the tests connect to this one signal; the counters record how often each observer ran.
    Signal signal;
    int first = 0;
    int second = 0;
};

TEST_F(TwoObservers, ScopedConnectionEndsWithItsScope) {
    {
        // Destroying the connection at the end of the block disconnects it, so only the first emit
        // reaches the observer.
        const ScopedConnection connection = signal.connectScoped([&] { ++first; });
        signal.emit();
    }
    signal.emit();
    EXPECT_EQ(first, 1);
}

// Disconnecting ends only its own connection, and a second disconnect is harmless.
TEST_F(TwoObservers, DisconnectingEndsOnlyThatConnectionAndMayBeRepeated) {
    ScopedConnection one = signal.connectScoped([&] { ++first; });
    const ScopedConnection two = signal.connectScoped([&] { ++second; });
    one.disconnect();
    one.disconnect();
    EXPECT_FALSE(one.connected());
    signal.emit();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Moving leaves the source disconnected while the connection lives on in the target; resetting the
// optional destroys the target and ends it.
TEST_F(TwoObservers, MovingHandsTheConnectionOnWithoutEndingIt) {
    std::optional<ScopedConnection> moved;
    {
        ScopedConnection original = signal.connectScoped([&] { ++first; });
        moved.emplace(std::move(original));
        EXPECT_FALSE(original.connected()); // NOLINT(bugprone-use-after-move): its state is known
    }
    signal.emit();
    EXPECT_EQ(first, 1);
    moved.reset();
    signal.emit();
    EXPECT_EQ(first, 1);
}

// Assigning a new connection ends the one held before, and assigning a default-constructed one
// ends the current one.
TEST_F(TwoObservers, AssigningEndsTheConnectionHeldBefore) {
    ScopedConnection held = signal.connectScoped([&] { ++first; });
    held = signal.connectScoped([&] { ++second; });
    signal.emit();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    held = ScopedConnection();
    signal.emit();
    EXPECT_EQ(second, 1);
}

TEST_F(TwoObservers, ConnectionsKeptInAListEndTogether) {
    {
        std::vector<ScopedConnection> connections;
        connections.push_back(signal.connectScoped([&] { ++first; }));
        connections.push_back(signal.connectScoped([&] { ++second; }));
        // Growing the vector beyond its size can reallocate and move both connections; the moves
        // must keep them alive.
        connections.reserve(16); // moving the connections keeps them
        signal.emit();
    }
    signal.emit();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(TwoObservers, AnObserverMayEndItsOwnConnectionWhileCalled) {
    ScopedConnection self;
    // Self is assigned after connecting, and the lambda captures it by reference, so the observer
    // disconnects its own connection from inside the emit.
    self = signal.connectScoped([&] {
        ++first;
        self.disconnect();
    });
    const ScopedConnection other = signal.connectScoped([&] { ++second; });
    signal.emit();
    signal.emit();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(TwoObservers, AnObserverEndedByAnEarlierOneInTheSameEmitIsNotCalled) {
    // Each observer ends the other's connection: only the first of them runs. (A window closed
    // in answer to a change ends its observers: they must not run on it afterwards.)
    ScopedConnection one;
    ScopedConnection two;
    one = signal.connectScoped([&] {
        ++first;
        two.disconnect();
    });
    // The first observer ends "two" before it is reached, and "one" stays connected because "two"
    // never ran.
    two = signal.connectScoped([&] {
        ++second;
        one.disconnect();
    });
    signal.emit();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(one.connected());
}

TEST_F(TwoObservers, AnObserverAddedWhileCalledWaitsForTheNextEmit) {
    std::vector<ScopedConnection> added;
    // The connection added during the emit misses that emit and is first called by the next one.
    const ScopedConnection adder = signal.connectScoped([&] {
        ++first;
        added.push_back(signal.connectScoped([&] { ++second; }));
    });
    signal.emit();
    EXPECT_EQ(second, 0);
    signal.emit();
    EXPECT_EQ(second, 1);
}

// Compile-time checks that a connection can only be moved, never copied, and that its move cannot
// throw.
static_assert(!std::is_copy_constructible_v<ScopedConnection>);
static_assert(!std::is_copy_assignable_v<ScopedConnection>);
static_assert(std::is_nothrow_move_constructible_v<ScopedConnection>);

} // namespace
} // namespace tw::app
