// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtAppPorts.h"

#include "qt/preview/WebEngineServices.h"
#include "qt/support/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace tw::qt {

void QtBeep::beep() {
    QApplication::beep();
}

void QtWorkspace::openAddress(std::string_view address) {
    QDesktopServices::openUrl(QUrl(qs(address)));
}

void QtWorkspace::launchApplication(std::string_view identifier) {
    QProcess::startDetached(qs(identifier), {});
}

void QtProcessControl::becomeForegroundApplication() {
    // Every window this application shows has a taskbar entry already; nothing to switch.
}

void QtProcessControl::startRelaunchProcess() {
    // The path travels as one argument ($1) and is never parsed by the shell.
    QProcess::startDetached(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("sleep 1; exec \"$1\""),
                             QStringLiteral("tintwell-relaunch"), executablePath_});
}

void QtProcessControl::terminate() {
    QCoreApplication::quit();
}

platform::Expected<void> QtPdfExport::exportPage(const std::string& html, const std::string& path) {
    // The web engine is loaded with the first export.
    QString error;
    WebEngineServices* webEngine = webEngineServices(&error);
    if (webEngine != nullptr && webEngine->exportPdf(qs(html), qs(path), &error)) {
        return {};
    }
    return platform::Problem{platform::ProblemKind::pdfFailed, ss(error), path, {}};
}

} // namespace tw::qt
