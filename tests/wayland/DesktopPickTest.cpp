// SPDX-License-Identifier: GPL-3.0-or-later
// Picking on a real Wayland desktop, run natively (QT_QPA_PLATFORM=wayland) inside a headless
// compositor session: tintwell-cli pick, picks handed to the running instance, picks over
// Tintwell's own windows, and a pick the user cancels.

#include "LabDesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tw::testing {
namespace {

// The two colors fill the two windows opened once for the whole suite; each point lies inside one
// of them.
const QColor kGreen(0x12, 0xc8, 0x63);
const QColor kPurple(0x8a, 0x2b, 0xe2);
const QPoint kOnGreen(200, 150);  // the window "solid" at 0,0
const QPoint kOnPurple(200, 550); // the window "solid-b" at 0,400

class DesktopPick : public ::testing::Test {
protected:
    // One desktop and its two windows serve every test in the suite and are torn down after the
    // last.
    static void SetUpTestSuite() {
        desktop_ = std::make_unique<LabDesktop>();
        ASSERT_TRUE(desktop_->openSolidWindow(kGreen, QStringLiteral("solid")));
        ASSERT_TRUE(desktop_->openSolidWindow(kPurple, QStringLiteral("solid-b")));
    }
    static void TearDownTestSuite() { desktop_.reset(); }

    void SetUp() override {
        // Every test assumes sway; any other desktop fails here before anything starts.
        ASSERT_TRUE(desktop_->isSway()) << "this suite drives sway; kwin and gnome by hand";
        // The programs the test starts get their config and data folders inside this test's own
        // temporary home, so settings never carry over between tests.
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"),
                            home_.filePath(QStringLiteral(".config")));
        environment_.insert(QStringLiteral("XDG_DATA_HOME"),
                            home_.filePath(QStringLiteral(".local/share")));
        // Not a first start, and the desktop entry offer was answered before.
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("is1StartDone"), true);
        settings.setValue(QStringLiteral("desktopEntryOfferDone"), true);
        // Written to disk now so the file exists before any program is started.
        settings.sync();
        desktop_->movePointer(kOnGreen); // no pointer image over it
    }

    void TearDown() override {
        // The picker is ended as well as reported, so the next test starts without one.
        if (desktop_->pickerRunning()) {
            ADD_FAILURE() << "the desktop's picker was left running";
            desktop_->endPicker();
        }
        // The first instance is asked to end, then killed if it has not ended after 5 s.
        if (first_.state() != QProcess::NotRunning) {
            first_.terminate();
            if (!first_.waitForFinished(5000)) {
                first_.kill();
                first_.waitForFinished(3000);
            }
        }
    }

    QString settingsPath() const {
        return home_.filePath(QStringLiteral(".config/Tintwell/Tintwell.conf"));
    }
    // A fresh QSettings on each call reads what the running instance has written to disk; it is
    // lowercased to compare with hexOf.
    QString currentColor() const {
        return QSettings(settingsPath(), QSettings::IniFormat)
            .value(QStringLiteral("currentColorString"))
            .toString()
            .toLower();
    }
    // QColor::name gives "#rrggbb" in lowercase, and mid(1) drops the '#': kGreen becomes
    // "12c863".
    static QString hexOf(const QColor& color) { return color.name().mid(1); }

    void startFirst() {
        first_.setProcessEnvironment(environment_);
        first_.setProcessChannelMode(QProcess::ForwardedChannels);
        // The first instance runs until TearDown; it is ready once it holds its name on the
        // session bus and its window titled Tintwell is on screen.
        first_.start(LabDesktop::program(QStringLiteral("tintwell")), {});
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        ASSERT_TRUE(QTest::qWaitFor(
            [bus] { return bus->isServiceRegistered(QStringLiteral("org.tintwell.Tintwell")); },
            30000))
            << "the first instance did not take its name on the session bus";
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return desktop_->windowRect(QStringLiteral("Tintwell")).isValid(); }, 10000));
    }

    // `tintwell --pick`: handed to the running instance, which picks at the point.
    void handOverPick(QPoint at) {
        QProcess later;
        later.setProcessEnvironment(environment_);
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        // This second process must exit 0; the running instance then starts the desktop's picker,
        // which the click answers.
        later.start(LabDesktop::program(QStringLiteral("tintwell")), {QStringLiteral("--pick")});
        ASSERT_TRUE(later.waitForFinished(15000));
        ASSERT_EQ(later.exitCode(), 0);
        ASSERT_TRUE(desktop_->waitForPicker(30000)) << "the desktop's picker did not start";
        // Returns right after the click; callers wait for the stored color themselves.
        desktop_->click(at);
    }

    // The color panel of the running instance, on screen.
    QRect openColorPanel() {
        desktop_->focusWindow(QStringLiteral("Tintwell"));
        // A short pause lets focus land before the shortcut is sent.
        QTest::qWait(300);
        desktop_->pressKey(QStringLiteral("p"), {QStringLiteral("ctrl"), QStringLiteral("shift")});
        QRect panel;
        // EXPECT, not ASSERT, because gtest's fatal assertions need a void function; callers check
        // the returned rectangle.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (panel = desktop_->windowRect(QStringLiteral("Colors"))).isValid(); },
            10000))
            << "the color panel did not show";
        QTest::qWait(500);
        return panel;
    }

    struct CliResult {
        int status = -1;
        QString out;
        QString err;
    };
    // `tintwell-cli pick`, with the click (or Escape) once the desktop's picker is ready.
    CliResult cliPick(const std::function<void()>& answer) {
        QProcess cli;
        cli.setProcessEnvironment(environment_);
        cli.start(LabDesktop::program(QStringLiteral("tintwell-cli")),
                  {QStringLiteral("pick"), QStringLiteral("--json")});
        // If the picker never starts, the answer is skipped and the CLI killed, so the result
        // reports a failure.
        if (!desktop_->waitForPicker(30000)) {
            ADD_FAILURE() << "the desktop's picker did not start";
            cli.kill();
        } else {
            answer();
        }
        if (!cli.waitForFinished(30000)) {
            ADD_FAILURE() << "tintwell-cli pick did not end";
            cli.kill();
            cli.waitForFinished(3000);
        }
        // A status of -1 means the CLI crashed or was killed; its output is read after the wait.
        return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                QString::fromUtf8(cli.readAllStandardOutput()),
                QString::fromUtf8(cli.readAllStandardError())};
    }

    static std::unique_ptr<LabDesktop> desktop_;
    QTemporaryDir home_;
    QProcessEnvironment environment_;
    QProcess first_;
};
std::unique_ptr<LabDesktop> DesktopPick::desktop_;

TEST_F(DesktopPick, CliPickOfAWindowIsExact) {
    // Both windows are picked in turn; at is copied into the capture for the click.
    for (const auto& [at, color] : {std::pair{kOnGreen, kGreen}, std::pair{kOnPurple, kPurple}}) {
        const CliResult result = cliPick([&, at = at] { desktop_->click(at); });
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
        // The '#' is stripped and case folded so either form of hex from the CLI matches.
        EXPECT_EQ(json.value(QStringLiteral("hex")).toString().remove(QLatin1Char('#')).toLower(),
                  hexOf(color))
            << result.out.toStdString();
    }
}

TEST_F(DesktopPick, EscapeInTheDesktopsPickerCancelsWithoutAMessage) {
    const CliResult result = cliPick([] {
        QTest::qWait(1200); // as a user would: the picker is in front of them
        desktop_->pressKey(QStringLiteral("Escape"));
    });
    // A cancel ends with status 1 and no output, and its message must say cancelled, not that
    // picking is unavailable.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains(QStringLiteral("cancelled"))) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("not available"))) << result.err.toStdString();
}

TEST_F(DesktopPick, TwentyPicksHandedToTheRunningInstanceAreExact) {
    startFirst();
    for (int pick = 0; pick < 20; ++pick) {
        SCOPED_TRACE("pick " + std::to_string(pick + 1));
        // Alternating colors means each pick changes the stored color, so waiting for the expected
        // one cannot pass on the previous pick's result.
        const bool green = pick % 2 == 0;
        handOverPick(green ? kOnGreen : kOnPurple);
        const QString expected = hexOf(green ? kGreen : kPurple);
        ASSERT_TRUE(QTest::qWaitFor([&] { return currentColor() == expected; }, 10000))
            << "now " << currentColor().toStdString() << ", expected " << expected.toStdString();
        // The picker must be gone before the next hand-over starts another.
        ASSERT_TRUE(QTest::qWaitFor([] { return !desktop_->pickerRunning(); }, 5000));
    }
}

TEST_F(DesktopPick, PicksOverTintwellsOwnWindowsGiveWhatWasOnScreen) {
    startFirst();
    handOverPick(kOnGreen); // the panel's well shows a color of its own
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentColor() == hexOf(kGreen); }, 10000));
    const QRect panel = openColorPanel();
    ASSERT_TRUE(panel.isValid());
    const QRect main = desktop_->windowRect(QStringLiteral("Tintwell"));
    // The panel's well, its wheel, and the main window's background.
    const QPoint points[] = {
        panel.topLeft() + QPoint(panel.width() / 2, 28),
        panel.center(),
        main.bottomRight() - QPoint(6, 6),
    };
    for (const QPoint& at : points) {
        SCOPED_TRACE("at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        // The pointer goes back over the green window first so its image is not over the point
        // being sampled.
        desktop_->movePointer(kOnGreen);
        QTest::qWait(300);
        // The expected color is what the screen shows there just before the pick, whatever widget
        // draws it.
        const QColor onScreen = desktop_->pixel(at);
        ASSERT_TRUE(onScreen.isValid());
        handOverPick(at);
        const QString expected = hexOf(onScreen);
        EXPECT_TRUE(QTest::qWaitFor([&] { return currentColor() == expected; }, 10000))
            << "picked " << currentColor().toStdString() << ", on screen "
            << expected.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return !desktop_->pickerRunning(); }, 5000));
        // The next pick must be seen to change the color.
        handOverPick(kOnPurple);
        // Waiting for purple confirms the in-between pick landed before the next point is sampled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return currentColor() == hexOf(kPurple); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([] { return !desktop_->pickerRunning(); }, 5000));
    }
}

} // namespace
} // namespace tw::testing
