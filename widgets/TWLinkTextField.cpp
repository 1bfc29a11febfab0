// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWLinkTextField.h"

#include "LinkAddress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tw::widgets {

TWLinkTextField::TWLinkTextField(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    // Copies the palette's Link color into WindowText, the role QLabel draws its text with.
    applyLinkLook();
}

void TWLinkTextField::applyLinkLook() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Link));
    setPalette(p);
}

void TWLinkTextField::changeEvent(QEvent* event) {
    // setPalette inside applyLinkLook raises another PaletteChange; the color comparison stops
    // that from repeating forever, while a new palette that resets WindowText still gets the link
    // color back.
    if (event->type() == QEvent::PaletteChange &&
        palette().color(QPalette::WindowText) != palette().color(QPalette::Link)) {
        applyLinkLook();
    }
    QLabel::changeEvent(event);
}

void TWLinkTextField::openURLInBrowser() {
    // An empty address only beeps and opens nothing.
    const QUrl address = linkFieldAddress(toolTip());
    if (address.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (openInBrowser(address)) {
        // The log line appears only when openInBrowser reports success.
        qInfo("URL Loaded");
    }
}

void TWLinkTextField::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release inside the label opens the link, so dragging off before releasing
    // cancels it; any other release goes to QLabel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        openURLInBrowser();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TWLinkTextField::keyPressEvent(QKeyEvent* event) {
    // Space, Return and the keypad's Enter all open the link; any other key is left to QLabel.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        openURLInBrowser();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace tw::widgets
