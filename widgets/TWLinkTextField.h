// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace tw::widgets {

// A text drawn as a link (the palette's link color, underlined, pointing-hand cursor). Clicking
// it, or Space or Return while it has focus, opens its tool tip as a web address: an empty tool
// tip only beeps; a tool tip without "http://" or "https://" gets "http://" in front.
class TWLinkTextField : public QLabel {
    Q_OBJECT

public:
    explicit TWLinkTextField(const QString& text = {}, QWidget* parent = nullptr);

public Q_SLOTS:
    void openURLInBrowser();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLinkLook();
};

} // namespace tw::widgets
