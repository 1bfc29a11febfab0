// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QSplitter;

namespace tw::widgets {

// The range a divider may be dragged in, as positions along the splitter.
struct DividerLimits {
    int minimum = 0;
    int maximum = 0;
    bool operator==(const DividerLimits&) const = default;
};

// Which of the main window's two splitters a divider belongs to.
enum class MainSplit {
    // The panes stacked top and bottom (palettes above colors): limits follow the window height.
    stacked,
    // The panes side by side: limits follow the window width.
    sideBySide,
    other,
};

// The limits of the main window's dividers: the top pane at least 221 high, the bottom pane
// at least the window height less 417; the left pane at least 184 wide, the right pane at least
// the window width less 184. Other splitters keep the proposed limits.
DividerLimits mainDividerLimits(MainSplit split, DividerLimits proposed, QSize windowSize);

// Keeps the dividers of the main window's two splitters within their limits while the user
// drags them and when the window is resized.
class TWSplitViewController : public QObject {
public:
    TWSplitViewController(QSplitter* stackedSplitView, QSplitter* sideBySideSplitView,
                          QObject* parent = nullptr);

    // Moves the divider of a two-pane splitter back within its limits.
    void constrain(QSplitter* splitter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainSplit kindOf(const QSplitter* splitter) const;
    void watch(QSplitter* splitter);

    QPointer<QSplitter> stacked_;
    QPointer<QSplitter> sideBySide_;
    bool constraining_ = false;
};

} // namespace tw::widgets
