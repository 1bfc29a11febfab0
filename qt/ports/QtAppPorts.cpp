// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtAppPorts.h"

#include "qt/preview/WebEngineServices.h"
#include "qt/support/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QUrl>

namespace tw::qt {

void QtBeep::beep() {
    QApplication::beep();
}

namespace {

// What xdg-open's exit status says went wrong.
std::string openFailure(int status) {
    switch (status) {
    case 3:
        return "no web browser is installed";
    case 4:
        return "the web browser could not open it";
    default:
        return "xdg-open ended with status " + std::to_string(status);
    }
}

// xdg-open that fails does so at once; one that is still running after this has handed the
// address to a browser that stays attached to it.
constexpr int kOpenFailureWindowMs = 15000;

} // namespace

void QtWorkspace::openAddress(std::string_view address) {
    // Without a parent: a browser that xdg-open runs in the foreground must outlive Tintwell,
    // which a QProcess destroyed at the end would kill.
    auto* process = new QProcess;
    QElapsedTimer clock;
    clock.start();
    const std::string shown(address);
    QObject::connect(
        process, &QProcess::finished, process,
        [failed = std::weak_ptr(failed_), process, clock, shown](int status, QProcess::ExitStatus) {
            const auto handler = failed.lock();
            if (status != 0 && clock.elapsed() < kOpenFailureWindowMs && handler && *handler) {
                (*handler)(shown, openFailure(status));
            }
            process->deleteLater();
        });
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [failed = std::weak_ptr(failed_), process, shown](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) {
                return;
            }
            if (const auto handler = failed.lock(); handler && *handler) {
                (*handler)(shown, "xdg-open, which opens web pages, is not installed");
            }
            process->deleteLater();
        });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QStringLiteral("xdg-open"), {qs(address)});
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
