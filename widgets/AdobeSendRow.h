// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "integration/AdobeScripts.h"

#include <QString>
#include <functional>
#include <string>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace tw::widgets {

// What a window puts into its Photoshop or Illustrator row: its own buttons and tool tips, and
// what the row does.
struct AdobeSendRowSetup {
    // Makes one of the two buttons from its title and tool tip.
    std::function<QAbstractButton*(const QString& title, const QString& toolTip, QWidget* parent)>
        makeButton;
    // The tool tips of the foreground (fill) and background (stroke) buttons.
    QString firstToolTip;
    QString secondToolTip;
    // The application chosen in the menu so far.
    std::string chosenApplication;
    // The user chose another application in the menu.
    std::function<void(const std::string& name)> chooseApplication;
    // A button was clicked: tag 1 the foreground (fill), tag 2 the background (stroke).
    std::function<void(long long tag)> send;
};

struct AdobeSendRow {
    QWidget* row = nullptr;
    QAbstractButton* first = nullptr;
    QAbstractButton* second = nullptr;
    QComboBox* menu = nullptr;
};

// The row that sends the current color to Photoshop (FG, BG) or Illustrator (Fill, Stroke):
// the menu naming the application to send to, then the two buttons.
AdobeSendRow buildAdobeSendRow(integration::AdobeTarget target, const AdobeSendRowSetup& setup,
                               QWidget* parent);

} // namespace tw::widgets
