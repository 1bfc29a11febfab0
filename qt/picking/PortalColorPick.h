// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace tw::qt {

// One color pick through the desktop portal (org.freedesktop.portal.Screenshot.PickColor),
// which works on Wayland and in sandboxes: the desktop lets the user pick and answers through a
// Request object.
class PortalColorPick : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        picked,      // the user picked a color
        cancelled,   // the user cancelled
        unavailable, // no portal, too old a portal, or the portal could not pick
    };
    Q_ENUM(Outcome)

    static constexpr int kMinimumVersion = 2;

    explicit PortalColorPick(QDBusConnection bus = QDBusConnection::sessionBus(),
                             QString service = QStringLiteral("org.freedesktop.portal.Desktop"),
                             QObject* parent = nullptr);
    ~PortalColorPick() override;

    // Starts a pick; parentWindow is the portal's window identifier ("x11:…"), or empty.
    // Ignored while a pick runs.
    void start(const QString& parentWindow = {});
    bool isRunning() const { return running_; }
    // Stops listening: a later answer of the portal is ignored, finished() is not sent.
    void abandon();

Q_SIGNALS:
    // Sent once per start(); color is valid only for Outcome::picked.
    void finished(tw::qt::PortalColorPick::Outcome outcome, const QColor& color);

private Q_SLOTS:
    void handleResponse(uint response, const QVariantMap& results);

private:
    void callPickColor(const QString& parentWindow);
    void listenOn(const QString& path);
    void stopListening();
    void finish(Outcome outcome, const QColor& color = {});

    QDBusConnection bus_;
    QString service_;
    QString requestPath_;
    bool running_ = false;
    // Each pick has its own token, so an answer to an earlier pick is never taken for this one.
    quint64 generation_ = 0;
};

// The object path of the Request a portal call with this token will use for this connection.
QString portalRequestPath(const QString& uniqueName, const QString& token);

} // namespace tw::qt
