// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11PickerBackend.h"

#include "X11LoupePicker.h"

namespace tw::qt {

X11PickerBackend::X11PickerBackend(QObject* parent)
    : ScreenPickerBackend(parent), loupe_(new X11LoupePicker) {
    connect(loupe_, &X11LoupePicker::picked, this, &ScreenPickerBackend::picked);
    connect(loupe_, &X11LoupePicker::cancelled, this, &ScreenPickerBackend::cancelled);
    // The screen could not be read at the moment of the pick.
    connect(loupe_, &X11LoupePicker::failed, this, &ScreenPickerBackend::unavailable);
}

X11PickerBackend::~X11PickerBackend() {
    delete loupe_;
}

void X11PickerBackend::start(const QString& /*parentWindow*/) {
    if (!loupe_->start()) {
        Q_EMIT unavailable();
    }
}

void X11PickerBackend::cancel() {
    loupe_->cancel(); // sends cancelled() through the connection above
}

} // namespace tw::qt
