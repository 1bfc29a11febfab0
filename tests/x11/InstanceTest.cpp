// SPDX-License-Identifier: GPL-3.0-or-later
// The application as users start it: a first `tintwell` holds the session bus name, later
// starts hand their requests to it; `tintwell-cli pick` runs the application's picker.

#include "colormodel/ColorInformation.h"
#include "colormodel/ColorNotation.h"
#include "qt/picking/X11LoupePicker.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace tw::qt {
namespace {

// The color SolidWindow paints. The pick tests build their expected ColorValue from the same 18,
// 200 and 99, each divided by 255, so changing one means changing the other.
const QColor kTarget(18, 200, 99);

// A borderless window that stays on top and is filled with kTarget, giving the picker a known
// color to click on. It is shown from its constructor, so it is on screen as soon as the fixture
// exists.
class SolidWindow : public QWidget {
public:
    SolidWindow() {
        // Bypassing the window manager and dropping the frame keeps the painted area exactly at
        // the geometry set next. Staying on top keeps the application's own windows from covering
        // it.
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                       Qt::WindowStaysOnTopHint);
        // 120 by 80 logical pixels at 900,600. clickTargetWhenPicking aims at offset 60,40, the
        // centre, so the click stays inside even if the window lands a few pixels off.
        setGeometry(900, 600, 120, 80);
        show();
    }

protected:
    // Every pixel of the window reads kTarget, so any point the click hits gives the same expected
    // color.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kTarget); }
};

// Whether some client holds the pointer (the picker does while picking).
bool pointerIsGrabbed() {
    // A separate client connection, so the probe asks whether a new client can still take the
    // pointer.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Tries to grab the pointer itself. While another client holds it, the server answers
    // XCB_GRAB_STATUS_ALREADY_GRABBED.
    auto* reply = xcb_grab_pointer_reply(c,
                                         xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                          XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                         nullptr);
    // A missing reply also counts as grabbed, so a failed request ends the caller's wait instead
    // of running to its timeout.
    const bool grabbed = reply == nullptr || reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    // xcb replies are malloc'd, so they are released with std::free. std::free on nullptr does
    // nothing.
    std::free(reply);
    // Releases any grab this probe itself won, so the probe never leaves the pointer held for the
    // picker to find taken.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_disconnect(c);
    return grabbed;
}

// Waits for the picker to hold the pointer, then clicks on the target window.
void clickTargetWhenPicking(const SolidWindow& target) {
    // xdotool works in X server pixels, so the logical centre of the target, offset 60,40, is
    // passed through deviceFromLogical first.
    const QPoint device = deviceFromLogical(target.mapToGlobal(QPoint(60, 40)));
    // The pointer is moved before the picker starts, so the pick begins over the target.
    QProcess::execute(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(device.x()), QString::number(device.y())});
    // The picker's pointer grab is the sign that picking started. The 15 s covers the start-up of
    // a separate process. A failed ASSERT here returns from this helper and skips the click.
    ASSERT_TRUE(QTest::qWaitFor(pointerIsGrabbed, 15000)) << "the picker did not start";
    // A short pause after the grab before the click is sent.
    QTest::qWait(100);
    // Button 1 goes through the picker's grab, so the picker receives it.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

// Each test gets a fresh temporary home, the target window, an environment for its child
// processes, and first_, the long-running first instance that TearDown stops.
class Instance : public ::testing::Test {
protected:
    void SetUp() override {
        // The hand-over between starts goes through a name on the session bus, which startFirst
        // waits for, so the test needs a working bus.
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&target_));
        environment_ = QProcessEnvironment::systemEnvironment();
        // HOME and both XDG folders point into home_, so every child reads and writes its settings
        // and its palette database in a folder that starts empty for each test.
        environment_.insert(QStringLiteral("HOME"), home_.path());
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"),
                            home_.filePath(QStringLiteral(".config")));
        environment_.insert(QStringLiteral("XDG_DATA_HOME"),
                            home_.filePath(QStringLiteral(".local/share")));
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Removed so that a scale factor set in the outer environment does not carry into the
        // children.
        environment_.remove(QStringLiteral("QT_SCALE_FACTOR"));
        // Not a first start, and the desktop entry offer was answered before.
        QSettings settings(settingsPath(), QSettings::IniFormat);
        // Written before any child starts, so the very first launch already sees these keys.
        settings.setValue(QStringLiteral("is1StartDone"), true);
        settings.setValue(QStringLiteral("desktopEntryOfferDone"), true);
        settings.sync();
    }
    // terminate sends SIGTERM. If the instance has not ended after 5 s it is killed. Members are
    // destroyed after this runs, in reverse order, so home_ is removed last.
    void TearDown() override {
        if (first_.state() != QProcess::NotRunning) {
            first_.terminate();
            if (!first_.waitForFinished(5000)) {
                first_.kill();
                first_.waitForFinished(3000);
            }
        }
    }

    // The settings file under the temporary XDG_CONFIG_HOME. SetUp and the tests write it here,
    // and setting() reads it back.
    QString settingsPath() const {
        return home_.filePath(QStringLiteral(".config/Tintwell/Tintwell.conf"));
    }

    QVariant setting(const char* key) const {
        // A fresh QSettings on each call, so a value another process wrote since the last read is
        // seen. A missing key yields an invalid QVariant.
        return QSettings(settingsPath(), QSettings::IniFormat).value(QString::fromLatin1(key));
    }

    // Launches the application with no arguments. Holding the bus name is what tells the test that
    // the instance can now take requests from later starts. The wait allows up to 30 s.
    void startFirst() {
        first_.setProcessEnvironment(environment_);
        // The child's output goes straight to the test's own output instead of being buffered.
        first_.setProcessChannelMode(QProcess::ForwardedChannels);
        first_.start(QStringLiteral(TINTWELL_APP_PATH), {});
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        ASSERT_TRUE(QTest::qWaitFor(
            [bus] { return bus->isServiceRegistered(QStringLiteral("org.tintwell.Tintwell")); },
            30000))
            << "the first instance did not take its name on the session bus";
    }

    // Runs a later start; it must hand over and end at once.
    void startAgain(const QStringList& arguments) {
        QProcess later;
        // The same environment makes the later start see the same bus and home. It then finds the
        // name taken and passes its arguments on.
        later.setProcessEnvironment(environment_);
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer clock;
        clock.start();
        later.start(QStringLiteral(TINTWELL_APP_PATH), arguments);
        // A later start that does not end within 15 s fails here. The ASSERT returns only from
        // this helper.
        ASSERT_TRUE(later.waitForFinished(15000));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0);
        // Handing a request over must leave the first instance running.
        EXPECT_EQ(first_.state(), QProcess::Running);
    }

    // Returns the CLI's trimmed standard output. When status is null, no exit code is stored.
    QString runCli(const QStringList& arguments, int* status = nullptr) {
        QProcess cli;
        cli.setProcessEnvironment(environment_);
        cli.start(QStringLiteral(TINTWELL_CLI_PATH), arguments);
        cli.waitForFinished(30000);
        if (status != nullptr) {
            *status = cli.exitCode();
        }
        return QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
    }

    // Declared first, so the folder exists before the other members are built and is removed only
    // after first_ is gone.
    QTemporaryDir home_;
    SolidWindow target_;
    QProcessEnvironment environment_;
    QProcess first_;
};

// Removing desktopEntryOfferDone makes the first start ask its question. SIGTERM is sent while the
// question is open, and the run must end normally with status 0, having saved mainWindowGeometry.
TEST_F(Instance, EndingTheSessionWhileAStartQuestionIsOpenSavesAndEnds) {
    // A first start from the build tree asks whether to add a desktop entry; a logout (SIGTERM)
    // while that question is open ends the application, saving as Quit does.
    {
        // The block ends the QSettings before startFirst, so the removal is written out before the
        // child reads the file.
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.remove(QStringLiteral("desktopEntryOfferDone"));
    }
    startFirst();
    // xdotool search exits 0 only when a visible window whose name matches the text exists.
    const auto questionOnScreen = [] {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--name"), QStringLiteral("Add Tintwell")}) == 0;
    };
    ASSERT_TRUE(QTest::qWaitFor(questionOnScreen, 20000)) << "the start question did not show";
    // Checked before SIGTERM, so the later check proves the geometry was written at termination
    // and not before.
    EXPECT_FALSE(setting("mainWindowGeometry").isValid());
    first_.terminate();
    ASSERT_TRUE(first_.waitForFinished(10000)) << "SIGTERM left the application running";
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first_.exitCode(), 0);
    EXPECT_TRUE(setting("mainWindowGeometry").isValid()) << "the session was not saved";
}

// One first instance receives three later starts: a plain start, a --pick, and two that open the
// same palette file.
TEST_F(Instance, LaterStartsReachTheFirstInstance) {
    startFirst();
    startAgain({}); // Show

    // Pick: the first instance picks and the color becomes its current color.
    const QVariant before = setting("currentColorString");
    // The later start ends at once. The first instance then picks, and the click goes to its
    // picker.
    startAgain({QStringLiteral("--pick")});
    clickTargetWhenPicking(target_);
    // Expected value: kTarget's 18, 200 and 99 scaled to 0..1, written in the hex-without-hash
    // notation that currentColorString holds.
    const ColorValue picked =
        ColorValue::colorWithCalibratedRed(18 / 255.0, 200 / 255.0, 99 / 255.0, 1.0);
    const QString expected =
        QString::fromStdString(colorStringForNotation(picked, ColorNotation::hexWithoutHash));
    // Polled for up to 10 s, because the first instance writes the file in its own time after the
    // click.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return setting("currentColorString").toString() == expected; }, 10000))
        << "now " << setting("currentColorString").toString().toStdString() << ", expected "
        << expected.toStdString() << " (before " << before.toString().toStdString() << ")";

    // Open: a palette file named twice, then asked for again by another start, is added once.
    const QString library = home_.filePath(QStringLiteral("library.json"));
    // The fixture is read through `library show --json`. The first element of its "value" array
    // becomes the palette used below.
    const QString fixture = QStringLiteral(TINTWELL_FIXTURES "/platform-library.tintwell");
    const auto json =
        QJsonDocument::fromJson(runCli({QStringLiteral("library"), QStringLiteral("show"), fixture,
                                        QStringLiteral("--json")})
                                    .toUtf8());
    const QJsonObject palette =
        json.object().value(QStringLiteral("value")).toArray().first().toObject();
    ASSERT_FALSE(palette.isEmpty());
    QFile paletteJson(home_.filePath(QStringLiteral("palette.json")));
    ASSERT_TRUE(paletteJson.open(QIODevice::WriteOnly));
    // The palette is wrapped as an object with "root" set to "palette", the input `library build`
    // turns into Shared.palette.
    paletteJson.write(QJsonDocument(QJsonObject{{QStringLiteral("root"), QStringLiteral("palette")},
                                                {QStringLiteral("value"), palette}})
                          .toJson());
    paletteJson.close();
    const QString paletteFile = home_.filePath(QStringLiteral("Shared.palette"));
    int status = -1;
    runCli(
        {QStringLiteral("library"), QStringLiteral("build"), paletteJson.fileName(), paletteFile},
        &status);
    ASSERT_EQ(status, 0);

    // With home_ as the current folder, the relative "Shared.palette" and the absolute paletteFile
    // name one file. The first start names it twice, the second once more, three requests in all.
    QDir::setCurrent(home_.path());
    startAgain({QStringLiteral("Shared.palette"), paletteFile});
    startAgain({paletteFile});
    // The database lives under the temporary XDG_DATA_HOME. paletteCount reads its entries through
    // the CLI.
    const QString database =
        home_.filePath(QStringLiteral(".local/share/Tintwell PRO/Palettes.twpdb"));
    auto paletteCount = [&] {
        const auto doc =
            QJsonDocument::fromJson(runCli({QStringLiteral("library"), QStringLiteral("show"),
                                            database, QStringLiteral("--json")})
                                        .toUtf8());
        return doc.object().value(QStringLiteral("value")).toArray().size();
    };
    // The count first has to reach 1. Checking again after a second catches a duplicate added
    // late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return paletteCount() == 1; }, 10000));
    QTest::qWait(1000);
    EXPECT_EQ(paletteCount(), 1) << "the file was opened once";
}

// The hot key is stored before the first start, so the instance registers it as it starts.
TEST_F(Instance, TheRecordedHotKeyHidesAndShowsTheRunningApplication) {
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("hotKeyKeyCode"), 54);    // C
        settings.setValue(QStringLiteral("hotKeyModifiers"), 768); // Ctrl+Shift
    }
    startFirst();
    // Matches visible windows whose name starts with "Tintwell", using xdotool's
    // regular-expression search.
    auto visible = [] {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--name"), QStringLiteral("^Tintwell")}) == 0;
    };
    auto press = [] {
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("ctrl+shift+c")});
    };
    ASSERT_TRUE(QTest::qWaitFor(visible, 15000));
    // The first press may only bring the window forward when it was not the active one.
    press();
    // If the window is still visible after 2 s, the first press only raised it. A second press
    // must then hide it within 3 s.
    if (!QTest::qWaitFor([&] { return !visible(); }, 2000)) {
        press();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !visible(); }, 3000)) << "not hidden";
    }
    // A press while hidden must show the window again.
    press();
    EXPECT_TRUE(QTest::qWaitFor(visible, 3000)) << "not shown again";
}

// The CLI picker prints the hex form of kTarget. A second run is cancelled with Escape, which must
// end it with status 1 and no output.
TEST_F(Instance, CliPickPrintsThePickedColor) {
    QProcess cli;
    cli.setProcessEnvironment(environment_);
    cli.start(QStringLiteral(TINTWELL_CLI_PATH), {QStringLiteral("pick")});
    clickTargetWhenPicking(target_);
    ASSERT_TRUE(cli.waitForFinished(15000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const ColorValue picked =
        ColorValue::colorWithCalibratedRed(18 / 255.0, 200 / 255.0, 99 / 255.0, 1.0);
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()).trimmed().toStdString(),
              colorInformationOf(picked).hex);

    // Esc cancels: nothing printed, status 1.
    QProcess cancelled;
    cancelled.setProcessEnvironment(environment_);
    cancelled.start(QStringLiteral(TINTWELL_CLI_PATH),
                    {QStringLiteral("pick"), QStringLiteral("--format"), QStringLiteral("0")});
    // Waits for the grab, so the Escape key reaches the picker.
    ASSERT_TRUE(QTest::qWaitFor(pointerIsGrabbed, 15000));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(cancelled.waitForFinished(15000));
    EXPECT_EQ(cancelled.exitCode(), 1);
    EXPECT_TRUE(cancelled.readAllStandardOutput().isEmpty());
}

TEST_F(Instance, PickAndPrintWritesTheColorInTheFormatAsked) {
    const ColorValue picked =
        ColorValue::colorWithCalibratedRed(18 / 255.0, 200 / 255.0, 99 / 255.0, 1.0);
    // Both no format and "hex" print the hex form. "0" prints the notation
    // colorNotationFromStored(0) yields for that stored value.
    const struct {
        QStringList format;
        std::string printed;
    } cases[] = {
        {{}, colorInformationOf(picked).hex},
        {{QStringLiteral("--format"), QStringLiteral("hex")}, colorInformationOf(picked).hex},
        {{QStringLiteral("--format"), QStringLiteral("0")},
         colorStringForNotation(picked, *colorNotationFromStored(0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.join(' ').toStdString());
        QProcess app;
        app.setProcessEnvironment(environment_);
        // Each case is a separate application process given --pick --print plus the format. It
        // picks, prints to standard output and must exit with 0.
        app.start(QStringLiteral(TINTWELL_APP_PATH),
                  QStringList{QStringLiteral("--pick"), QStringLiteral("--print")} + c.format);
        clickTargetWhenPicking(target_);
        ASSERT_TRUE(app.waitForFinished(15000));
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(app.readAllStandardOutput()).trimmed().toStdString(),
                  c.printed);
    }
}

// --version and a bad --format must both end within 15 s without any click, so neither may reach
// picking.
TEST_F(Instance, VersionAndABadFormatAnswerWithoutStarting) {
    QProcess version;
    version.setProcessEnvironment(environment_);
    version.start(QStringLiteral(TINTWELL_APP_PATH), {QStringLiteral("--version")});
    ASSERT_TRUE(version.waitForFinished(15000));
    EXPECT_EQ(version.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(version.readAllStandardOutput()).trimmed(),
              QStringLiteral("Tintwell " TINTWELL_VERSION));

    QProcess bad;
    bad.setProcessEnvironment(environment_);
    // An unknown format ends with status 2 and says so on standard error.
    bad.start(QStringLiteral(TINTWELL_APP_PATH),
              {QStringLiteral("--pick"), QStringLiteral("--print"), QStringLiteral("--format"),
               QStringLiteral("nonsense")});
    ASSERT_TRUE(bad.waitForFinished(15000));
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(bad.readAllStandardError().contains("unknown --format"));
}

// With no DISPLAY and no bus address, under the offscreen platform, pick exits with 1, prints
// nothing and writes the message to standard error.
TEST_F(Instance, WhereNothingCanReadTheScreenThePickSaysSo) {
    // No X server, no session bus: neither way of picking works.
    QProcessEnvironment bare = environment_;
    bare.remove(QStringLiteral("DISPLAY"));
    bare.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    bare.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess cli;
    cli.setProcessEnvironment(bare);
    cli.start(QStringLiteral(TINTWELL_CLI_PATH), {QStringLiteral("pick")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(cli.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(cli.readAllStandardError().contains("Picking is not available"));

    QProcess bad;
    bad.setProcessEnvironment(bare);
    // Same bare environment, but the format is checked first, so status 2 comes before the status
    // 1 that picking would give.
    bad.start(QStringLiteral(TINTWELL_CLI_PATH),
              {QStringLiteral("pick"), QStringLiteral("--format"), QStringLiteral("nonsense")});
    ASSERT_TRUE(bad.waitForFinished(30000));
    EXPECT_EQ(bad.exitCode(), 2) << "a bad format is refused before picking";
}

} // namespace
} // namespace tw::qt
