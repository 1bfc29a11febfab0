// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalMock.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>

namespace tw::testing {

PortalMock::PortalMock() {
    // The child's standard error goes straight to the test's own standard error, so messages from
    // the dbusmock template show up in the test log.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                    QStringLiteral(TINTWELL_PORTAL_MOCK)});
    // If python3 does not start within 5 seconds, running_ stays false; the tests check
    // isRunning() before they use the portal.
    if (!process_.waitForStarted(5000)) {
        return;
    }
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QElapsedTimer clock;
    clock.start();
    // The wait polls every 20 ms without running an event loop. The constructor can block its
    // thread for up to 15 seconds, and running_ is set only once kService is owned on the session
    // bus.
    while (clock.elapsed() < 15000) {
        if (bus != nullptr && bus->isServiceRegistered(QString::fromLatin1(kService))) {
            running_ = true;
            return;
        }
        QThread::msleep(20);
    }
}

// terminate() only asks the process to stop. The destructor then waits at most 3 seconds and kills
// nothing if the process is still there.
PortalMock::~PortalMock() {
    process_.terminate();
    process_.waitForFinished(3000);
}

// Every control method is called on the portal's object path under the test-only control
// interface. The call waits for the reply, and whatever comes back, including an error reply, goes
// to the caller unchanged.
QDBusMessage PortalMock::call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.tintwell.Test.PortalControl"), method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

void PortalMock::configure(uint response, int delayMs, int version, const QString& handleMode) {
    // The first argument is this connection's own unique bus name from baseService(), ahead of the
    // four documented settings.
    call(QStringLiteral("Configure"),
         {QDBusConnection::sessionBus().baseService(), response, delayMs, version, handleMode});
}

void PortalMock::configureShortcuts(const QString& mode, const QStringList& refused) {
    call(QStringLiteral("ConfigureShortcuts"), {mode, refused});
}

void PortalMock::activate(const QString& shortcutId) {
    call(QStringLiteral("Activate"), {shortcutId});
}

QVariantMap PortalMock::state() {
    const QDBusMessage reply = call(QStringLiteral("State"), {});
    // A reply without arguments gives an empty map. Otherwise qdbus_cast converts the first
    // argument, and it also unwraps a dict that arrives as a QDBusArgument.
    if (reply.arguments().isEmpty()) {
        return {};
    }
    return qdbus_cast<QVariantMap>(reply.arguments().first());
}

} // namespace tw::testing
