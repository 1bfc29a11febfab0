// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::platform {

// The floating color panel that edits the current-color well.
class ColorPanel {
public:
    virtual ~ColorPanel() = default;
    // Continuous updates while the user drags, the color-wheel mode, the opacity slider.
    virtual void configureForCurrentColor() = 0;
    // Activates the current-color well and brings the panel up for it.
    virtual void showForCurrentColor() = 0;
    virtual void close() = 0;
};

} // namespace tw::platform
