// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <cstdint>

namespace tw::qt {

// Records a key combination: click it (or tab to it) and press the combination; Backspace or
// Delete alone clears it, Esc stops recording. Reports key codes (the XKB key code of the
// physical key) and modifiers in event-flag form.
class ShortcutRecorder : public QFrame {
    Q_OBJECT

public:
    explicit ShortcutRecorder(QWidget* parent = nullptr);

    // Shows a combination without reporting it.
    void setCombination(std::int32_t keyCode, std::uint64_t flags);
    std::int32_t keyCode() const { return keyCode_; }
    std::uint64_t flags() const { return flags_; }
    QString text() const;
    bool isRecording() const { return recording_; }

    // Event flags of Qt's keyboard modifiers (Ctrl → command, Meta/Super → control, Alt →
    // option, Shift → shift, keypad → function).
    static std::uint64_t flagsOf(Qt::KeyboardModifiers modifiers);

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user recorded or cleared a combination (key code −1 when cleared).
    void combinationChanged(std::uint64_t flags, std::int32_t keyCode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void report(std::uint64_t flags, std::int32_t keyCode);

    std::int32_t keyCode_ = -1;
    std::uint64_t flags_ = 0;
    bool recording_ = false;
    Qt::KeyboardModifiers held_;
};

} // namespace tw::qt
