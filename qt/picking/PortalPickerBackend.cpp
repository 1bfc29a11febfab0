// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalPickerBackend.h"

#include "PortalColorPick.h"

namespace tw::qt {

PortalPickerBackend::PortalPickerBackend(QDBusConnection bus, const QString& service,
                                         QObject* parent)
    : ScreenPickerBackend(parent), portal_(new PortalColorPick(std::move(bus), service, this)) {
    connect(portal_, &PortalColorPick::finished, this,
            [this](PortalColorPick::Outcome outcome, const QColor& color) {
                switch (outcome) {
                case PortalColorPick::Outcome::picked:
                    Q_EMIT picked(color);
                    break;
                case PortalColorPick::Outcome::cancelled:
                    Q_EMIT cancelled();
                    break;
                case PortalColorPick::Outcome::unavailable:
                    Q_EMIT unavailable();
                    break;
                }
            });
}

PortalPickerBackend::~PortalPickerBackend() = default;

void PortalPickerBackend::start(const QString& parentWindow) {
    portal_->start(parentWindow);
    // Unless the portal answered at once, the request runs and the desktop has the pick.
    if (portal_->isRunning()) {
        Q_EMIT handedToDesktop();
    }
}

void PortalPickerBackend::cancel() {
    if (!portal_->isRunning()) {
        return;
    }
    // The portal's own dialog cannot be closed from here: its answer is no longer awaited.
    portal_->abandon();
    Q_EMIT cancelled();
}

} // namespace tw::qt
