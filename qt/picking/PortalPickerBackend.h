// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScreenPickerBackend.h"

#include <QDBusConnection>

namespace tw::qt {

class PortalColorPick;

// Picks through the desktop portal's color pick (Wayland, sandboxes): see PortalColorPick.
class PortalPickerBackend final : public ScreenPickerBackend {
    Q_OBJECT

public:
    PortalPickerBackend(QDBusConnection bus, const QString& service, QObject* parent = nullptr);
    ~PortalPickerBackend() override;

    void start(const QString& parentWindow) override;
    void cancel() override;

private:
    PortalColorPick* portal_;
};

} // namespace tw::qt
