// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <functional>

namespace tw::qt {

// What a start of the application asks for.
struct StartRequest {
    bool pick = false; // pick a color from the screen and make it the current color
    QStringList files; // library and palette files to open (absolute paths)
};

// The running application's object on the session bus: the well-known name
// org.tintwell.Tintwell, object /org/tintwell/Tintwell, interface org.tintwell.Tintwell with
// Show(), Pick() and Open(as). A later start of the program hands its request to it and exits.
class InstanceBus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tintwell.Tintwell")

public:
    static constexpr const char* kServiceName = "org.tintwell.Tintwell";
    static constexpr const char* kObjectPath = "/org/tintwell/Tintwell";

    enum class Role {
        first,      // this process holds the name and serves the requests
        handedOver, // another process holds it and has taken the request
        alone,      // no session bus, or the holder did not answer: this process runs by itself
    };

    explicit InstanceBus(QDBusConnection bus = QDBusConnection::sessionBus(),
                         QObject* parent = nullptr);
    ~InstanceBus() override;

    // Becomes the running instance, or hands the request to the one that is.
    Role claimOrHandOver(const StartRequest& request);

    std::function<void()> onShow;
    std::function<void()> onPick;
    std::function<void(const QStringList&)> onOpen;

public Q_SLOTS:
    Q_SCRIPTABLE void Show();
    Q_SCRIPTABLE void Pick();
    Q_SCRIPTABLE void Open(const QStringList& paths);

private:
    bool handOver(const StartRequest& request);

    QDBusConnection bus_;
    bool registered_ = false;
};

} // namespace tw::qt
