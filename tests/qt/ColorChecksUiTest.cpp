// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast pane, the simulate choice, the palette audit and color texts pasted or dropped
// on the well, driven as a user drives them.

#include "preview/PreviewTemplates.h"
#include "qt/desktop/ColorChecks.h"
#include "qt/desktop/ContrastPane.h"
#include "qt/desktop/DesktopApplication.h"
#include "qt/desktop/PaletteAuditWindow.h"
#include "qt/preview/PreviewView.h"
#include "qt/widgets/SwatchButton.h"
#include "support/FakePlatform.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

namespace tw {
namespace {

class ColorChecksUi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        testsupport::useAsHome(home);
        qt::DesktopApplication::Options options{home.filePath("config/Tintwell.conf"), &alerts,
                                                &panels, nullptr, false};
        options.quitApplication = [] {};
        desktop = std::make_unique<qt::DesktopApplication>(options);
        desktop->settings().setBool("is1StartDone", true);
        desktop->start();
        for (int i = 0; i < 200 && !desktop->controller().palettes(); ++i) {
            QTest::qWait(10);
        }
        ASSERT_TRUE(desktop->controller().palettes());
        desktop->controller().showInformationView();
    }
    void TearDown() override { desktop.reset(); }

    qt::MainWindow& window() { return desktop->window(); }
    app::AppDelegate& app() { return desktop->controller(); }

    QAction* action(const QString& text) {
        for (QAction* a : window().findChildren<QAction*>()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }
    qt::SwatchButton* well() {
        for (auto* swatch : window().findChildren<qt::SwatchButton*>()) {
            if (swatch->accessibleName() == "Current color") {
                return swatch;
            }
        }
        return nullptr;
    }
    // The color on screen (the window's drawing as last painted, not drawn anew) at a point of
    // the widget.
    QColor onScreen(QWidget* widget, QPoint at) {
        QTest::qWait(50);
        QWidget* window = widget->window();
        const QImage image = window->screen()->grabWindow(window->winId()).toImage();
        return image.pixelColor(widget->mapTo(window, at));
    }
    QColor shownAtCenter(QWidget* widget) { return onScreen(widget, widget->rect().center()); }
    // A color as 8-bit sRGB, as the screen shows it.
    static QColor shown(const QColor& color) { return QColor::fromRgb(color.rgb()); }
    // The color as the chosen vision sees it.
    QColor seenColor(const QColor& color) {
        std::uint32_t pixel = color.rgba();
        desktop->vision().seePixels(std::span<std::uint32_t>(&pixel, 1));
        return QColor::fromRgba(pixel);
    }
    // Saves a picture of the whole screen (under a real X server with a window manager: with
    // the windows' frames) when TINTWELL_SCREENSHOT_DIR names a folder.
    void screenshot(const QString& name, QWidget* fallback) {
        const QByteArray dir = qgetenv("TINTWELL_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            return;
        }
        QTest::qWait(300);
        const QString path = QString::fromUtf8(dir) + '/' + name + ".png";
        if (QGuiApplication::platformName() == "xcb") {
            QGuiApplication::primaryScreen()->grabWindow(0).save(path);
        } else {
            fallback->window()->grab().save(path);
        }
    }

    QTemporaryDir home;
    testsupport::ScriptedAlerts alerts;
    testsupport::ScriptedPanels panels;
    std::unique_ptr<qt::DesktopApplication> desktop;
};

TEST_F(ColorChecksUi, PasteColorAndTextDroppedOnTheWellReadEveryCssColor) {
    QAction* paste = action("Paste Color");
    ASSERT_NE(paste, nullptr);
    QGuiApplication::clipboard()->setText("oklch(0.7 0.4 30)"); // outside sRGB: mapped
    paste->trigger();
    EXPECT_EQ(shown(well()->color()), QColor(255, 88, 67));

    // Delivered as the desktop delivers a drop: the drag enters, then drops.
    const auto drop = [this](QMimeData* data) {
        const QPoint at = well()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well(), &enter);
        QDropEvent event(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well(), &event);
        return enter.isAccepted();
    };
    QMimeData text;
    text.setText("lab(50 100 -100)");
    EXPECT_TRUE(drop(&text));
    EXPECT_EQ(shown(well()->color()), QColor(189, 45, 255));

    // No color: nothing changes.
    QMimeData words;
    words.setText("a bluish green");
    drop(&words);
    EXPECT_EQ(shown(well()->color()), QColor(189, 45, 255));

    // Files are not the well's: they go on to the window's drop.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(home.filePath("nothing.png"))});
    files.setText(home.filePath("nothing.png"));
    drop(&files);
    EXPECT_EQ(shown(well()->color()), QColor(189, 45, 255));
}

TEST_F(ColorChecksUi, TheInformationAreaShowsOklchOnALineOfItsOwn) {
    app().hexFieldDidChange("ff8000");
    QLabel* oklch = nullptr;
    for (QLabel* label : window().informationView()->findChildren<QLabel*>()) {
        if (label->text().startsWith("oklch(")) {
            oklch = label;
        }
    }
    ASSERT_NE(oklch, nullptr);
    EXPECT_TRUE(oklch->isVisible());
    // The other lines keep their texts.
    bool hexLine = false;
    for (QLabel* label : window().informationView()->findChildren<QLabel*>()) {
        hexLine = hexLine || label->text() == "#ff8000   #FF8000";
    }
    EXPECT_TRUE(hexLine);
}

TEST_F(ColorChecksUi, TheContrastPaneJudgesAndOffersTheNearestPassingColor) {
    QAction* open = action("Contrast...");
    ASSERT_NE(open, nullptr);
    open->trigger();
    qt::ContrastPane* pane = desktop->colorChecks().contrastPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane));
    auto* ratio = pane->findChild<QLabel*>("contrastRatio");
    ASSERT_NE(ratio, nullptr);
    const auto badge = [pane](int i) {
        return pane->findChild<QLabel*>(QStringLiteral("contrastBadge%1").arg(i))->text();
    };

    app().hexFieldDidChange("767676");
    EXPECT_EQ(ratio->text(), "4.54:1");
    EXPECT_TRUE(badge(0).contains("Pass")); // normal text AA
    EXPECT_TRUE(badge(1).contains("Fail")); // normal text AAA

    // A typed second color; text that is no color leaves it.
    auto* field = pane->findChild<QLineEdit*>("contrastSecondField");
    ASSERT_NE(field, nullptr);
    field->setText("hsl(0 0% 0%)");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(ratio->text(), "4.62:1");
    field->setText("no color");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(ratio->text(), "4.62:1");
    EXPECT_EQ(field->text(), "no color");

    for (QPushButton* b : pane->findChildren<QPushButton*>()) {
        if (b->text() == "White") {
            b->click();
        }
    }
    app().hexFieldDidChange("ff8000");
    EXPECT_EQ(ratio->text(), "2.51:1");
    screenshot("ContrastPane", pane);
    // With a deficiency chosen, the colors to take are seen as the rest of the pane is.
    action("Deuteranopia")->trigger();
    for (const char* name : {"nearestAA", "nearestAAA"}) {
        auto* swatch = pane->findChild<qt::SwatchButton*>(name);
        ASSERT_NE(swatch, nullptr);
        ASSERT_TRUE(swatch->isEnabled()) << name;
        EXPECT_EQ(shownAtCenter(swatch), seenColor(shown(swatch->color()))) << name;
        EXPECT_NE(shownAtCenter(swatch), shown(swatch->color())) << name;
    }
    action("Normal Vision")->trigger();

    auto* nearest = pane->findChild<qt::SwatchButton*>("nearestAA");
    ASSERT_NE(nearest, nullptr);
    ASSERT_TRUE(nearest->isEnabled());
    QTest::mouseClick(nearest, Qt::LeftButton);
    EXPECT_EQ(shown(well()->color()), shown(nearest->color()));
    EXPECT_TRUE(badge(0).contains("Pass"));
    EXPECT_GE(desktop->contrast().report().ratio, 4.5);

    // Swap: white becomes the current color.
    QTest::mouseClick(pane->findChild<QToolButton*>("contrastSwap"), Qt::LeftButton);
    EXPECT_EQ(app().information().hex, "#ffffff");
}

TEST_F(ColorChecksUi, TheSimulateChoiceShowsTheSwatchesAsSeen) {
    // A palette of three colors in the open library pane.
    app().addPalette();
    app().selectedPalette()->set("title", "Signals");
    app().closeAddPalette();
    for (const char* hex : {"3a8dde", "5bc256", "ff8000"}) {
        app().hexFieldDidChange(hex);
        app().addColor();
        app().closeAddColor();
    }
    QTest::qWait(20);
    QListWidget* colors = nullptr;
    for (auto* list : window().findChildren<QListWidget*>()) {
        if (list->accessibleName() == "Colors of the palette") {
            colors = list;
        }
    }
    ASSERT_NE(colors, nullptr);
    ASSERT_TRUE(colors->isVisible());
    ASSERT_EQ(colors->count(), 3);
    colors->clearSelection();
    const QRect row = colors->visualItemRect(colors->item(0));
    const QPoint rowSwatch(row.left() + 4 + colors->iconSize().width() / 2, row.center().y());
    const QColor rowBefore = onScreen(colors->viewport(), rowSwatch);
    QAction* protanopia = action("Protanopia");
    QAction* normal = action("Normal Vision");
    ASSERT_TRUE(protanopia && normal);
    EXPECT_TRUE(normal->isChecked());
    const QColor before = shownAtCenter(well());
    EXPECT_EQ(before, QColor(255, 128, 0));

    protanopia->trigger();
    EXPECT_TRUE(protanopia->isChecked());
    EXPECT_EQ(shownAtCenter(well()), seenColor(QColor(255, 128, 0)));
    // A scheme swatch too.
    qt::SwatchButton* scheme = nullptr;
    for (auto* swatch : window().findChildren<qt::SwatchButton*>()) {
        if (swatch != well() && swatch->isVisible()) {
            scheme = swatch;
            break;
        }
    }
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(shownAtCenter(scheme), seenColor(shown(scheme->color())));
    // And the library's swatches.
    EXPECT_EQ(onScreen(colors->viewport(), rowSwatch), seenColor(rowBefore));
    EXPECT_NE(rowBefore, seenColor(rowBefore));
    screenshot("SimulatedLibrary", &window());

    normal->trigger();
    EXPECT_EQ(shownAtCenter(well()), before);
}

TEST_F(ColorChecksUi, ThePreviewIsSeenInTheModelsColors) {
    app().hexFieldDidChange("ff8000");
    app().previewAction(1);
    qt::PreviewView* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* view = w->findChild<qt::PreviewView*>(); view && w->isVisible()) {
            preview = view;
        }
    }
    ASSERT_NE(preview, nullptr);
    // Shown: loaded, or (a page like the one shown) put in its place.
    QSignalSpy loaded(preview, &qt::PreviewView::pageShown);
    ASSERT_TRUE(loaded.wait(20000));
    // A swatch of each of these colors fills the page (or is the page's own background); the
    // preview must show what the model (and so tintwell-cli simulate) gives, whether the view
    // draws it through the model or the page has the filter, and after normal vision is chosen
    // again the color itself.
    struct Case {
        app::VisionChoice choice;
        const char* css;
        ColorValue color;
        bool pageBackground = false;
    };
    for (const Case& c : {
             Case{{app::Vision::deuteranopia, 1.0},
                  "#ff8000",
                  ColorValue::colorWithDeviceRed(1, 128 / 255.0, 0, 1)},
             Case{{app::Vision::protanomaly, 0.6},
                  "#3a8dde",
                  ColorValue::colorWithDeviceRed(0x3a / 255.0, 0x8d / 255.0, 0xde / 255.0, 1)},
             Case{{app::Vision::tritanopia, 1.0},
                  "#5bc256",
                  ColorValue::colorWithDeviceRed(0x5b / 255.0, 0xc2 / 255.0, 0x56 / 255.0, 1)},
             Case{{app::Vision::achromatopsia, 1.0},
                  "#ff8000",
                  ColorValue::colorWithDeviceRed(1, 128 / 255.0, 0, 1)},
             Case{{app::Vision::protanopia, 1.0},
                  "#5539cc",
                  ColorValue::colorWithDeviceRed(0x55 / 255.0, 0x39 / 255.0, 0xcc / 255.0, 1),
                  true},
             Case{{app::Vision::normal, 1.0},
                  "#ff8000",
                  ColorValue::colorWithDeviceRed(1, 128 / 255.0, 0, 1)},
         }) {
        desktop->vision().choose(c.choice);
        loaded.clear();
        desktop->vision().loadHTML(c.pageBackground
                                       ? std::string("<html><body style=\"background:") + c.css +
                                             "\"></body></html>"
                                       : std::string("<html><body style=\"margin:0\"><div "
                                                     "style=\"height:100vh;background:") +
                                             c.css + "\"></div></body></html>");
        ASSERT_TRUE(loaded.wait(20000));
        const ColorValue seen = desktop->vision().seen(c.color);
        const QColor expected(static_cast<int>(std::lround(seen.red() * 255)),
                              static_cast<int>(std::lround(seen.green() * 255)),
                              static_cast<int>(std::lround(seen.blue() * 255)));
        QColor drawn;
        // Drawn a moment after loading.
        for (int i = 0; i < 50 && drawn != expected; ++i) {
            QTest::qWait(40);
            const QImage image = preview->grab().toImage();
            drawn = image.pixelColor(image.rect().center());
        }
        EXPECT_EQ(drawn, expected) << c.css << " " << drawn.name().toStdString();
    }
    // The web template (installed as a first start installs it), seen with deuteranopia,
    // beside the main window.
    loadTemplates(desktop->settings(), shippedResources());
    loaded.clear();
    desktop->vision().choose({app::Vision::deuteranopia, 1.0}); // shows the last page again
    app().previewAction(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loaded.size() >= 2; }, 20000));
    // A page of another shape was loaded: its header (the current color) is still seen.
    std::uint32_t header = 0xFFFF8000u;
    desktop->vision().seePixels(std::span<std::uint32_t>(&header, 1));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return preview->grab().toImage().pixel(4, 4) == header; }, 5000))
        << QColor::fromRgb(preview->grab().toImage().pixel(4, 4)).name().toStdString();
    window().move(0, 0);
    preview->window()->move(window().frameGeometry().right() + 8, 0);
    screenshot("SimulatedPreview", preview);
}

TEST_F(ColorChecksUi, TheAuditViewListsClosePairsPerVision) {
    app().addPalette();
    app().closeAddPalette();
    for (const char* hex : {"ff0000", "00ff00", "ff0100", "0000ff"}) {
        app().hexFieldDidChange(hex);
        app().addColor();
        app().closeAddColor();
    }
    QAction* audit = action("Audit Palette...");
    ASSERT_NE(audit, nullptr);
    ASSERT_TRUE(audit->isEnabled());
    audit->trigger();
    qt::PaletteAuditWindow* view = desktop->colorChecks().paletteAudit();
    ASSERT_NE(view, nullptr);
    QTabWidget* tabs = view->tabs();
    ASSERT_EQ(tabs->count(), 5);
    // Red and its near twin are one pair with normal vision.
    EXPECT_EQ(tabs->tabText(0), "Normal vision (1)");
    EXPECT_TRUE(tabs->tabText(4) == "Contrast");
}

} // namespace
} // namespace tw
