// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWLinkButton.h"

#include "LinkAddress.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tw::widgets {

// The underline goes into the widget's own font, so sizeHint measures and paintEvent draws the
// same underlined text. Every clicked signal, from mouse or keyboard, is routed to
// openURLInBrowser.
TWLinkButton::TWLinkButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    connect(this, &QAbstractButton::clicked, this, &TWLinkButton::openURLInBrowser);
}

QColor TWLinkButton::linkColor() {
    return QColor::fromRgbF(0.082f, 0.424f, 1.0f);
}

QSize TWLinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Six pixels of width and four of height are added to the text's extent; a title 60 wide in a
    // font 16 high gives 66 by 20.
    return {metrics.horizontalAdvance(text()) + 6, metrics.height() + 4};
}

// The tool tip is parsed as it stands, with no scheme added and no check for emptiness, and the
// result of openInBrowser is not used.
void TWLinkButton::openURLInBrowser() {
    openInBrowser(QUrl(toolTip()));
}

void TWLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor color = linkColor();
    // Pressed darkens the blue; the disabled alpha is applied afterwards, so a disabled pressed
    // button gets both.
    if (isDown()) {
        color = color.darker(130);
    }
    if (!isEnabled()) {
        color.setAlphaF(0.4f);
    }
    painter.setPen(color);
    painter.setFont(font());
    // With TextShowMnemonic an ampersand in the title marks a shortcut letter and is not drawn
    // itself.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace tw::widgets
