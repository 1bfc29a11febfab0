// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/preview/PreviewView.h"

#include "app/PreviewVisionFilter.h"
#include "colormodel/ColorVision.h"
#include "preview/PreviewPage.h"
#include "preview/PreviewTemplates.h"

#include <QColor>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

// The page's body text length as the web engine sees it.
int bodyTextLength(PreviewView& view) {
    // Stays -1 if the script never answers before the wait runs out.
    int length = -1;
    bool done = false;
    // runJavaScript answers later through the callback. qWaitFor keeps the event loop running for
    // up to 30 s until the callback sets done.
    view.page()->runJavaScript(QStringLiteral("document.body.innerText.length"),
                               [&](const QVariant& result) {
                                   length = result.toInt();
                                   done = true;
                               });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30'000));
    return length;
}

// A small page is expected to load without a local file URL. A page of 2 × 1024 × 1024 = 2,097,152
// characters is expected to go through a file, as loadedFromFile reports.
TEST(PreviewView, LoadsSmallAndLargePages) {
    struct Case {
        const char* name;
        int characters;
        bool fromFile;
    };
    const Case cases[] = {
        {"small page, no base address", 1000, false},
        {"page above the direct limit", 2 * 1024 * 1024, true},
    };
    PreviewView view;
    view.resize(300, 200);
    view.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each case makes last() refer to this page's load.
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.showPage(QStringLiteral("<html><body>") + QString(c.characters, QLatin1Char('x')) +
                      QStringLiteral("</body></html>"));
        ASSERT_TRUE(loaded.wait(30'000));
        // The first loadFinished argument is the success flag.
        EXPECT_TRUE(loaded.last().at(0).toBool());
        EXPECT_EQ(view.loadedFromFile(), c.fromFile);
        // The body holds only the x characters, so its text length shows the whole page arrived.
        EXPECT_EQ(bodyTextLength(view), c.characters);
        if (!c.fromFile) {
            EXPECT_FALSE(view.url().isLocalFile());
        }
    }
}

// Twenty pages are given back to back. The view is expected to finish the first load and then load
// only the last page, dropping the ones in between.
TEST(PreviewView, PagesGivenWhileOneLoadsWaitAndOnlyTheNewestIsShown) {
    PreviewView view;
    view.resize(300, 200);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    // As during a color drag: a page per change, faster than pages load.
    for (int i = 1; i <= 20; ++i) {
        // Page i has i x's, so a body length of 20 identifies the last page.
        view.showPage(QStringLiteral("<html><body>") + QString(i, QLatin1Char('x')) +
                      QStringLiteral("</body></html>"));
    }
    // The first page, then the newest: no load is broken off by the next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() >= 2; }, 30'000));
    // Waits a little longer so that a third, unwanted load would be counted.
    QTest::qWait(200);
    EXPECT_EQ(loaded.size(), 2);
    for (const auto& arguments : loaded) {
        EXPECT_TRUE(arguments.at(0).toBool());
    }
    EXPECT_EQ(bodyTextLength(view), 20);
}

// The document as the web engine holds it: its mode, title and whole tree as markup.
QString documentOf(PreviewView& view) {
    QString text;
    bool done = false;
    view.page()->runJavaScript(
        QStringLiteral("[document.compatMode, String(document.doctype && document.doctype.name), "
                       "document.title, document.documentElement.outerHTML].join('\\n')"),
        [&](const QVariant& result) {
            text = result.toString();
            done = true;
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30'000));
    return text;
}

// Shows the page and waits until it is shown; whether it was put in place.
bool showAndWait(PreviewView& view, const QString& html) {
    QSignalSpy shown(&view, &PreviewView::pageShown);
    view.showPage(html);
    EXPECT_TRUE(shown.wait(30'000));
    if (shown.isEmpty()) {
        return false;
    }
    EXPECT_TRUE(shown.last().at(0).toBool());
    return shown.last().at(1).toBool();
}

// The shipped template, filled with the color and its scheme, and seen with a deficiency when
// one is given.
QString templatePage(std::string_view name, double red, double green, double blue,
                     std::optional<VisionDeficiency> deficiency = std::nullopt) {
    std::string page = fillTemplatePlaceholders(
        shippedResources()(name).value_or(std::string()),
        previewColorsOf(ColorValue::colorWithDeviceRed(red, green, blue, 1), kDefaultSchemeKind));
    if (deficiency) {
        const VisionSimulator simulator(*deficiency, 1.0);
        const LinearMatrix& m = simulator.matrix();
        // The simulator's 3×3 matrix is passed row by row: m[0][0..2] first, then m[1] and m[2].
        page = app::pageSeenThrough(page, {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2],
                                           m[2][0], m[2][1], m[2][2]});
    }
    return QString::fromStdString(page);
}

// For each case, one view shows shown and then next, and may put next in place. A second view
// always loads next. Their documents and their drawn pixels must match, so an in-place update is
// indistinguishable from a load.
TEST(PreviewView, APageLikeTheShownOneIsPutInPlaceAndGivesWhatALoadGives) {
    struct Case {
        const char* name;
        QString shown;
        QString next;
        bool inPlace;
    };
    // The %1 is filled by arg. The paragraph's final text comes only from running the script.
    const QString counter = QStringLiteral(
        "<p id=\"c\">none</p><script>document.getElementById('c').textContent = '%1';</script>");
    const Case cases[] = {
        {"web template, another color", templatePage("Web.html", 1, 0.5, 0),
         templatePage("Web.html", 0.2, 0.4, 0.9), true},
        {"stripes template, another color", templatePage("Stripes.html", 1, 0.5, 0),
         templatePage("Stripes.html", 0.2, 0.4, 0.9), true},
        {"squares template, another color", templatePage("Squares.html", 1, 0.5, 0),
         templatePage("Squares.html", 0.2, 0.4, 0.9), true},
        {"web template seen with deuteranopia, another color",
         templatePage("Web.html", 1, 0.5, 0, VisionDeficiency::deuteranopia),
         templatePage("Web.html", 0.2, 0.4, 0.9, VisionDeficiency::deuteranopia), true},
        {"web template, deuteranopia then tritanopia",
         templatePage("Web.html", 1, 0.5, 0, VisionDeficiency::deuteranopia),
         templatePage("Web.html", 1, 0.5, 0, VisionDeficiency::tritanopia), true},
        {"text in the body", QStringLiteral("<title>a</title><p>#ff8000</p>"),
         QStringLiteral("<title>b</title><p>#3a8dde</p>"), true},
        // A script's work is only done by a load.
        {"a script writes the color", counter.arg(QStringLiteral("#ff8000")),
         counter.arg(QStringLiteral("#3a8dde")), false},
        // A load shows the new color at once; in place it would fade in.
        {"a transition",
         QStringLiteral("<style>p{transition:color 2s;color:#ff8000}</style><p>text</p>"),
         QStringLiteral("<style>p{transition:color 2s;color:#3a8dde}</style><p>text</p>"), false},
        {"another structure", QStringLiteral("<p>one</p>"), QStringLiteral("<p>one</p><p>two</p>"),
         false},
        {"a doctype less", templatePage("Web.html", 1, 0.5, 0),
         templatePage("Web.html", 1, 0.5, 0).remove(QStringLiteral("<!DOCTYPE html>")), false},
    };
    PreviewView view;
    view.setUpdatesInPlace(true);
    // Without setUpdatesInPlace, this view gives the reference result of a plain load.
    PreviewView loaded; // shows each page by a load
    for (PreviewView* v : {&view, &loaded}) {
        v->resize(640, 480);
        v->show();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shown.isEmpty());
        // The result is ignored: the first page only sets up what next is compared against.
        showAndWait(view, c.shown);
        EXPECT_EQ(showAndWait(view, c.next), c.inPlace);
        EXPECT_FALSE(showAndWait(loaded, c.next));
        // Comparing as std::string lets gtest print both documents when they differ.
        EXPECT_EQ(documentOf(view).toStdString(), documentOf(loaded).toStdString());
        // Drawn alike (a moment after the change).
        QImage inPlace;
        QImage byLoad;
        // Grabs both views every 30 ms, up to 100 times (about 3 s), until the in-place grab is
        // non-null and equal to the loaded one.
        for (int i = 0; i < 100 && (inPlace.isNull() || inPlace != byLoad); ++i) {
            QTest::qWait(30);
            inPlace = view.grab().toImage();
            byLoad = loaded.grab().toImage();
        }
        EXPECT_TRUE(inPlace == byLoad);
    }
}

// Where the web engine draws with a graphics card, the page itself carries the simulation: its
// filter must draw what the model (and so tintwell-cli simulate) gives. A swatch fills the page
// or is the page's own background.
TEST(PreviewView, APageSeenThroughTheFilterIsDrawnInTheModelsColors) {
    struct Case {
        VisionDeficiency deficiency;
        double severity;
        std::uint32_t color;
        bool pageBackground;
    };
    const Case cases[] = {
        {VisionDeficiency::deuteranopia, 1.0, 0xFF8000, false},
        {VisionDeficiency::protanomaly, 0.6, 0x3A8DDE, false},
        {VisionDeficiency::tritanopia, 1.0, 0x5BC256, false},
        {VisionDeficiency::achromatopsia, 1.0, 0xFF8000, false},
        {VisionDeficiency::protanopia, 1.0, 0x5539CC, true},
    };
    PreviewView view;
    view.setUpdatesInPlace(true);
    view.resize(320, 240);
    view.show();
    for (const Case& c : cases) {
        // name() gives the "#rrggbb" form used in the inline style.
        const QString css = QColor::fromRgb(c.color).name();
        SCOPED_TRACE(css.toStdString());
        // When pageBackground is false, a margin-free div of full viewport height covers the
        // centre. Otherwise the body's own background does.
        const std::string page =
            c.pageBackground
                ? "<html><body style=\"background:" + css.toStdString() + "\"></body></html>"
                : "<html><body style=\"margin:0\"><div style=\"height:100vh;background:" +
                      css.toStdString() + "\"></div></body></html>";
        const VisionSimulator simulator(c.deficiency, c.severity);
        const LinearMatrix& m = simulator.matrix();
        showAndWait(view, QString::fromStdString(app::pageSeenThrough(
                              page, {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0],
                                     m[2][1], m[2][2]})));
        // Setting the top byte makes the value an opaque ARGB pixel. simulatePixels then rewrites
        // it in place into the expected color.
        std::uint32_t expected = 0xFF000000u | c.color;
        simulator.simulatePixels(std::span<std::uint32_t>(&expected, 1));
        QRgb drawn = 0;
        // Polls every 40 ms, up to 50 times, until the centre pixel reaches the expected color.
        for (int i = 0; i < 50 && drawn != expected; ++i) {
            QTest::qWait(40);
            const QImage image = view.grab().toImage();
            drawn = image.pixel(image.rect().center());
        }
        // Compares "#rrggbb" names, so alpha plays no part.
        EXPECT_EQ(QColor::fromRgb(drawn).name(), QColor::fromRgb(expected).name());
    }
}

// Without setUpdatesInPlace, every page, even a similar one, reports that it was not put in place.
TEST(PreviewView, WithoutUpdatesInPlaceEveryPageIsLoaded) {
    PreviewView view;
    view.resize(300, 200);
    view.show();
    EXPECT_FALSE(showAndWait(view, QStringLiteral("<p>one</p>")));
    EXPECT_FALSE(showAndWait(view, QStringLiteral("<p>two</p>")));
}

} // namespace
} // namespace tw::qt
