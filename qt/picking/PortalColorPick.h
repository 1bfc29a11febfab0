// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDBusConnection>
#include <QElapsedTimer>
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
    // How long the portal's answers (its version, the Request of a pick) are awaited. A portal
    // starting cold can take half a minute; the user ends a pick that takes too long.
    static constexpr int kAnswerTimeoutMs = 180000;
    // A failure answered sooner than this after the pick was asked for is the portal's refusal;
    // a later one ended a pick the user had in front of them (the wlroots portal answers Escape
    // with a failure) and is taken as cancelled.
    static constexpr int kRefusalWindowMs = 1000;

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
    // Tests shorten the refusal window.
    void setRefusalWindow(int milliseconds) { refusalWindowMs_ = milliseconds; }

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
    int refusalWindowMs_ = kRefusalWindowMs;
    QElapsedTimer asked_; // since PickColor was called
    // Each pick has its own token, so an answer to an earlier pick is never taken for this one.
    quint64 generation_ = 0;
};

// The object path of the Request a portal call with this token will use for this connection.
QString portalRequestPath(const QString& uniqueName, const QString& token);

} // namespace tw::qt
