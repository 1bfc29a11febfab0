// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenEyedropper.h"

#include "PortalColorPick.h"
#include "X11LoupePicker.h"
#include "qt/support/QtText.h"

#include <QCursor>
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
    hidePointerImage(false);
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
            if (picking_ && portal_->isRunning()) {
                hidePointerImage(true);
                Q_EMIT waitingForDesktop();
            }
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
    hidePointerImage(false);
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
    hidePointerImage(false);
    picking_ = false;
    Q_EMIT cancelled();
}

void ScreenEyedropper::hidePointerImage(bool hide) {
    // Desktops that draw the pointer into the picture they take (sway without a hardware cursor,
    // virtual machines, screen sharing) would give the pointer's pixel where it is over one of
    // our windows: while the desktop picks, our windows show no pointer. Its own picker shows
    // its own over the screen.
    if (hide == pointerHidden_ ||
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    pointerHidden_ = hide;
    if (hide) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

QString ScreenEyedropper::parentWindowIdentifier() const {
    if (window_ == nullptr || !window_->window()->isVisible() ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    return QStringLiteral("x11:%1").arg(window_->window()->winId(), 0, 16);
}

} // namespace tw::qt
