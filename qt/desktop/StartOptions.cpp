// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartOptions.h"

#include "colormodel/ColorTextFormat.h"
#include "qt/picking/ScreenEyedropper.h"
#include "qt/support/QtText.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace tw::qt {

// Parses the command line into start options, and runs the print-only pick. --print counts only
// together with --pick. A given --format is tested by formatting a sample white color; when that
// yields nothing, the process prints the known formats and exits with status 2. Each file
// argument, a local file URL or a plain path, becomes absolute against the current directory:
// "a.tintwell" given while in /tmp becomes /tmp/a.tintwell. pickAndPrint runs a screen eyedropper
// in a local event loop. It prints the picked color, taken from 8-bit components with alpha 1, and
// returns 0; an empty line is printed when the format yields nothing. It returns 1 when the pick
// is cancelled or does not start, and 2 with a message on stderr when picking is reported
// unavailable.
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
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("With --print: hex (the default), a code-string number as in "
                       "'tintwell-cli info', or a notation name."),
        QStringLiteral("FORMAT"));
    parser.addOption(pick);
    parser.addOption(print);
    parser.addOption(format);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Library (.tintwell) and palette files to open."),
                                 QStringLiteral("[FILE…]"));
    parser.process(arguments);

    StartOptions options;
    options.request.pick = parser.isSet(pick);
    options.printPick = options.request.pick && parser.isSet(print);
    options.printFormat = parser.value(format);
    if (parser.isSet(format) &&
        !colorTextInFormat(ColorValue::colorWithCalibratedWhite(0, 1), ss(options.printFormat))) {
        std::fprintf(stderr, "tintwell: unknown --format '%s' (%s)\n",
                     qPrintable(options.printFormat), std::string(kColorTextFormats).c_str());
        std::exit(2);
    }
    for (const QString& argument : parser.positionalArguments()) {
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        options.request.files << QDir::current().absoluteFilePath(path);
    }
    return options;
}

int pickAndPrint(const QString& format) {
    ScreenEyedropper dropper;
    QEventLoop loop;
    int status = 1;
    QObject::connect(&dropper, &ScreenEyedropper::picked, &loop, [&](const QColor& color) {
        const QColor rgb = color.toRgb();
        const ColorValue picked = ColorValue::colorWithCalibratedRed(
            rgb.red() / 255.0, rgb.green() / 255.0, rgb.blue() / 255.0, 1.0);
        std::printf("%s\n", colorTextInFormat(picked, ss(format)).value_or(std::string()).c_str());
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
