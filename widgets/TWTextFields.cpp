// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWTextFields.h"

#include "Appearance.h"
#include "FixedWidthFont.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>

namespace tw::widgets {

TWShadowTextField::TWShadowTextField(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // The label owns the effect; blur 0 and offset (0, 1) give a sharp copy of the text one pixel
    // lower.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(0);
    shadow->setOffset(0, 1);
    setGraphicsEffect(shadow);
    updateShadow();
}

void TWShadowTextField::updateShadow() {
    // Relies on the effect set in the constructor still being the label's graphics effect.
    auto* shadow = static_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    // Dark palettes get translucent black, light ones translucent white.
    shadow->setColor(isDarkAppearance(palette()) ? QColor(0, 0, 0, 160)
                                                 : QColor(255, 255, 255, 200));
}

void TWShadowTextField::changeEvent(QEvent* event) {
    // The shadow color is chosen again whenever the palette changes, for example on a switch
    // between light and dark.
    if (event->type() == QEvent::PaletteChange) {
        updateShadow();
    }
    QLabel::changeEvent(event);
}

TWPreferencesTextView::TWPreferencesTextView(QWidget* parent) : QPlainTextEdit(parent) {
    const QFont font = fixedWidthFont(11);
    setFont(font);
    // The document gets the font too, so laid-out text uses it and not only the widget.
    document()->setDefaultFont(font);
    document()->setDocumentMargin(0);
    // The document margin is zeroed so that only the viewport margins set the 5 pixels above and
    // below.
    setViewportMargins(0, 5, 0, 5);
}

TWKeyPanel::TWKeyPanel(QWidget* parent) : QWidget(parent, Qt::Tool) {
    // Showing the tool window activates it, and StrongFocus lets it take focus by tab or click.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFocusPolicy(Qt::StrongFocus);
}

} // namespace tw::widgets
