// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Appearance.h"
#include "widgets/TWBackgroundBoxes.h"
#include "widgets/TWDMSeperator.h"
#include "widgets/TWLinkButton.h"
#include "widgets/TWLinkTextField.h"
#include "widgets/TWSplitView.h"
#include "widgets/TWSplitViewController.h"
#include "widgets/TWTableViewColorWell.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tw::widgets {
namespace {

// Only Window, WindowText and Base are set. The two palettes differ in all three, most of all in
// the lightness of Window.
QPalette lightPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, QColor(20, 20, 20));
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    return p;
}

QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(40, 40, 43));
    p.setColor(QPalette::WindowText, QColor(235, 235, 235));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    return p;
}

// grab renders the widget into a pixmap, so the pixel can be read without the widget being on
// screen.
QColor pixelAt(QWidget& widget, QPoint point) {
    return widget.grab().toImage().pixelColor(point);
}

// Allows 2 per channel to absorb the rounding of blended colors, and ignores alpha.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

TEST(TWAppearance, FollowsTheWindowColorOfThePalette) {
    EXPECT_FALSE(isDarkAppearance(lightPalette()));
    EXPECT_TRUE(isDarkAppearance(darkPalette()));
}

// The expected fill is Base scaled by (1 − fraction). For example, light Base 255 with gray's
// 0.125 gives 255 × 0.875 = 223.1, about #dfdfdf. Dark Base 30 gives about 26.
TEST(TWBackgroundBoxes, FillWithTheBaseColorBlendedTowardBlackAndFollowThePalette) {
    struct Case {
        const char* name;
        std::function<TWBlendedBackgroundBox*()> make;
        double fraction;
    };
    const Case cases[] = {
        {"control background", [] { return new TWDMControlBackgroundBox; }, 0.0},
        {"light gray", [] { return new TWDMLightGrayBox; }, 0.025},
        {"popover", [] { return new TWPopoverBackgroundView; }, 0.075},
        {"gray", [] { return new TWDMGrayBox; }, 0.125},
        {"dark gray", [] { return new TWDMDarkGrayBox; }, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes have no parent, so unique_ptr deletes each one.
        std::unique_ptr<TWBlendedBackgroundBox> box(c.make());
        box->resize(20, 20);
        // The same box is given both palettes in turn, so its fill must follow a palette change.
        for (const QPalette& palette : {lightPalette(), darkPalette()}) {
            box->setPalette(palette);
            const QColor base = palette.color(QPalette::Base);
            const QColor expected =
                QColor::fromRgbF(static_cast<float>(base.redF() * (1 - c.fraction)),
                                 static_cast<float>(base.greenF() * (1 - c.fraction)),
                                 static_cast<float>(base.blueF() * (1 - c.fraction)));
            EXPECT_TRUE(near(pixelAt(*box, {10, 10}), expected))
                << pixelAt(*box, {10, 10}).name().toStdString() << " "
                << expected.name().toStdString();
        }
    }
}

// The line takes WindowText's RGB with alpha 0.26 on light and 0.175 on dark. On dark it is also
// inset by 1 px at each end. Direction tag 0 gives the horizontal line and 7 the vertical one,
// running bottom to top at x = 0.5.
TEST(TWDMSeperator, LineColorAndExtentFollowThePalette) {
    struct Case {
        const char* name;
        QPalette palette;
        float alpha;
        QLineF horizontal;
        QLineF vertical;
    };
    const Case cases[] = {
        {"light", lightPalette(), 0.26f, QLineF(0, 0.5, 40, 0.5), QLineF(0.5, 10, 0.5, 0)},
        {"dark", darkPalette(), 0.175f, QLineF(1, 0.5, 39, 0.5), QLineF(0.5, 9, 0.5, 0)},
    };
    TWDMSeperator separator;
    separator.resize(40, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        separator.setPalette(c.palette);
        // The tag is reset for each case, because the previous case left it at 7.
        separator.setDirectionTag(0);
        EXPECT_NEAR(separator.lineColor().alphaF(), c.alpha, 0.002);
        EXPECT_EQ(separator.lineColor().rgb(), c.palette.color(QPalette::WindowText).rgb());
        EXPECT_EQ(separator.line(), c.horizontal);
        separator.setDirectionTag(7);
        EXPECT_EQ(separator.line(), c.vertical);
    }
}

TEST(TWSplitView, DividerColorSwitchesWithThePaletteAtTheNextRedraw) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* split = new TWSplitView(Qt::Horizontal);
    split->addWidget(new QLabel(QStringLiteral("left")));
    split->addWidget(new QLabel(QStringLiteral("right")));
    layout->addWidget(split);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Handle 1 is the one between the two labels.
    QSplitterHandle* handle = split->handle(1);
    // The divider is expected as a gray of 0.9 in the light palette and 0.2 in the dark one.
    for (const auto& [palette, white] : {std::pair{lightPalette(), 0.9}, {darkPalette(), 0.2}}) {
        window.setPalette(palette);
        const QColor expected = QColor::fromRgbF(
            static_cast<float>(white), static_cast<float>(white), static_cast<float>(white));
        EXPECT_TRUE(near(pixelAt(*handle, {0, handle->height() / 2}), expected)) << white;
    }
}

// For the stacked split of a 480×600 window, the proposed 0..500 becomes 221..317 (500 − 183). For
// side by side at width 479, both limits are 184. Any other split keeps its proposed limits.
TEST(TWSplitViewController, DividerLimitsFollowTheWindow) {
    struct Case {
        MainSplit split;
        DividerLimits proposed;
        QSize window;
        DividerLimits expected;
    };
    const Case cases[] = {
        {MainSplit::stacked, {0, 500}, {480, 600}, {221, 500 - 183}},
        {MainSplit::sideBySide, {0, 479}, {479, 600}, {184, 184}},
        {MainSplit::other, {3, 90}, {479, 600}, {3, 90}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mainDividerLimits(c.split, c.proposed, c.window), c.expected)
            << static_cast<int>(c.split);
    }
}

TEST(TWSplitViewController, KeepsADraggedDividerWithinItsLimits) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* stacked = new TWSplitView(Qt::Vertical);
    stacked->addWidget(new QLabel(QStringLiteral("palettes")));
    stacked->addWidget(new QLabel(QStringLiteral("colors")));
    layout->addWidget(stacked);
    window.resize(480, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TWSplitViewController controller(stacked, nullptr);
    // This is the space shared by the two panes, not counting the handle.
    const int total = stacked->sizes()[0] + stacked->sizes()[1];

    // A first pane of 50 is below the minimum and is raised to 221.
    stacked->setSizes({50, total - 50});
    controller.constrain(stacked);
    EXPECT_EQ(stacked->sizes()[0], 221);

    // A first pane too close to the total is lowered to total − 183 (600 − 417), the same 183 that
    // trims the stacked maximum above.
    stacked->setSizes({total - 10, 10});
    controller.constrain(stacked);
    EXPECT_EQ(stacked->sizes()[0], total - (600 - 417));
}

// QDesktopServices calls open by name for the handled schemes, recording each URL instead of
// opening it. That call by name is why this needs Q_OBJECT, a slot and the moc include at the end.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    }
    // The handlers are removed because the catcher is destroyed with the fixture.
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    UrlCatcher catcher;
};

TEST_F(LinkTest, LinkTextFieldOpensItsToolTipWithASchemeAndNothingWhenEmpty) {
    struct Case {
        QString toolTip;
        QList<QUrl> opened;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("example.com/help"), {QUrl(QStringLiteral("http://example.com/help"))}},
        {QStringLiteral("https://example.com/a"), {QUrl(QStringLiteral("https://example.com/a"))}},
        {QStringLiteral("http://example.com"), {QUrl(QStringLiteral("http://example.com"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolTip.toStdString());
        // The catcher is shared across cases, so it is cleared before each click.
        catcher.opened.clear();
        TWLinkTextField field(QStringLiteral("Support"));
        field.setToolTip(c.toolTip);
        field.show();
        QTest::mouseClick(&field, Qt::LeftButton);
        EXPECT_EQ(catcher.opened, c.opened);
    }
}

// The click and the Space key each open the URL once, giving two entries.
TEST_F(LinkTest, LinkButtonOpensItsToolTipAsWrittenByMouseAndKeyboard) {
    TWLinkButton button(QStringLiteral("Manual"));
    button.setToolTip(QStringLiteral("https://example.com/manual"));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    const QUrl expected(QStringLiteral("https://example.com/manual"));
    EXPECT_EQ(catcher.opened, (QList<QUrl>{expected, expected}));
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
}

// As a cell widget in a row-selecting table, a click on the well selects its row and makes it
// current. The well stays inactive and emits no activated.
TEST(TWTableViewColorWell, ClickSelectsTheRowAndLeavesTheWellInactive) {
    QTableWidget table(3, 2);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* well = new TWTableViewColorWell;
    table.setCellWidget(2, 1, well);
    table.resize(300, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QSignalSpy activated(well, &ColorWellButton::activated);
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_TRUE(table.selectionModel()->isRowSelected(2, {}));
    EXPECT_EQ(activated.count(), 0);
    EXPECT_FALSE(well->isActive());
}

} // namespace
} // namespace tw::widgets

#include "TWWidgetsTest.moc"
