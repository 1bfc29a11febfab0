// SPDX-License-Identifier: GPL-3.0-or-later
// tintwell-colorpanel: the color panel for any program, script or desktop shortcut. Prints the
// accepted color on standard output (and, when that is neither a terminal nor a pipe, puts it
// on the clipboard) and exits 0; exits 1 when the user cancels, 2 on bad arguments.

#include "ClipboardHandover.h"
#include "PanelArguments.h"
#include "StandaloneColorPanel.h"
#include "qt/ports/QtCorePorts.h"
#include "qt/support/QtText.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QStandardPaths>
#include <cstdio>

using namespace tw;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tintwell-colorpanel"));
    QApplication::setOrganizationName(QStringLiteral("Tintwell"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tintwell.Tintwell.ColorPanel"));
    // The installed icon of the application (its desktop entry names it too).
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.tintwell.Tintwell")));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the color panel and prints the color chosen."));
    parser.addHelpOption();
    const QCommandLineOption colorOption(QStringLiteral("color"),
                                         QStringLiteral("The color to start with (#rrggbb)."),
                                         QStringLiteral("HEX"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("How to print the color: hex (default), rgb, or a notation number."),
        QStringLiteral("hex|rgb|NOTATION-NUMBER"), QStringLiteral("hex"));
    parser.addOption(colorOption);
    parser.addOption(formatOption);
    parser.process(application);

    const auto format = qt::parseOutputFormat(qt::ss(parser.value(formatOption)));
    if (!format) {
        std::fprintf(stderr, "tintwell-colorpanel: unknown format \"%s\"\n",
                     qPrintable(parser.value(formatOption)));
        return 2;
    }
    std::optional<ColorValue> start;
    if (parser.isSet(colorOption)) {
        start = qt::parseHexColorArgument(qt::ss(parser.value(colorOption)));
        if (!start) {
            std::fprintf(stderr, "tintwell-colorpanel: \"%s\" is not a color like #ff8000\n",
                         qPrintable(parser.value(colorOption)));
            return 2;
        }
    }

    // The plug-ins' settings are this program's own.
    qt::QtSettingsStore settings(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Tintwell/ColorPanel.conf"));
    qt::QtScheduler scheduler;
    qt::SystemClock clock;
    qt::QtClipboard clipboard;
    qt::StandardErrorLog log;
    qt::QtAlerts alerts;
    qt::OsascriptRunner scripts;

    qt::StandaloneColorPanel window;
    alerts.setParentWindow(&window);
    if (start) {
        window.panel()->setColor(*start);
    }
    window.panel()->loadPickerPlugins(
        qt::defaultPickerFolders(), {settings, scheduler, clock, clipboard, log, alerts, scripts});
    if (window.exec() != QDialog::Accepted) {
        return 1;
    }
    const std::string text = qt::formatColor(window.panel()->color(), *format);
    std::fprintf(stdout, "%s\n", text.c_str());
    std::fflush(stdout);
    settings.synchronize();
    // Started from its desktop entry nobody reads the output: the color goes to the clipboard
    // too, which this program serves until another takes it over.
    if (!qt::standardOutputIsRead()) {
        window.hide();
        qt::leaveOnClipboard(qt::qs(text), std::chrono::minutes(10));
    }
    return 0;
}
