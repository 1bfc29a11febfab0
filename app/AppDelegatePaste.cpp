// SPDX-License-Identifier: GPL-3.0-or-later
// Paste Color and color texts dropped on the well: a CSS color text becomes the current color.

#include "AppDelegate.h"
#include "colormodel/CssColorText.h"

namespace tw::app {

bool AppDelegate::takeColorText(std::string_view text) {
    const auto color = colorFromCssText(text);
    if (!color) {
        ports_.beep.beep();
        return false;
    }
    showInformationView();
    setWellColorAndObserve(*color);
    return true;
}

void AppDelegate::pasteColor() {
    const auto text = ports_.clipboard.plainText();
    if (!text) {
        ports_.beep.beep();
        return;
    }
    takeColorText(*text);
}

} // namespace tw::app
