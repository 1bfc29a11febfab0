// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoticePane.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tw::pickerui {

// Builds a centered two-label notice: a bold title at 1.15 times the default point size, and an
// explanation in the placeholder color. Both labels wrap, so the text reflows when the pane is
// narrow.
NoticePane::NoticePane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TintwellApplicationNone"));
    auto* title = new QLabel(tr("Tintwell is not installed"), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    auto* text = new QLabel(
        tr("This pane shows the palettes and schemes of your Tintwell library.\n\nStart Tintwell "
           "once and turn on \"Enable ColorPicker Plugin\" in its preferences; then open this "
           "color panel again."),
        this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // The stretches of 1 above and 2 below split the spare height one third to two thirds, so the
    // text sits above the middle.
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(text);
    layout->addStretch(2);
}

} // namespace tw::pickerui
