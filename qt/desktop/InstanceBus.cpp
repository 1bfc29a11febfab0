// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <cstdio>

namespace tw::qt {

InstanceBus::InstanceBus(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

// The name and the object are released only when this instance claimed them as the first one.
InstanceBus::~InstanceBus() {
    if (registered_) {
        bus_.unregisterService(QString::fromLatin1(kServiceName));
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
    }
}

// Returns alone when there is no bus connection or the object cannot be exported; first when the
// name is won; handedOver when the running owner answered the request.
InstanceBus::Role InstanceBus::claimOrHandOver(const StartRequest& request) {
    if (!bus_.isConnected()) {
        return Role::alone;
    }
    // The object first, so that it is there the moment the name is ours.
    if (!bus_.registerObject(QString::fromLatin1(kObjectPath), this,
                             QDBusConnection::ExportScriptableSlots)) {
        return Role::alone;
    }
    if (bus_.registerService(QString::fromLatin1(kServiceName))) {
        registered_ = true;
        return Role::first;
    }
    // Another process holds the name, so this object is withdrawn before the request is passed to
    // that process.
    bus_.unregisterObject(QString::fromLatin1(kObjectPath));
    if (handOver(request)) {
        return Role::handedOver;
    }
    std::fprintf(stderr, "tintwell: the running instance does not answer; starting another\n");
    return Role::alone;
}

// Sends Open when there are files, then Pick when requested; Show is sent only when there are
// neither files nor a pick. Each call blocks for up to 10 seconds, and only a reply message counts
// as success.
bool InstanceBus::handOver(const StartRequest& request) {
    auto call = [this](const char* method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString::fromLatin1(kServiceName), QString::fromLatin1(kObjectPath),
            QString::fromLatin1(kServiceName), QString::fromLatin1(method));
        message.setArguments(arguments);
        return bus_.call(message, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
    };
    if (!request.files.isEmpty() && !call("Open", {request.files})) {
        return false;
    }
    if (request.pick) {
        return call("Pick", {});
    }
    return !request.files.isEmpty() || call("Show", {});
}

// Show, Pick and Open only forward to their handlers and do nothing while a handler is unset.
void InstanceBus::Show() {
    if (onShow) {
        onShow();
    }
}

void InstanceBus::Pick() {
    if (onPick) {
        onPick();
    }
}

void InstanceBus::Open(const QStringList& paths) {
    if (onOpen) {
        onOpen(paths);
    }
}

} // namespace tw::qt
