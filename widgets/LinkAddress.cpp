// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkAddress.h"

#include <QDesktopServices>

namespace tw::widgets {

QUrl linkFieldAddress(const QString& toolTip) {
    if (toolTip.isEmpty()) {
        return {};
    }
    if (toolTip.startsWith(QLatin1String("http://")) ||
        toolTip.startsWith(QLatin1String("https://"))) {
        return QUrl(toolTip);
    }
    return QUrl(QStringLiteral("http://") + toolTip);
}

bool openInBrowser(const QUrl& address) {
    // The validity check comes first, so an empty or unparsable address never reaches the desktop
    // services.
    return address.isValid() && QDesktopServices::openUrl(address);
}

} // namespace tw::widgets
