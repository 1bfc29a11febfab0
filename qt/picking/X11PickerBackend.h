// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScreenPickerBackend.h"

namespace tw::qt {

class X11LoupePicker;

// Picks the X server's pixels with a loupe: see X11LoupePicker.
class X11PickerBackend final : public ScreenPickerBackend {
    Q_OBJECT

public:
    explicit X11PickerBackend(QObject* parent = nullptr);
    ~X11PickerBackend() override;

    void start(const QString& parentWindow) override;
    void cancel() override;

    // The loupe window (tests drive it).
    X11LoupePicker* loupe() const { return loupe_; }

private:
    // A top-level window of its own, so not a child of this object.
    X11LoupePicker* loupe_;
};

} // namespace tw::qt
