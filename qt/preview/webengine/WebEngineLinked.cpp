// SPDX-License-Identifier: GPL-3.0-or-later
// The web engine services linked into the program (tests, tools). The application's executable
// defines webEngineServices() itself and loads them from a module instead.

#include "WebEngineServicesImpl.h"
#include "qt/preview/WebEngineDrawing.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace tw::qt {

WebEngineServices* webEngineServices(QString*) {
    static WebEngineServicesImpl services = [] {
        // As the application does before it loads the engine. Qt Quick is loaded with this
        // program, so it may have read its environment already: told again directly.
        prepareWebEngineDrawing();
        if (qgetenv("QT_QUICK_BACKEND") == "software") {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        }
        return WebEngineServicesImpl();
    }();
    return &services;
}

} // namespace tw::qt
