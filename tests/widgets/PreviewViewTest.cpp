// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/preview/PreviewView.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tw::qt {
namespace {

// The page's body text length as the web engine sees it.
int bodyTextLength(PreviewView& view) {
    int length = -1;
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("document.body.innerText.length"),
                               [&](const QVariant& result) {
                                   length = result.toInt();
                                   done = true;
                               });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30'000));
    return length;
}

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
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.showPage(QStringLiteral("<html><body>") + QString(c.characters, QLatin1Char('x')) +
                      QStringLiteral("</body></html>"));
        ASSERT_TRUE(loaded.wait(30'000));
        EXPECT_TRUE(loaded.last().at(0).toBool());
        EXPECT_EQ(view.loadedFromFile(), c.fromFile);
        EXPECT_EQ(bodyTextLength(view), c.characters);
        if (!c.fromFile) {
            EXPECT_FALSE(view.url().isLocalFile());
        }
    }
}

TEST(PreviewView, PagesGivenWhileOneLoadsWaitAndOnlyTheNewestIsShown) {
    PreviewView view;
    view.resize(300, 200);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    // As during a color drag: a page per change, faster than pages load.
    for (int i = 1; i <= 20; ++i) {
        view.showPage(QStringLiteral("<html><body>") + QString(i, QLatin1Char('x')) +
                      QStringLiteral("</body></html>"));
    }
    // The first page, then the newest: no load is broken off by the next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() >= 2; }, 30'000));
    QTest::qWait(200);
    EXPECT_EQ(loaded.size(), 2);
    for (const auto& arguments : loaded) {
        EXPECT_TRUE(arguments.at(0).toBool());
    }
    EXPECT_EQ(bodyTextLength(view), 20);
}

} // namespace
} // namespace tw::qt
