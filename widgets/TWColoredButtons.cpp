// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWColoredButtons.h"

#include "Appearance.h"

#include <QEvent>
#include <QFontDatabase>

namespace tw::widgets {

TWColoredTitleButton::TWColoredTitleButton(const QColor& titleColor, const QString& text,
                                           QWidget* parent, const QColor& darkTitleColor)
    : QPushButton(text, parent), titleColor_(titleColor), darkTitleColor_(darkTitleColor) {
    // Applied in the constructor, so the title has its color from the first paint.
    applyTitleColor();
}

QColor TWColoredTitleButton::titleColor() const {
    // The dark color is used only when one was given (valid) and the palette is dark; in every
    // other case the plain title color.
    return darkTitleColor_.isValid() && isDarkAppearance(palette()) ? darkTitleColor_ : titleColor_;
}

void TWColoredTitleButton::applyTitleColor() {
    // setPalette sends a PaletteChange event itself; the flag makes changeEvent skip that event
    // instead of applying the color again.
    applying_ = true;
    QPalette p = palette();
    // Only the active and inactive groups are set, so a disabled button keeps the style's disabled
    // text color.
    p.setColor(QPalette::Active, QPalette::ButtonText, titleColor());
    p.setColor(QPalette::Inactive, QPalette::ButtonText, titleColor());
    setPalette(p);
    applying_ = false;
}

void TWColoredTitleButton::changeEvent(QEvent* event) {
    // A new application palette would otherwise take the title color away.
    if (event->type() == QEvent::PaletteChange && !applying_ &&
        palette().color(QPalette::Active, QPalette::ButtonText) != titleColor()) {
        applyTitleColor();
    }
    QPushButton::changeEvent(event);
}

TWBoldBlueButton::TWBoldBlueButton(const QString& text, QWidget* parent)
    : TWColoredTitleButton(QColor::fromRgbF(0.173f, 0.498f, 0.957f), text, parent) {
    // Starts from the system's general font so only the size is changed.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(15);
    setFont(font);
}

TWGrayNormalButton::TWGrayNormalButton(const QString& text, QWidget* parent)
    : TWColoredTitleButton(QColor::fromRgbF(0.325f, 0.325f, 0.325f, 0.975f), text, parent,
                           QColor::fromRgbF(0.675f, 0.675f, 0.675f, 0.975f)) {}

TWRedNormalButton::TWRedNormalButton(const QString& text, QWidget* parent)
    : TWColoredTitleButton(QColor::fromRgbF(0.973f, 0.137f, 0.173f), text, parent) {}

TWGreenNormalButton::TWGreenNormalButton(const QString& text, QWidget* parent)
    : TWColoredTitleButton(QColor::fromRgbF(0.282f, 0.676f, 0.041f), text, parent) {}

} // namespace tw::widgets
