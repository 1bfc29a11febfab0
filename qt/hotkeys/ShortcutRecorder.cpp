// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShortcutRecorder.h"

#include "KeyNames.h"
#include "platform/KeyCombo.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QStyle>

namespace tw::qt {

namespace {

// Keys that only change modifiers. While recording they update the held display and never end the
// recording. CapsLock and NumLock are in the list, so they are never recorded as the key.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

ShortcutRecorder::ShortcutRecorder(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // StrongFocus lets both Tab and a click give the keyboard focus that recording needs.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(160);
    setAccessibleDescription(
        tr("Press a key combination to record it; Backspace clears it, Esc stops recording"));
}

QSize ShortcutRecorder::sizeHint() const {
    // One text line plus 12 pixels of padding.
    return {180, fontMetrics().height() + 12};
}

// Ctrl maps to command and Meta to control. For example, Ctrl+Shift gives command | shift.
std::uint64_t ShortcutRecorder::flagsOf(Qt::KeyboardModifiers modifiers) {
    std::uint64_t flags = 0;
    flags |= modifiers.testFlag(Qt::ControlModifier) ? platform::eventflags::command : 0U;
    flags |= modifiers.testFlag(Qt::MetaModifier) ? platform::eventflags::control : 0U;
    flags |= modifiers.testFlag(Qt::AltModifier) ? platform::eventflags::option : 0U;
    flags |= modifiers.testFlag(Qt::ShiftModifier) ? platform::eventflags::shift : 0U;
    flags |= modifiers.testFlag(Qt::KeypadModifier) ? platform::eventflags::function : 0U;
    return flags;
}

void ShortcutRecorder::setCombination(std::int32_t keyCode, std::uint64_t flags) {
    keyCode_ = keyCode;
    flags_ = flags;
    // Stores without emitting. The accessible name follows the shown text.
    setAccessibleName(text());
    update();
}

QString ShortcutRecorder::text() const {
    return comboText(keyCode_, platform::classicModifiersFromEventFlags(flags_));
}

// Recording ends before the combination is stored, so the next paint shows it. The signal comes
// last, so slots that read keyCode() see the new value.
void ShortcutRecorder::report(std::uint64_t flags, std::int32_t keyCode) {
    recording_ = false;
    setCombination(keyCode, flags);
    Q_EMIT combinationChanged(flags, keyCode);
}

bool ShortcutRecorder::event(QEvent* event) {
    // Tab and the window's own shortcuts are keys to record while recording.
    if (recording_ && event->type() == QEvent::ShortcutOverride) {
        // Accepting ShortcutOverride stops the window's own shortcuts from firing, so the key
        // arrives as a KeyPress.
        event->accept();
        return true;
    }
    if (recording_ && event->type() == QEvent::KeyPress) {
        // The KeyPress is handled here, because QFrame::event would otherwise use Tab for focus
        // change before keyPressEvent ever saw it.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QFrame::event(event);
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad modifier is removed before the comparisons with NoModifier and the look-up of the
    // application's shortcuts. The report still passes the full modifiers, so a keypad key gets
    // the function flag.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!recording_) {
        // When not recording, Space, Return or Enter starts recording from the keyboard. Backspace
        // or Delete alone clears the combination. Any other key, such as Tab, gets the frame's
        // default handling.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            recording_ = true;
            update();
            return;
        }
        if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == Qt::NoModifier) {
            report(0, -1);
            return;
        }
        QFrame::keyPressEvent(event);
        return;
    }
    if (isModifierKey(key)) {
        held_ = modifiers;
        update();
        return;
    }
    // Esc, Backspace and Delete are special only without modifiers. Shift+Esc, for example, is
    // recorded.
    if (modifiers == Qt::NoModifier) {
        if (key == Qt::Key_Escape) {
            recording_ = false;
            update();
            return;
        }
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            report(0, -1);
            return;
        }
    }
    // When the keys are refused, recording ends and the earlier combination stays.
    if (!mayTake(QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))))) {
        recording_ = false;
        held_ = {};
        update();
        return;
    }
    // The native scan code is reported as the key code, not Qt's key value.
    report(flagsOf(event->modifiers()), static_cast<std::int32_t>(event->nativeScanCode()));
}

// Keys are allowed when there is no look-up, or when it names no command. The question box
// defaults to Cancel, so Enter or closing the box refuses the keys.
bool ShortcutRecorder::mayTake(const QKeySequence& keys) {
    const QString command = ownShortcut_ ? ownShortcut_(keys) : QString();
    if (command.isEmpty()) {
        return true;
    }
    const QString shown = keys.toString(QKeySequence::NativeText);
    if (askTakeOver_) {
        return askTakeOver_(shown, command);
    }
    return QMessageBox::question(
               window(), tr("Shortcut in Use"),
               tr("%1 is the shortcut of the command “%2”. As a global hot key it takes the keys "
                  "from the command, whose shortcut then stops working. Use %1 all the same?")
                   .arg(shown, command),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
}

void ShortcutRecorder::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    recording_ = true;
    update();
    QFrame::mousePressEvent(event);
}

void ShortcutRecorder::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    update();
}

void ShortcutRecorder::focusOutEvent(QFocusEvent* event) {
    // Losing focus ends recording without a report, so the earlier combination stays.
    recording_ = false;
    held_ = {};
    QFrame::focusOutEvent(event);
    update();
}

void ShortcutRecorder::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    QString shown = text();
    QColor color = palette().color(QPalette::Text);
    if (recording_) {
        // Held modifiers with key code −1 give the partial text, such as "Ctrl+…". With nothing
        // held, the prompt is shown instead.
        const QString partial =
            comboText(-1, platform::classicModifiersFromEventFlags(flagsOf(held_)));
        shown = partial.isEmpty() ? tr("Type a shortcut") : partial + QStringLiteral("+…");
        color = palette().color(QPalette::Highlight);
    } else if (shown.isEmpty()) {
        shown = tr("Click to record a shortcut");
        color = palette().color(QPalette::PlaceholderText);
    }
    painter.setPen(color);
    painter.drawText(contentsRect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        // The focus frame is drawn one pixel inside, so its right and bottom edges fall within the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace tw::qt
