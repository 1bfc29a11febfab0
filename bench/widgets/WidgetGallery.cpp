// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a picture of each of the program's own widgets, in a light and a dark palette, so that
// they can be looked at without a display.
//
//   widget_gallery OUTPUT_FOLDER    (runs offscreen unless QT_QPA_PLATFORM is set)

#include "GalleryPages.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

namespace {

// Only the listed roles are set; every other role keeps the value of a default-constructed
// QPalette.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(40, 40, 43));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(58, 58, 62));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, QColor(80, 80, 84));
    p.setColor(QPalette::Link, QColor(90, 160, 255));
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    return p;
}

} // namespace

int main(int argc, char** argv) {
    // The platform is picked when QApplication is constructed, so the variable has to be set
    // before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The argument count is checked after QApplication is constructed, because QApplication
    // removes the Qt options it recognizes from argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: widget_gallery OUTPUT_FOLDER\n");
        return 2;
    }
    // With Fusion as the style, the light palette below is Fusion's standard palette and not the
    // platform default style's.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath with "." creates the folder and any missing parents, and succeeds when the folder
    // already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const QPalette light = QApplication::style()->standardPalette();
    // Two passes, light then dark; each pass builds every page again under its own palette.
    for (const auto& [suffix, palette] : {std::pair{QStringLiteral("light"), light},
                                          std::pair{QStringLiteral("dark"), darkPalette()}}) {
        // The palette is set before any widget of the pass is made.
        QApplication::setPalette(palette);
        for (const tw::gallery::Page& page : tw::gallery::pages()) {
            QWidget* widget = page.make();
            widget->show();
            // A widget that was not exposed is only reported; it is still grabbed and saved.
            if (!QTest::qWaitForWindowExposed(widget)) {
                std::fprintf(stderr, "%s was not shown\n", qPrintable(page.name));
            }
            // Pending events are handled first, so that layout and painting have run when the
            // widget is grabbed.
            QCoreApplication::processEvents();
            // For example, the color-wells page in the dark pass is written as
            // color-wells-dark.png.
            const QString path = folder.filePath(page.name + QLatin1Char('-') + suffix + ".png");
            if (!widget->grab().save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("%s\n", qPrintable(path));
            // Each widget is deleted once its picture is saved, before the next page is built.
            delete widget;
        }
    }
    return 0;
}
