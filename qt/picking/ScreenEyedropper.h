// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScreenPickerBackends.h"
#include "app/ScreenPickerOrder.h"

#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <map>
#include <vector>

class QWidget;

namespace tw::qt {

class X11LoupePicker;

// Picks one color from anywhere on the screen, the way the session allows: the desktop portal
// on Wayland and in sandboxes, the X server's pixels with a loupe on X11. When the first way
// fails the next is tried; when none works, unavailable() says so. The ways are the backends
// of ScreenPickerBackends.h.
class ScreenEyedropper : public QObject {
    Q_OBJECT

public:
    // parent: the window the pick belongs to (the portal places its dialog over it), or null.
    explicit ScreenEyedropper(QWidget* parent = nullptr);
    // With an explicit order and portal (tests).
    ScreenEyedropper(std::vector<app::ScreenPicker> order, QDBusConnection bus,
                     const QString& portalService, QWidget* parent = nullptr);
    ~ScreenEyedropper() override;

    bool isPicking() const { return picking_; }
    const std::vector<app::ScreenPicker>& order() const { return order_; }
    // The X11 picker (its loupe), created on first use.
    X11LoupePicker* x11Picker();

    // The order this session calls for.
    static std::vector<app::ScreenPicker> sessionOrder();
    static QString unavailableMessage();

public Q_SLOTS:
    void start();
    void cancel();

Q_SIGNALS:
    void picked(const QColor& color);
    void cancelled();
    // The desktop has the pick (its own picker shows, or will once it has started): the pick
    // ends with one of the signals here, or with cancel().
    void waitingForDesktop();
    // No way of picking worked; the message is for the user.
    void unavailable(const QString& message);

private:
    // The backend of that name, made on first use.
    ScreenPickerBackend* backend(app::ScreenPicker id);
    // The backend of the pick under way, or null.
    ScreenPickerBackend* current() const;
    void tryFrom(std::size_t index);
    QString parentWindowIdentifier() const;
    void hidePointerImage(bool hide);

    std::vector<app::ScreenPicker> order_;
    ScreenPickerSetting setting_;
    QPointer<QWidget> window_;
    std::map<app::ScreenPicker, ScreenPickerBackend*> backends_;
    std::size_t current_ = 0;
    bool picking_ = false;
    bool pointerHidden_ = false;
};

} // namespace tw::qt
