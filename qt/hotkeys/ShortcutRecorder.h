// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QKeySequence>
#include <cstdint>
#include <functional>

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

    // Names the application's own command that has the keys as its shortcut (empty: none).
    void setOwnShortcutLookup(std::function<QString(const QKeySequence&)> lookup) {
        ownShortcut_ = std::move(lookup);
    }
    // Asks whether to take keys that are the command's shortcut (default: a question box).
    void setTakeOverQuestion(std::function<bool(const QString& keys, const QString& command)> ask) {
        askTakeOver_ = std::move(ask);
    }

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
    // Whether the user lets the keys go to the hot key when a command of ours has them.
    bool mayTake(const QKeySequence& keys);

    std::int32_t keyCode_ = -1;
    std::uint64_t flags_ = 0;
    bool recording_ = false;
    Qt::KeyboardModifiers held_;
    std::function<QString(const QKeySequence&)> ownShortcut_;
    std::function<bool(const QString&, const QString&)> askTakeOver_;
};

} // namespace tw::qt
