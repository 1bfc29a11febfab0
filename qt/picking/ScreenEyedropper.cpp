// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenEyedropper.h"

#include "X11PickerBackend.h"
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
    : QObject(parent), order_(std::move(order)), setting_{std::move(bus), portalService},
      window_(parent) {}

ScreenEyedropper::~ScreenEyedropper() {
    hidePointerImage(false);
}

ScreenPickerBackend* ScreenEyedropper::backend(app::ScreenPicker id) {
    if (const auto found = backends_.find(id); found != backends_.end()) {
        return found->second;
    }
    ScreenPickerBackend* made = makeScreenPickerBackend(id, setting_, this);
    backends_.emplace(id, made);
    if (made == nullptr) {
        return nullptr;
    }
    // Only the backend of the pick under way is heard.
    connect(made, &ScreenPickerBackend::picked, this, [this, made](const QColor& color) {
        if (current() == made) {
            hidePointerImage(false);
            picking_ = false;
            Q_EMIT picked(color);
        }
    });
    connect(made, &ScreenPickerBackend::cancelled, this, [this, made] {
        if (current() == made) {
            hidePointerImage(false);
            picking_ = false;
            Q_EMIT cancelled();
        }
    });
    connect(made, &ScreenPickerBackend::unavailable, this, [this, made] {
        if (current() == made) {
            hidePointerImage(false);
            tryFrom(current_ + 1);
        }
    });
    // While the desktop has the pick, our windows show no pointer and the user is told that a
    // pick is under way.
    connect(made, &ScreenPickerBackend::handedToDesktop, this, [this, made] {
        if (current() == made) {
            hidePointerImage(true);
            Q_EMIT waitingForDesktop();
        }
    });
    return made;
}

ScreenPickerBackend* ScreenEyedropper::current() const {
    if (!picking_ || current_ >= order_.size()) {
        return nullptr;
    }
    const auto found = backends_.find(order_[current_]);
    return found != backends_.end() ? found->second : nullptr;
}

X11LoupePicker* ScreenEyedropper::x11Picker() {
    auto* x11 = qobject_cast<X11PickerBackend*>(backend(app::ScreenPicker::x11));
    return x11 != nullptr ? x11->loupe() : nullptr;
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
        if (ScreenPickerBackend* next = backend(order_[current_])) {
            // The answer comes later, or at once: unavailable() then goes on to the next.
            next->start(parentWindowIdentifier());
            return;
        }
    }
    picking_ = false;
    Q_EMIT unavailable(unavailableMessage());
}

void ScreenEyedropper::cancel() {
    if (!picking_) {
        return;
    }
    if (ScreenPickerBackend* running = current()) {
        running->cancel(); // its cancelled() ends the pick through the connection above
    }
    hidePointerImage(false);
    if (picking_) {
        picking_ = false;
        Q_EMIT cancelled();
    }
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
