// SPDX-License-Identifier: GPL-3.0-or-later
// The application's web engine services: the module beside the executable, loaded on first
// use, so that the application starts without the web engine.

#include "qt/preview/WebEngineDrawing.h"
#include "qt/preview/WebEngineServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace tw::qt {

WebEngineServices* webEngineServices(QString* errorMessage) {
    static WebEngineServices* services = nullptr;
    static QString failure;
    if (services == nullptr && failure.isEmpty()) {
        prepareWebEngineDrawing();
        QLibrary module(QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral(TINTWELL_WEBENGINE_MODULE)));
        using Entry = WebEngineServices* (*)();
        const auto entry =
            reinterpret_cast<Entry>(module.resolve("tintwell_webengine_services_v1"));
        services = entry != nullptr ? entry() : nullptr;
        if (services == nullptr) {
            failure = module.errorString();
        }
        // The module stays loaded: its windows live until the application ends.
    }
    if (services == nullptr && errorMessage != nullptr) {
        *errorMessage = failure;
    }
    return services;
}

} // namespace tw::qt
