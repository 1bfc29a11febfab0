// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace tw::qt {

// One way of reading a color from the screen (the desktop portal, the X server, …). The
// eyedropper keeps one of each it needs and tries them in the session's order.
//
// start() begins a pick; exactly one of picked(), cancelled() or unavailable() answers it, at
// once or later (possibly before start() returns). unavailable() means this way cannot pick in
// this session now, and the eyedropper goes on to the next. cancel() ends a running pick; its
// cancelled() follows at once. Neither does anything while no pick runs.
//
// A backend whose pick runs in the desktop (its own picker, answered later) sends
// handedToDesktop() from start() once the desktop has the pick: the eyedropper then hides our
// windows' pointer and tells the user that a pick is under way.
class ScreenPickerBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // parentWindow: the portal's identifier of the window the pick belongs to ("x11:…"), or
    // empty; backends that show nothing of their own ignore it.
    virtual void start(const QString& parentWindow) = 0;
    virtual void cancel() = 0;

Q_SIGNALS:
    void picked(const QColor& color);
    void cancelled();
    void unavailable();
    void handedToDesktop();
};

} // namespace tw::qt
