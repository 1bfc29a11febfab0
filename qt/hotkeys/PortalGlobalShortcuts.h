// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/GlobalHotKeys.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>

namespace tw::qt {

// Global hot keys through the desktop portal (org.freedesktop.portal.GlobalShortcuts), the way
// on Wayland: one session, the hot keys bound in it with the recorded combination as the
// preferred trigger; the desktop may ask the user and may choose another key. Registering is
// answered later, so a refusal is not seen at registration (the hot key then never fires).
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
    // Whether the last binding was confirmed by the portal.
    bool isBound() const { return bound_; }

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
    void scheduleBind();
    void bind();
    QString request(const QString& token, const char* slot);

    QDBusConnection bus_;
    QString service_;
    QString applicationId_;
    int available_ = -1;
    bool sessionRequested_ = false;
    bool bindScheduled_ = false;
    bool bound_ = false;
    QString session_;
    QString pendingRequest_;
    const char* pendingSlot_ = nullptr;
    std::map<Handle, Shortcut> shortcuts_;
    Handle next_ = 1;
    int tokens_ = 0;
};

} // namespace tw::qt
