// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QWidget;

namespace tw::qt {

// Makes a widget take dropped text (a color written as CSS writes it, dragged from an editor or
// a browser) and hand it on. Drags that carry files or links are left to the widget's parents,
// where the image and palette drops are handled.
class ColorTextDrop : public QObject {
public:
    using Handler = std::function<void(const std::string& text)>;
    ColorTextDrop(QWidget* target, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
};

} // namespace tw::qt
