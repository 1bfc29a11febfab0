// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

namespace tw::widgets {

// A borderless button drawn as a link: blue underlined title, pointing-hand cursor. Clicking it
// opens the address held in its tool tip, as written, in the default browser.
class TWLinkButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TWLinkButton(const QString& text = {}, QWidget* parent = nullptr);

    static QColor linkColor();

    QSize sizeHint() const override;

public Q_SLOTS:
    void openURLInBrowser();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tw::widgets
