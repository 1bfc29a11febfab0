// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalMock.h"
#include "qt/picking/PortalColorPick.h"
#include "qt/picking/PortalPickerBackend.h"
#include "qt/picking/ScreenEyedropper.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tw::qt {
namespace {

using Outcome = PortalColorPick::Outcome;

// One PortalMock serves the whole suite. It starts once in SetUpTestSuite and stops in
// TearDownTestSuite, and each test sets the answers it needs before it picks.
class PortalPick : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mock_ = std::make_unique<testing::PortalMock>(); }
    static void TearDownTestSuite() { mock_.reset(); }
    void SetUp() override {
        // If the service never registered, every test fails at once rather than each pick waiting
        // out its 5 seconds.
        if (!mock_->isRunning()) {
            GTEST_FAIL() << "the stand-in portal did not start";
        }
    }

    // Runs one pick to its end.
    static std::pair<Outcome, QColor> pick(PortalColorPick& portal) {
        // The spy is attached before start(), so a finished signal emitted inside start() itself
        // is still recorded.
        QSignalSpy finished(&portal, &PortalColorPick::finished);
        portal.start(QStringLiteral("x11:1c00007"));
        // When the answer comes before the call returns, or the pick ends at once, finished
        // already holds it. Only otherwise does the test wait up to 5 seconds.
        if (finished.isEmpty() && !finished.wait(5000)) {
            ADD_FAILURE() << "no answer";
            return {Outcome::unavailable, {}};
        }
        // A second finished for one start() would mean one pick reported twice.
        EXPECT_EQ(finished.count(), 1);
        // Each finished signal carries the outcome first and the color second.
        return {finished.first().at(0).value<Outcome>(), finished.first().at(1).value<QColor>()};
    }

    static std::unique_ptr<testing::PortalMock> mock_;
};
std::unique_ptr<testing::PortalMock> PortalPick::mock_;

TEST_F(PortalPick, AnswersOfThePortal) {
    struct Case {
        const char* what;
        uint response;
        int delayMs;
        int version;
        const char* handle;
        Outcome outcome;
    };
    // Response 0 is success, 1 is cancelled and 2 is any other failure. The same code 2 must give
    // unavailable when it comes at once and cancelled when it comes after 400 ms, past the 250 ms
    // refusal window set below.
    const Case cases[] = {
        {"picked", 0, 0, 2, "predicted", Outcome::picked},
        {"cancelled", 1, 0, 2, "predicted", Outcome::cancelled},
        {"the portal refused at once", 2, 0, 2, "predicted", Outcome::unavailable},
        // The wlroots portal answers Escape in its picker with a failure.
        {"the portal failed after the user had the pick", 2, 400, 2, "predicted",
         Outcome::cancelled},
        {"answer before the call returned", 0, -1, 2, "predicted", Outcome::picked},
        {"late answer", 0, 600, 2, "predicted", Outcome::picked},
        {"the portal chose its own Request path", 0, 50, 2, "other", Outcome::picked},
        {"a newer portal", 0, 0, 4, "predicted", Outcome::picked},
    };
    // One PortalColorPick is reused for every case, so each case also shows that the previous pick
    // left nothing running.
    PortalColorPick portal;
    // A failure that arrives within 250 ms of start counts as a refusal, which gives unavailable.
    // A later failure counts as the user giving up the pick. Successes are picked whatever their
    // delay, as the 600 ms case shows.
    portal.setRefusalWindow(250);
    for (const Case& c : cases) {
        mock_->configure(c.response, c.delayMs, c.version, QString::fromLatin1(c.handle));
        const auto [outcome, color] = pick(portal);
        EXPECT_EQ(outcome, c.outcome) << c.what;
        if (c.outcome == Outcome::picked) {
            // Every case that picks expects the same color, 0.25, 0.5, 1.0, from the template.
            EXPECT_EQ(color, QColor::fromRgbF(0.25f, 0.5f, 1.0f)) << c.what;
        }
        EXPECT_FALSE(portal.isRunning()) << c.what;
    }
    // pick_calls records the window handle given to each PickColor call. Its last entry must be
    // the handle that pick() passed.
    const QStringList calls = mock_->state().value(QStringLiteral("pick_calls")).toStringList();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), QStringLiteral("x11:1c00007"));
}

TEST_F(PortalPick, VersionOneHasNoPickColorAndIsNotCalled) {
    mock_->configure(0, 0, 1, QStringLiteral("predicted"));
    // The call count taken beforehand shows that version 1 ends as unavailable without PickColor
    // ever being called.
    const auto before = mock_->state().value(QStringLiteral("pick_calls")).toStringList().size();
    PortalColorPick portal;
    EXPECT_EQ(pick(portal).first, Outcome::unavailable);
    EXPECT_EQ(mock_->state().value(QStringLiteral("pick_calls")).toStringList().size(), before);
}

TEST_F(PortalPick, NoPortalServiceIsUnavailable) {
    // No one owns this service name. The pick must end as unavailable, not hang until pick()
    // reports that there was no answer.
    PortalColorPick portal(QDBusConnection::sessionBus(),
                           QStringLiteral("org.tintwell.Test.NoPortalHere"));
    EXPECT_EQ(pick(portal).first, Outcome::unavailable);
}

TEST_F(PortalPick, AnAbandonedPickIgnoresTheLateAnswerAndTheNextPickGetsItsOwn) {
    PortalColorPick portal;
    QSignalSpy finished(&portal, &PortalColorPick::finished);
    mock_->configure(0, 300, 2, QStringLiteral("predicted"));
    portal.start();
    // The pick is abandoned while its 300 ms answer is still pending. The 500 ms wait lets that
    // late success arrive, and it must emit nothing.
    portal.abandon();
    QTest::qWait(500);
    EXPECT_EQ(finished.count(), 0);
    // The next pick is set to cancel, so getting cancelled rather than picked shows it did not
    // take the abandoned request's late success.
    mock_->configure(1, 0, 2, QStringLiteral("predicted"));
    EXPECT_EQ(pick(portal).first, Outcome::cancelled);
}

TEST_F(PortalPick, TheBackendHandsThePickToTheDesktopWhileItsRequestRuns) {
    mock_->configure(0, 300, 2, QStringLiteral("predicted"));
    PortalPickerBackend backend(QDBusConnection::sessionBus(),
                                QString::fromLatin1(testing::PortalMock::kService));
    QSignalSpy handed(&backend, &ScreenPickerBackend::handedToDesktop);
    QSignalSpy picked(&backend, &ScreenPickerBackend::picked);
    backend.start(QString());
    // handedToDesktop is emitted inside start(), before the 300 ms answer. It must not be emitted
    // again when the pick completes.
    EXPECT_EQ(handed.count(), 1);
    ASSERT_TRUE(picked.wait(5000));
    EXPECT_EQ(handed.count(), 1);

    // Without a bus the pick ends before start() returns: nothing was handed over.
    PortalPickerBackend offline(QDBusConnection(QStringLiteral("tintwell-no-bus")),
                                QString::fromLatin1(testing::PortalMock::kService));
    QSignalSpy offlineHanded(&offline, &ScreenPickerBackend::handedToDesktop);
    // This connection name was never connected, so the request fails inside start(). unavailable
    // fires once and no hand-over is signalled.
    QSignalSpy offlineUnavailable(&offline, &ScreenPickerBackend::unavailable);
    offline.start(QString());
    EXPECT_EQ(offlineUnavailable.count(), 1);
    EXPECT_EQ(offlineHanded.count(), 0);
}

TEST_F(PortalPick, EyedropperSaysOnceThatPickingIsNotAvailable) {
    // The portal cannot pick and there is no X server to fall back on.
    mock_->configure(2, 0, 2, QStringLiteral("predicted"));
    // Only the portal picker is listed and the portal fails at once, so there is nothing to fall
    // back to.
    ScreenEyedropper dropper({app::ScreenPicker::portal}, QDBusConnection::sessionBus(),
                             QString::fromLatin1(testing::PortalMock::kService));
    QSignalSpy unavailable(&dropper, &ScreenEyedropper::unavailable);
    QSignalSpy picked(&dropper, &ScreenEyedropper::picked);
    dropper.start();
    ASSERT_TRUE(unavailable.wait(5000));
    // The extra 200 ms gives a retry loop time to emit unavailable a second time.
    QTest::qWait(200);
    EXPECT_EQ(unavailable.count(), 1) << "one message, no retry loop";
    EXPECT_FALSE(dropper.isPicking());
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(PortalPick, EyedropperFallsBackToThePortalWhenTheXServerCannotBeRead) {
    mock_->configure(0, 0, 2, QStringLiteral("predicted"));
    const QByteArray display = qgetenv("DISPLAY");
    // With DISPLAY unset the X11 picker cannot read the screen, and the eyedropper must go on to
    // the portal. DISPLAY is restored before the assertion so a failure does not leave it unset
    // for later tests.
    qunsetenv("DISPLAY");
    ScreenEyedropper dropper({app::ScreenPicker::x11, app::ScreenPicker::portal},
                             QDBusConnection::sessionBus(),
                             QString::fromLatin1(testing::PortalMock::kService));
    QSignalSpy picked(&dropper, &ScreenEyedropper::picked);
    dropper.start();
    const bool answered = picked.wait(5000);
    qputenv("DISPLAY", display);
    ASSERT_TRUE(answered);
    EXPECT_EQ(picked.first().at(0).value<QColor>(), QColor::fromRgbF(0.25f, 0.5f, 1.0f));
}

} // namespace
} // namespace tw::qt
