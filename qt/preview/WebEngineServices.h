// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace tw::qt {

// What the desktop application needs from the web engine: the preview window and printing to
// PDF. The web engine is large to load (dozens of libraries); the application reaches it
// through this interface, and its executable loads the module that implements it only when a
// preview or a PDF is first asked for.
class WebEngineServices {
public:
    virtual ~WebEngineServices() = default;

    // A new top-level preview window (a PreviewView).
    virtual QWidget* createPreviewWindow() = 0;
    // Shows the page in a window made by createPreviewWindow.
    virtual void showPage(QWidget* previewWindow, const QString& html) = 0;
    // The widget that window's pages are drawn into when the web engine draws them without a
    // graphics card (a graphics effect on it changes what is shown); null otherwise, and before
    // the first page is drawn.
    virtual QWidget* softwareDrawingSurface(QWidget* previewWindow) = 0;
    // Prints the page to a one-page PDF at path (see PdfPageExporter).
    virtual bool exportPdf(const QString& html, const QString& path, QString* errorMessage) = 0;
};

// The web engine services, or null with the reason in errorMessage when they cannot be loaded.
// Defined twice: linked in (qt/preview/webengine/WebEngineLinked.cpp, for tests and tools) and, in
// the application's executable, loaded from its module on first use (WebEngineModuleLoader.cpp).
WebEngineServices* webEngineServices(QString* errorMessage);

} // namespace tw::qt
