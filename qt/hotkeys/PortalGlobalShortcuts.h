// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/GlobalHotKeys.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>

namespace tw::qt {

// Global hot keys through the desktop portal (org.freedesktop.portal.GlobalShortcuts), the way
// on Wayland: one session holding the hot keys, each with the recorded combination as the
// preferred trigger; the desktop may ask the user and may choose another key. Desktops differ in
// where they take the hot keys (KDE Plasma 5.27 binds those given when the session is made and
// ignores later bindings), so every change makes a new session with the hot keys given both
// ways. The answer to the binding lists what the desktop bound: a hot key missing from it is
// not registered (boundChanged() tells when the answer is in).
class PortalGlobalShortcuts final : public QObject, public platform::GlobalHotKeys {
    Q_OBJECT

public:
    explicit PortalGlobalShortcuts(
        QDBusConnection bus = QDBusConnection::sessionBus(),
        QString service = QStringLiteral("org.freedesktop.portal.Desktop"),
        QString applicationId = QStringLiteral("org.tintwell.Tintwell"));
    ~PortalGlobalShortcuts() override;

    // Whether the desktop has the portal (asks it once; blocks for the answer).
    bool isAvailable();

    Handle registerHotKey(std::string_view identifier, std::string_view name,
                          platform::KeyCombo combo, std::function<void()> action) override;
    void unregisterHotKey(Handle handle) override;

    // The session's object path once created; empty before.
    QString sessionPath() const { return session_; }
    // Whether the last binding was answered and bound every hot key asked for.
    bool isBound() const { return bound_; }
    // Whether the desktop has answered the binding of the current hot keys.
    bool isSettled() const { return settled_; }
    // Whether the last answer listed the hot key of this name.
    bool isBound(const QString& name) const { return boundNames_.contains(name); }

    // The portal's text for a combination: "CTRL+SHIFT+c".
    static QString triggerText(platform::KeyCombo combo);

Q_SIGNALS:
    void boundChanged();

private Q_SLOTS:
    void handleSessionResponse(uint response, const QVariantMap& results);
    void handleBindResponse(uint response, const QVariantMap& results);
    void handleActivated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong,
                         const QVariantMap&);

private:
    struct Shortcut {
        QString id;
        platform::KeyCombo combo;
        std::function<void()> action;
    };
    void createSession();
    void closeSession();
    void scheduleBind();
    void bind();
    void bindInSession();
    QVariant shortcutList() const;
    QString request(const QString& token, const char* slot);

    QDBusConnection bus_;
    QString service_;
    QString applicationId_;
    int available_ = -1;
    bool bindScheduled_ = false;
    bool busy_ = false;  // a session or a binding is asked for and not yet answered
    bool dirty_ = false; // the hot keys changed while busy
    bool bound_ = false;
    bool settled_ = false;
    QStringList boundNames_;
    bool listening_ = false;
    QString session_;
    QString pendingRequest_;
    const char* pendingSlot_ = nullptr;
    std::map<Handle, Shortcut> shortcuts_;
    Handle next_ = 1;
    int tokens_ = 0;
};

} // namespace tw::qt
