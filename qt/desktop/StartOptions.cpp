// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartOptions.h"

#include "qt/picking/ScreenEyedropper.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QUrl>
#include <cstdio>

namespace tw::qt {

StartOptions parseStartOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tintwell, the color tool. A second start hands its request to the "
                       "running instance."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption pick(
        QStringLiteral("pick"),
        QStringLiteral("Pick a color from the screen and make it the current color."));
    const QCommandLineOption print(
        QStringLiteral("print"),
        QStringLiteral("With --pick: print the picked color and end, without the application."));
    parser.addOption(pick);
    parser.addOption(print);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Library (.tintwell) and palette files to open."),
                                 QStringLiteral("[FILE…]"));
    parser.process(arguments);

    StartOptions options;
    options.request.pick = parser.isSet(pick);
    options.printPick = options.request.pick && parser.isSet(print);
    for (const QString& argument : parser.positionalArguments()) {
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        options.request.files << QDir::current().absoluteFilePath(path);
    }
    return options;
}

int pickAndPrint() {
    ScreenEyedropper dropper;
    QEventLoop loop;
    int status = 1;
    QObject::connect(&dropper, &ScreenEyedropper::picked, &loop, [&](const QColor& color) {
        const QColor rgb = color.toRgb();
        std::printf("calibrated:%.9g,%.9g,%.9g\n", rgb.red() / 255.0, rgb.green() / 255.0,
                    rgb.blue() / 255.0);
        std::fflush(stdout);
        status = 0;
        loop.quit();
    });
    QObject::connect(&dropper, &ScreenEyedropper::cancelled, &loop, [&] {
        status = 1;
        loop.quit();
    });
    QObject::connect(&dropper, &ScreenEyedropper::unavailable, &loop, [&](const QString& message) {
        std::fprintf(stderr, "tintwell: %s\n", qPrintable(message));
        status = 2;
        loop.quit();
    });
    dropper.start();
    if (dropper.isPicking()) {
        loop.exec();
    }
    return status;
}

} // namespace tw::qt
