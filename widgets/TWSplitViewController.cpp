// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWSplitViewController.h"

#include <QEvent>
#include <QSplitter>
#include <algorithm>

namespace tw::widgets {

// Example: stacked, proposed {0, 500}, window 600 high gives {221, 500 − 183} = {221, 317}. Side
// by side, proposed {0, 700}, window 800 wide gives {184, 84}: the minimum exceeds the maximum,
// which constrain resolves.
DividerLimits mainDividerLimits(MainSplit split, DividerLimits proposed, QSize windowSize) {
    switch (split) {
    case MainSplit::stacked:
        return {proposed.minimum + 221, proposed.maximum - (windowSize.height() - 417)};
    case MainSplit::sideBySide:
        return {proposed.minimum + 184, proposed.maximum - (windowSize.width() - 184)};
    case MainSplit::other:
        break;
    }
    return proposed;
}

TWSplitViewController::TWSplitViewController(QSplitter* stackedSplitView,
                                             QSplitter* sideBySideSplitView, QObject* parent)
    : QObject(parent), stacked_(stackedSplitView), sideBySide_(sideBySideSplitView) {
    // watch skips a null splitter, so either may be left out.
    watch(stackedSplitView);
    watch(sideBySideSplitView);
}

void TWSplitViewController::watch(QSplitter* splitter) {
    if (splitter == nullptr) {
        return;
    }
    // Runs on every step of a drag; the lambda holds the splitter so each splitter is checked on
    // its own.
    connect(splitter, &QSplitter::splitterMoved, this, [this, splitter] { constrain(splitter); });
    // The filter catches Resize on the splitter itself, so the divider is corrected when the
    // window changes size too.
    splitter->installEventFilter(this);
}

// Once a watched splitter is destroyed its QPointer turns null, so it can no longer match and
// falls to other.
MainSplit TWSplitViewController::kindOf(const QSplitter* splitter) const {
    if (splitter != nullptr && splitter == stacked_) {
        return MainSplit::stacked;
    }
    if (splitter != nullptr && splitter == sideBySide_) {
        return MainSplit::sideBySide;
    }
    return MainSplit::other;
}

void TWSplitViewController::constrain(QSplitter* splitter) {
    // Calls made while setSizes below is running return at once, and only splitters with exactly
    // two panes are handled.
    if (constraining_ || splitter == nullptr || splitter->count() != 2) {
        return;
    }
    const QList<int> sizes = splitter->sizes();
    const int total = sizes[0] + sizes[1];
    // The proposed range runs from 0 to the sum of both panes' sizes, without the handle.
    const DividerLimits proposed{0, total};
    const QWidget* window = splitter->window();
    const DividerLimits limits = mainDividerLimits(kindOf(splitter), proposed, window->size());
    // When the window is too small for both limits, the first pane's minimum wins.
    const int position = std::max(std::min(sizes[0], limits.maximum), limits.minimum);
    if (position != sizes[0]) {
        constraining_ = true;
        // The second pane takes the rest, never below 0.
        splitter->setSizes({position, std::max(0, total - position)});
        constraining_ = false;
    }
}

bool TWSplitViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        constrain(qobject_cast<QSplitter*>(watched));
    }
    // The event is still passed on, so the splitter handles its resize as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace tw::widgets
