// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace tw::widgets {

// The web address a link field opens for its tool tip: none for an empty tool tip, the text
// with "http://" in front when it starts with neither "http://" nor "https://".
QUrl linkFieldAddress(const QString& toolTip);

// Opens an address in the default browser; false when no browser took it.
bool openInBrowser(const QUrl& address);

} // namespace tw::widgets
