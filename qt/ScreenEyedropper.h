#pragma once

#include <QColor>
#include <QWidget>

namespace tw::qt {

// Picks a color from anywhere on the screen: while active it holds the mouse and keyboard; a
// click takes the pixel under the pointer, Esc (or any other button) cancels.
class ScreenEyedropper : public QWidget {
    Q_OBJECT

public:
    explicit ScreenEyedropper(QWidget* parent = nullptr);

    bool isPicking() const { return picking_; }

    // The color of the screen pixel at a global position; invalid when it cannot be read.
    static QColor colorAt(QPoint globalPosition);

public Q_SLOTS:
    void start();
    void cancel();

Q_SIGNALS:
    void picked(const QColor& color);
    void cancelled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish();

    bool picking_ = false;
};

} // namespace tw::qt
