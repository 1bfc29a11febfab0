// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF module of tintwell-cli: prints a page with the web engine, so that only `export pdf`
// loads it.

#include "cli/QtModuleEntries.h"
#include "qt/preview/PdfPageExporter.h"
#include "qt/support/QtText.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int
tintwell_cli_print_pdf_v2(const char* html, std::size_t htmlLength, TintwellCliPdfReceiver receive,
                          void* context, char* error, std::size_t errorCapacity) {
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the engine's sandbox refuses root
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // no window is shown
    }
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
        qputenv("QT_LOGGING_RULES", "qt.webenginecontext.debug=false;qt.webenginecontext.info="
                                    "false;qt.webengine*.warning=false");
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        // Only the engine's fatal messages; the tool shows what the engine says when it fails.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--log-level=3");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int argc = 1;
    char name[] = "tintwell-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QString message;
    QByteArray pdf;
    const bool ok = tw::qt::PdfPageExporter::printPage(
        tw::qt::qs(std::string_view(html, htmlLength)), &pdf, &message);
    if (ok) {
        receive(context, pdf.constData(), static_cast<std::size_t>(pdf.size()));
    } else if (errorCapacity > 0) {
        const QByteArray reason = message.toUtf8();
        const std::size_t length =
            std::min(static_cast<std::size_t>(reason.size()), errorCapacity - 1);
        std::memcpy(error, reason.constData(), length);
        error[length] = '\0';
    }
    return ok ? 1 : 0;
}
