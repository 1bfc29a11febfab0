// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace tw::gallery {

// One picture of the gallery: a name and a function that builds the widget to show.
struct Page {
    QString name;
    std::function<QWidget*()> make;
};

std::vector<Page> pages();

} // namespace tw::gallery
