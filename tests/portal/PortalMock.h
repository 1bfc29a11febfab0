// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusInterface>
#include <QProcess>
#include <QString>
#include <QVariantMap>

namespace tw::testing {

// The stand-in desktop portal (portal_mock.py under python3-dbusmock) on the session bus of the
// test; dbus-run-session gives every run a private bus.
class PortalMock {
public:
    PortalMock();
    ~PortalMock();

    bool isRunning() const { return running_; }
    // How the next portal calls answer: the response code, when (negative: before the call
    // returns; otherwise this many milliseconds after), the Screenshot version, and whether the
    // Request lives at the path the caller predicts ("predicted") or elsewhere ("other").
    void configure(uint response, int delayMs, int version, const QString& handleMode);
    // How the desktop binds shortcuts: "on-bind" binds those BindShortcuts gives, "create-only"
    // (KDE Plasma 5.27) those given to CreateSession; the refused ones are never bound.
    void configureShortcuts(const QString& mode, const QStringList& refused = {});
    // Sends GlobalShortcuts.Activated for the shortcut.
    void activate(const QString& shortcutId);
    QVariantMap state();

    static constexpr const char* kService = "org.freedesktop.portal.Desktop";

private:
    QDBusMessage call(const QString& method, const QVariantList& arguments);

    QProcess process_;
    bool running_ = false;
};

} // namespace tw::testing
