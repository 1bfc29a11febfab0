// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tw::testing {

// The headless Wayland session a test runs in (tests/wayland/lab/session.sh): its compositor,
// a pointer and keys of the test's own, windows of one color, and the screen's pixels. The
// programs it drives lie beside the test program.
class LabDesktop {
public:
    LabDesktop();
    ~LabDesktop();

    QString compositor() const { return compositor_; }
    bool isSway() const { return compositor_ == QLatin1String("sway"); }
    // A program beside the test program.
    static QString program(const QString& name);

    // A window of one color that sets no pointer image, at the top left (sway places the
    // app id "solid" at 0,0 and "solid-b" at 0,400), 400×300; ends with the test.
    bool openSolidWindow(const QColor& color, const QString& appId);
    // Where the compositor shows the window whose title starts with this, in screen pixels.
    QRect windowRect(const QString& title) const;
    void focusWindow(const QString& title) const;

    void movePointer(QPoint at) const;
    void click(QPoint at) const;
    // A key press with modifiers, as wtype takes them ("ctrl", "shift", ...).
    void pressKey(const QString& key, const QStringList& modifiers = {}) const;
    // Waits until the desktop's picker is ready for a click (sway: slurp runs).
    bool waitForPicker(int timeoutMs) const;
    // Whether a picker process of the desktop (slurp) is running; ends those left running.
    bool pickerRunning() const;
    void endPicker() const;
    // The screen's pixel there, as the compositor shows it now.
    QColor pixel(QPoint at) const;

private:
    QList<qint64> pickerProcesses() const;

    QString compositor_;
    std::vector<std::unique_ptr<QProcess>> windows_;
};

} // namespace tw::testing
