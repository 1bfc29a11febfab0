// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalColorPick.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace tw::qt {
namespace {

// Object path and interfaces of the freedesktop portal API.
const QString kDesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The "color" result: (ddd), sRGB components from 0 to 1.
QColor colorFromResult(const QVariant& value) {
    // The value arrives as a QDBusArgument holding the D-Bus struct. Anything else yields an
    // invalid QColor, which handleResponse reports as unavailable.
    if (!value.canConvert<QDBusArgument>()) {
        return {};
    }
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)")) {
        return {};
    }
    double red = 0, green = 0, blue = 0;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    // Components outside 0..1 are pinned to the nearer end.
    auto clamp = [](double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); };
    return QColor::fromRgbF(static_cast<float>(clamp(red)), static_cast<float>(clamp(green)),
                            static_cast<float>(clamp(blue)));
}

} // namespace

// Builds the path the portal derives from the sender and token. For example, ":1.42" becomes
// "1_42", giving …/request/1_42/tintwell_pick_3.
QString portalRequestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':'))) {
        sender.remove(0, 1);
    }
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

PortalColorPick::PortalColorPick(QDBusConnection bus, QString service, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), service_(std::move(service)) {}

PortalColorPick::~PortalColorPick() {
    stopListening();
}

// The steps run in order: the version query, then callPickColor, then the Response signal, then
// finish. running_ is set at once, so a second start is ignored until finish or abandon.
void PortalColorPick::start(const QString& parentWindow) {
    if (running_) {
        return;
    }
    running_ = true;
    // Raising the generation makes replies to any earlier pick be dropped.
    ++generation_;
    if (!bus_.isConnected()) {
        // With no bus, finished is emitted synchronously, from inside start.
        finish(Outcome::unavailable);
        return;
    }
    // PickColor came with version 2 of the interface.
    QDBusMessage get = QDBusMessage::createMethodCall(
        service_, kDesktopPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kScreenshotInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get, kAnswerTimeoutMs), this);
    // This copy is compared with generation_ when the reply comes.
    const quint64 generation = generation_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation, parentWindow] {
                watcher->deleteLater();
                // A reply that arrives after abandon, or after a later start, is dropped. The
                // watcher is still deleted.
                if (!running_ || generation != generation_) {
                    return;
                }
                const QDBusPendingReply<QDBusVariant> reply = *watcher;
                if (reply.isError() ||
                    reply.value().variant().toUInt() < static_cast<uint>(kMinimumVersion)) {
                    finish(Outcome::unavailable);
                    return;
                }
                callPickColor(parentWindow);
            });
}

void PortalColorPick::callPickColor(const QString& parentWindow) {
    // The timer starts here so handleResponse can tell how soon a failure came.
    asked_.start();
    // Listen on the Request before calling: the answer may come before the call returns.
    const QString token = QStringLiteral("tintwell_pick_%1").arg(generation_);
    listenOn(portalRequestPath(bus_.baseService(), token));

    QDBusMessage call = QDBusMessage::createMethodCall(service_, kDesktopPath, kScreenshotInterface,
                                                       QStringLiteral("PickColor"));
    call << parentWindow << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerTimeoutMs), this);
    const quint64 generation = generation_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (!running_ || generation != generation_) {
            return;
        }
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            finish(Outcome::unavailable);
            return;
        }
        // Older portals choose the path themselves: follow the one they return.
        const QString handle = reply.value().path();
        if (handle != requestPath_) {
            listenOn(handle);
        }
    });
}

// Only one subscription exists at a time; the previous one is dropped first.
void PortalColorPick::listenOn(const QString& path) {
    stopListening();
    requestPath_ = path;
    bus_.connect(service_, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(handleResponse(uint, QVariantMap)));
}

void PortalColorPick::stopListening() {
    // An empty path means nothing is being listened to. The SLOT signature must match the one used
    // to connect.
    if (!requestPath_.isEmpty()) {
        bus_.disconnect(service_, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                        SLOT(handleResponse(uint, QVariantMap)));
        requestPath_.clear();
    }
}

void PortalColorPick::handleResponse(uint response, const QVariantMap& results) {
    // A Response that arrives while no pick runs is ignored.
    if (!running_) {
        return;
    }
    switch (response) {
    // Per the portal Request protocol, 0 is success, 1 is cancelled by the user, and other values
    // mean the call ended otherwise.
    case 0: {
        const QColor color = colorFromResult(results.value(QStringLiteral("color")));
        // A success without a usable color counts as unavailable.
        finish(color.isValid() ? Outcome::picked : Outcome::unavailable, color);
        break;
    }
    case 1:
        finish(Outcome::cancelled);
        break;
    default:
        // Refused at once (no permission, no way to read the screen), or ended by the user.
        finish(asked_.isValid() && asked_.elapsed() >= refusalWindowMs_ ? Outcome::cancelled
                                                                        : Outcome::unavailable);
        break;
    }
}

// Nothing is emitted. Raising the generation makes watcher callbacks still pending drop their
// replies.
void PortalColorPick::abandon() {
    stopListening();
    running_ = false;
    ++generation_;
}

// Listening stops and running_ clears before the emit, so a slot connected to finished can call
// start again at once.
void PortalColorPick::finish(Outcome outcome, const QColor& color) {
    stopListening();
    running_ = false;
    Q_EMIT finished(outcome, color);
}

} // namespace tw::qt
