// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/preview/WebEngineDrawing.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

// Qt's context that every OpenGL context shares with (exported by Qt GUI, declared in its private
// headers). The web engine composites its pages through it.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace tw::qt {

namespace {

// Whether the context draws with the processor (Mesa's llvmpipe and the like, as on a machine
// or a virtual display without a graphics card).
bool drawsWithTheProcessor(QOpenGLContext& context) {
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) {
        return false;
    }
    const auto* renderer = context.functions()->glGetString(GL_RENDERER);
    const QByteArray name = renderer != nullptr
                                ? QByteArray(reinterpret_cast<const char*>(renderer)).toLower()
                                : QByteArray();
    context.doneCurrent();
    for (const char* rasterizer :
         {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer"}) {
        if (name.contains(rasterizer)) {
            return true;
        }
    }
    return false;
}

} // namespace

// What Qt::AA_ShareOpenGLContexts set before the application object would do at start, done
// when the web engine is first needed: making the context loads the OpenGL driver, which would
// cost every start. The engine looks for the context itself (it needs one wherever the display
// has OpenGL). Where OpenGL is drawn by the processor, the views draw in software instead: the
// pages are then drawn faster than through OpenGL, and a view's frames are images that can be
// seen through a color-vision simulation at a fraction of the cost of a filter in the page. A
// backend chosen in QT_QUICK_BACKEND is kept.
void prepareWebEngineDrawing() {
    QOpenGLContext* shared = qt_gl_global_share_context();
    if (shared == nullptr) { // a program that links the engine has it from its start
        auto* context = new QOpenGLContext(QCoreApplication::instance());
        if (context->create()) {
            qt_gl_set_global_share_context(context);
            shared = context;
        } else {
            delete context;
        }
    }
    if ((shared == nullptr || drawsWithTheProcessor(*shared)) &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
        // The engine then describes its set-up on the terminal each time; rules given in
        // QT_LOGGING_RULES still come first.
        QLoggingCategory::setFilterRules(
            QStringLiteral("qt.webenginecontext.debug=false\nqt.webenginecontext.info=false"));
    }
}

} // namespace tw::qt
