// SPDX-License-Identifier: GPL-3.0-or-later
// Paste Color: the clipboard's CSS color text becomes the current color.

#include "AppDelegate.h"
#include "colormodel/CssColorText.h"

namespace tw::app {

void AppDelegate::pasteColor() {
    const auto text = ports_.clipboard.plainText();
    const auto color = text ? colorFromCssText(*text) : std::nullopt;
    if (!color) {
        ports_.beep.beep();
        return;
    }
    showInformationView();
    setWellColorAndObserve(*color);
}

} // namespace tw::app
