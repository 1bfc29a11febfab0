// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenEyedropper.h"

#include "PortalColorPick.h"
#include "X11LoupePicker.h"
#include "qt/support/QtText.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

namespace tw::qt {

std::vector<app::ScreenPicker> ScreenEyedropper::sessionOrder() {
    app::SessionFacts session;
    session.waylandDisplay = ss(qEnvironmentVariable("WAYLAND_DISPLAY"));
    session.sessionType = ss(qEnvironmentVariable("XDG_SESSION_TYPE"));
    session.qtPlatform = ss(QGuiApplication::platformName());
    session.sandboxed =
        QFileInfo::exists(QStringLiteral("/.flatpak-info")) || !qEnvironmentVariableIsEmpty("SNAP");
    session.hasX11Display = !qEnvironmentVariableIsEmpty("DISPLAY");
    return app::screenPickerOrder(session);
}

QString ScreenEyedropper::unavailableMessage() {
    return tr("Picking is not available: this desktop lets no application read the screen.");
}

ScreenEyedropper::ScreenEyedropper(QWidget* parent)
    : ScreenEyedropper(sessionOrder(), QDBusConnection::sessionBus(),
                       QStringLiteral("org.freedesktop.portal.Desktop"), parent) {}

ScreenEyedropper::ScreenEyedropper(std::vector<app::ScreenPicker> order, QDBusConnection bus,
                                   const QString& portalService, QWidget* parent)
    : QObject(parent), order_(std::move(order)), bus_(std::move(bus)),
      portalService_(portalService), window_(parent) {}

ScreenEyedropper::~ScreenEyedropper() {
    delete x11_;
}

X11LoupePicker* ScreenEyedropper::x11Picker() {
    if (x11_ == nullptr) {
        x11_ = new X11LoupePicker;
        connect(x11_, &X11LoupePicker::picked, this, [this](const QColor& color) {
            picking_ = false;
            Q_EMIT picked(color);
        });
        connect(x11_, &X11LoupePicker::cancelled, this, [this] {
            picking_ = false;
            Q_EMIT cancelled();
        });
        connect(x11_, &X11LoupePicker::failed, this, [this] { tryFrom(current_ + 1); });
    }
    return x11_;
}

void ScreenEyedropper::start() {
    if (picking_) {
        return;
    }
    picking_ = true;
    tryFrom(0);
}

void ScreenEyedropper::tryFrom(std::size_t index) {
    for (current_ = index; current_ < order_.size(); ++current_) {
        switch (order_[current_]) {
        case app::ScreenPicker::portal:
            if (portal_ == nullptr) {
                portal_ = new PortalColorPick(bus_, portalService_, this);
                connect(portal_, &PortalColorPick::finished, this,
                        [this](PortalColorPick::Outcome outcome, const QColor& color) {
                            onPortalFinished(static_cast<int>(outcome), color);
                        });
            }
            // The portal answers later (or at once, through finished()).
            portal_->start(parentWindowIdentifier());
            return;
        case app::ScreenPicker::x11:
            if (x11Picker()->start()) {
                return;
            }
            break;
        }
    }
    picking_ = false;
    Q_EMIT unavailable(unavailableMessage());
}

void ScreenEyedropper::onPortalFinished(int outcome, const QColor& color) {
    if (!picking_) {
        return;
    }
    switch (static_cast<PortalColorPick::Outcome>(outcome)) {
    case PortalColorPick::Outcome::picked:
        picking_ = false;
        Q_EMIT picked(color);
        break;
    case PortalColorPick::Outcome::cancelled:
        picking_ = false;
        Q_EMIT cancelled();
        break;
    case PortalColorPick::Outcome::unavailable:
        tryFrom(current_ + 1);
        break;
    }
}

void ScreenEyedropper::cancel() {
    if (!picking_) {
        return;
    }
    if (x11_ != nullptr && x11_->isPicking()) {
        x11_->cancel(); // sends cancelled() through the connection above
        return;
    }
    if (portal_ != nullptr) {
        portal_->abandon();
    }
    picking_ = false;
    Q_EMIT cancelled();
}

QString ScreenEyedropper::parentWindowIdentifier() const {
    if (window_ == nullptr || !window_->window()->isVisible() ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    return QStringLiteral("x11:%1").arg(window_->window()->winId(), 0, 16);
}

} // namespace tw::qt
