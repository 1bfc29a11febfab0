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

} // namespace
} // namespace tw::qt
