/*
 * Prints an HTML page to a PDF file at a path with Qt's web engine. It first sets the environment
 * for a windowless run, keeping any platform or logging setting the user already made. It then
 * builds the one QGuiApplication and lets qt::PdfPageExporter::exportPage do the printing. The
 * exporter's message is copied into error whether or not printing worked.
 */
#include "PdfPrinting.h"
#include "qt/PdfPageExporter.h"

#include <QGuiApplication>
#include <unistd.h>

namespace tw::cli {

bool printPageToPdf(const std::string& html, const std::string& path, std::string& error) {
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the engine's sandbox refuses root
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // no window is shown
    }
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
        qputenv("QT_LOGGING_RULES",
                "qt.webenginecontext.debug=false;qt.webenginecontext.info=false");
    }
    // Qt reads this attribute only if it is set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // QGuiApplication keeps references to argc and argv, so they are locals that outlive app, with
    // a null-terminated argv.
    int argc = 1;
    char name[] = "tintwell-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QString message;
    const bool ok = qt::PdfPageExporter::exportPage(QString::fromStdString(html),
                                                    QString::fromStdString(path), &message);
    error = message.toStdString();
    return ok;
}

} // namespace tw::cli
