// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ColorTextDrop.h"

#include "qt/support/QtText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace tw::qt {

namespace {

bool carriesText(const QMimeData* data) {
    return data && data->hasText() && !data->hasUrls();
}

} // namespace

ColorTextDrop::ColorTextDrop(QWidget* target, Handler handler)
    : QObject(target), handler_(std::move(handler)) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool ColorTextDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!carriesText(drag->mimeData())) {
            drag->ignore(); // the window's own drop takes files
            return false;
        }
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!carriesText(drop->mimeData())) {
            drop->ignore();
            return false;
        }
        drop->acceptProposedAction();
        // Whether the text is a color is the controller's to say (it beeps when not).
        handler_(ss(drop->mimeData()->text()));
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace tw::qt
