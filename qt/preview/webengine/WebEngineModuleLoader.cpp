// SPDX-License-Identifier: GPL-3.0-or-later
// The application's web engine services: the module beside the executable, loaded on first
// use, so that the application starts without the web engine.

#include "qt/preview/WebEngineServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>

// Qt's context that every OpenGL context shares with (exported by Qt GUI, declared in its private
// headers). The web engine composites its pages through it.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace tw::qt {

namespace {

// What Qt::AA_ShareOpenGLContexts set before the application object would do at start, done
// when the web engine is first needed: making the context loads the OpenGL driver, which would
// cost every start. The engine looks for the context itself (without one it renders in
// software).
void shareOpenGLContexts() {
    if (qt_gl_global_share_context() != nullptr) {
        return;
    }
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    if (context->create()) {
        qt_gl_set_global_share_context(context);
    } else {
        delete context;
    }
}

} // namespace

WebEngineServices* webEngineServices(QString* errorMessage) {
    static WebEngineServices* services = nullptr;
    static QString failure;
    if (services == nullptr && failure.isEmpty()) {
        shareOpenGLContexts();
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
