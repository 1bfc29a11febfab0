// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop application driven as a user drives it, offscreen.

#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "library/Value.h"
#include "qt/desktop/DesktopApplication.h"
#include "qt/desktop/QuitSignals.h"
#include "qt/preview/PreviewView.h"
#include "qt/preview/TemplateEditor.h"
#include "qt/widgets/ElidingLabel.h"
#include "qt/widgets/SwatchButton.h"
#include "support/FakePlatform.h"
#include "tests/support/TemporaryHome.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace tw {
namespace {

// Fixture running the whole desktop application over a temporary home. Before each test it waits
// for the background library load. Quits are counted through a callback instead of ending the
// process.
class DesktopUi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        testsupport::useAsHome(home);
        startDesktop();
        // The library arrives from the background load.
        for (int i = 0; i < 200 && !desktop->controller().palettes(); ++i) {
            QTest::qWait(10);
        }
        ASSERT_TRUE(desktop->controller().palettes());
    }
    void TearDown() override {
        // When TINTWELL_SCREENSHOT_DIR is set, saves a picture of the main window named after the
        // current test.
        if (const QByteArray dir = qgetenv("TINTWELL_SCREENSHOT_DIR"); !dir.isEmpty()) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            window().grab().save(QString::fromUtf8(dir) + '/' + test->name() + ".png");
        }
        // The screenshot is taken first because the window is gone once the application is
        // destroyed here.
        desktop.reset();
    }

    qt::MainWindow& window() { return desktop->window(); }

    // An empty trayHost leaves the decision to the application, and true makes it act as on a
    // desktop whose tray shows the item. The quitApplication callback only increments quits, so a
    // quit leaves the test running and can be counted.
    void startDesktop(std::optional<bool> trayHost = std::nullopt) {
        qt::DesktopApplication::Options options{home.filePath("config/Tintwell.conf"), &alerts,
                                                &panels, nullptr, false};
        options.trayHost = trayHost;
        options.quitApplication = [this] { ++quits; };
        desktop = std::make_unique<qt::DesktopApplication>(options);
        desktop->start();
    }
    // Quit, then the next launch over the same files.
    void restartDesktop() {
        // Terminating first writes settings and library as a real quit would, so the next launch
        // reads the same files. The wait matches SetUp, but nothing is asserted here.
        desktop->terminate();
        desktop.reset();
        startDesktop();
        for (int i = 0; i < 200 && !desktop->controller().palettes(); ++i) {
            QTest::qWait(10);
        }
    }
    // Returns the first action of the main window whose text matches exactly, or nullptr if there
    // is none.
    QAction* action(const QString& text) {
        for (QAction* a : window().findChildren<QAction*>()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }
    // Builds the path of a library file under the "Tintwell PRO" folder in the data directory,
    // where palettes, history and lock files are kept.
    std::filesystem::path dataFile(const char* name) const {
        return std::filesystem::path(home.filePath("data").toStdString()) / "Tintwell PRO" / name;
    }

    // Returns the first child of type T under the main window that matches. Other top-level
    // windows, such as dialogs or the preview, are not searched.
    template <typename T>
    T* find(const std::function<bool(T*)>& matches) {
        for (T* w : window().findChildren<T*>()) {
            if (matches(w)) {
                return w;
            }
        }
        return nullptr;
    }
    QPushButton* button(const QString& text) {
        return find<QPushButton>([&](QPushButton* b) { return b->text() == text; });
    }
    // Only visible labels count, and a substring is enough, so "Blurple" also matches a label
    // holding more text.
    bool labelShows(const QString& text) {
        return find<QLabel>([&](QLabel* l) { return l->isVisible() && l->text().contains(text); });
    }
    // Runs the action while answering the window-modal dialog it opens.
    void answerNextDialog(const std::function<void(QDialog*)>& fill) {
        // A modal dialog's exec blocks its caller, so this must be called before the step that
        // opens the dialog. The 50 ms timer then fires inside the dialog's own event loop and
        // hands the first visible dialog to fill. If no dialog is visible by then, fill never
        // runs.
        QTimer::singleShot(50, [fill] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
                    fill(dialog);
                    return;
                }
            }
        });
    }

    QTemporaryDir home;
    testsupport::ScriptedAlerts alerts;
    testsupport::ScriptedPanels panels;
    std::unique_ptr<qt::DesktopApplication> desktop;
    int quits = 0;
};

TEST_F(DesktopUi, TypingAHexValueChangesTheTexts) {
    QPushButton* hex = button("HEX");
    ASSERT_NE(hex, nullptr);
    // Clicks past the start prompt so the information view with the HEX button is showing.
    desktop->controller().clickAction(); // the start prompt leads to the information view
    QTest::mouseClick(hex, Qt::LeftButton);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    // Selecting everything first makes the typed text replace the current value instead of adding
    // to it.
    field->selectAll();
    QTest::keyClicks(field, "5539cc");
    EXPECT_TRUE(labelShows("#5539cc"));
    EXPECT_TRUE(labelShows("Blurple"));
    // 0x55, 0x39 and 0xcc are 85, 57 and 204, and the RGB line pads each of them to three digits.
    EXPECT_TRUE(labelShows("085, 057, 204"));
}

TEST_F(DesktopUi, ChoosingARuleShowsItsSwatches) {
    // Pure red as the start colour gives the Triad swatches exact values.
    desktop->controller().hexFieldDidChange("ff0000");
    auto* rules = find<QComboBox>([](QComboBox* c) { return c->findText("Triad") >= 0; });
    ASSERT_NE(rules, nullptr);
    // The answer has to be queued before the rule is chosen, because the first-use hint appears
    // while activated is being handled.
    alerts.answers.push_back(1); // "No, Thanks" to the first-use hint
    // Emitting activated, instead of setting the current index, runs the same slot that a user's
    // choice does.
    Q_EMIT rules->activated(rules->findText("Triad"));
    auto swatch = [&](int n) {
        return find<qt::SwatchButton>([n](qt::SwatchButton* s) {
            return s->accessibleName() == QStringLiteral("Scheme color %1").arg(n);
        });
    };
    EXPECT_EQ(swatch(2)->color(), QColor(0, 255, 0));
    EXPECT_EQ(swatch(4)->color(), QColor(0, 0, 255));
    // Swatch 1 is not one of the triad colours. It is the grey of brightness 1, which is white.
    EXPECT_EQ(swatch(1)->color(), QColor(255, 255, 255)); // grey of brightness 1
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Let There Be Light!");
    EXPECT_EQ(desktop->settings().integerValue("schemeKind"), 5);
}

TEST_F(DesktopUi, AddingAPaletteAndAColorSavesTheLibrary) {
    auto* add =
        find<QToolButton>([](QToolButton* b) { return b->toolTip().startsWith("New palette"); });
    ASSERT_NE(add, nullptr);
    // Arranged before the click, because the name dialog is modal.
    answerNextDialog([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>()->setText("Spring");
        dialog->accept();
    });
    QTest::mouseClick(add, Qt::LeftButton);
    // Gives the accepted dialog and the save that follows time to finish before the next step.
    QTest::qWait(300);

    desktop->controller().hexFieldDidChange("ff8000");
    auto* addColor = find<QToolButton>(
        [](QToolButton* b) { return b->toolTip().startsWith("Add the current"); });
    ASSERT_NE(addColor, nullptr);
    answerNextDialog([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>()->setText("Sunset");
        dialog->accept();
    });
    QTest::mouseClick(addColor, Qt::LeftButton);
    QTest::qWait(300);

    const auto path = std::filesystem::path(home.filePath("data").toStdString()) / "Tintwell PRO" /
                      "Palettes.twpdb";
    ASSERT_TRUE(std::filesystem::exists(path));
    // value() throws if the read failed, so a missing or unreadable file ends the test with an
    // error.
    const auto palettes = library::readListFromArchiveFile(path, library::keys::kPalettes).value();
    ASSERT_EQ(palettes->size(), 1u);
    const auto palette = palettes->items()[0].record();
    EXPECT_EQ(palette->textOf("title"), "Spring");
    const auto colors = palette->listOf("colors");
    ASSERT_EQ(colors->size(), 1u);
    EXPECT_EQ(colors->items()[0].record()->textOf("title"), "Sunset");
    EXPECT_EQ(colors->items()[0].record()->textOf("hex"), "#ff8000");
}

TEST_F(DesktopUi, DraggingAPaletteSavesTheNewOrder) {
    auto& c = desktop->controller();
    // Makes three palettes through the controller, adding, titling and closing each as the add
    // sheet would.
    for (const char* title : {"A", "B", "C"}) {
        c.addPalette();
        c.selectedPalette()->set("title", title);
        c.closeAddPalette();
    }
    QTest::qWait(50);
    auto* palettes =
        find<QListWidget>([](QListWidget* l) { return l->accessibleName() == "Palettes"; });
    ASSERT_NE(palettes, nullptr);
    ASSERT_EQ(palettes->count(), 3);
    // What a drop of the first row below the last does to the list's model.
    ASSERT_TRUE(palettes->model()->moveRows(QModelIndex(), 0, 1, QModelIndex(), 3));

    const auto path = std::filesystem::path(home.filePath("data").toStdString()) / "Tintwell PRO" /
                      "Palettes.twpdb";
    const auto saved = library::readListFromArchiveFile(path, library::keys::kPalettes).value();
    std::vector<std::string> titles;
    for (const auto& p : saved->items()) {
        titles.push_back(p.record()->textOf("title"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(palettes->item(2)->text(), "A");
    // The selection follows the moved palette to its new index, 2.
    EXPECT_EQ(c.paletteSelection(), std::optional<std::size_t>(2));
}

// Delivers a drop of the file onto the main window, as the desktop does.
void dropFile(QWidget* window, const QString& path) {
    // The mime data stays on the stack until both events are delivered, because the events refer
    // to it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // A point inside the window: half its width across and 100 pixels down.
    const QPointF at(window->width() / 2.0, 100);
    // The enter event is sent before the drop, as in a real drag, so the window's enter handler
    // sees the URLs first.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

TEST_F(DesktopUi, DroppedImageBecomesTheCurrentColor) {
    // A white picture with a blue logo in the middle.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Paints a 24×16 block (x 20–43, y 16–31) of (20, 60, 200) onto the 64×48 white picture. The
    // search must pick the logo over the white, so the expected hex #143cc8 is those same three
    // numbers.
    for (int y = 16; y < 32; ++y) {
        for (int x = 20; x < 44; ++x) {
            image.setPixelColor(x, y, QColor(20, 60, 200));
        }
    }
    const QString path = home.filePath("logo.png");
    ASSERT_TRUE(image.save(path));
    // The first progress bar found is taken as the drop spinner.
    auto* spinner = find<QProgressBar>([](QProgressBar*) { return true; });
    dropFile(&window(), path);
    // Checked right after the drop: the search runs in the background, so no result has arrived
    // yet.
    EXPECT_TRUE(spinner->isVisible()); // turns until the result arrives
    // Waits up to 500 rounds of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && desktop->imageDrop().busy(); ++i) {
        QTest::qWait(10);
    }
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(desktop->controller().information().hex, "#143cc8");
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(DesktopUi, AnImageOpenedWithTintwellIsSearchedAsADroppedOne) {
    // A white picture with a blue logo in the middle.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 16; y < 32; ++y) {
        for (int x = 20; x < 44; ++x) {
            image.setPixelColor(x, y, QColor(0x14, 0x3c, 0xc8));
        }
    }
    const QString path = home.filePath("opened.png");
    ASSERT_TRUE(image.save(path));
    // Opening the file goes the same way as a drop, so the same picture gives the same colour.
    desktop->openFiles({path});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop->imageDrop().busy(); }, 5000));
    EXPECT_EQ(desktop->controller().information().hex, "#143cc8");
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(DesktopUi, DroppedTextFileShowsTheAlert) {
    const QString path = home.filePath("notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // Kept so the test can show that a failed drop leaves the current colour alone.
    const auto before = desktop->controller().information().hex;
    dropFile(&window(), path);
    for (int i = 0; i < 500 && desktop->imageDrop().busy(); ++i) {
        QTest::qWait(10);
    }
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Error!");
    EXPECT_EQ(alerts.shown[0].message, "Are you sure you dropped a valid image?");
    EXPECT_EQ(desktop->controller().information().hex, before);
}

TEST_F(DesktopUi, QuittingStoresTheColorAndTheNextLaunchRestoresIt) {
    desktop->controller().hexFieldDidChange("5539cc");
    // terminate writes the settings file and History.twhdb. They are checked on disk before the
    // application is destroyed.
    desktop->terminate();
    QSettings stored(home.filePath("config/Tintwell.conf"), QSettings::IniFormat);
    EXPECT_TRUE(stored.value("is1StartDone").toBool());
    EXPECT_FALSE(stored.value("color").toString().isEmpty());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(home.filePath("data").toStdString()) /
                                        "Tintwell PRO" / "History.twhdb"));

    desktop.reset();
    // The second launch reads the same config and data folders and restores both the colour and
    // its name.
    startDesktop();
    EXPECT_EQ(desktop->controller().information().hex, "#5539cc");
    EXPECT_EQ(desktop->controller().information().colorAsText, "Blurple");
}

TEST_F(DesktopUi, PreviewAndTemplateEditorWindows) {
    desktop->controller().hexFieldDidChange("ff8000");
    QAction* stripes = nullptr;
    QAction* edit = nullptr;
    for (QAction* a : window().findChildren<QAction*>()) {
        if (a->text() == "Preview: Stripes") {
            stripes = a;
        } else if (a->text() == "Edit Preview Templates...") {
            edit = a;
        }
    }
    ASSERT_TRUE(stripes && edit);
    stripes->trigger();
    // The preview opens as a top-level window of its own, so it is looked up among all top-level
    // widgets, not among the main window's children.
    auto* preview = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* view = w->findChild<qt::PreviewView*>(); view && w->isVisible()) {
                return view;
            }
        }
        return static_cast<qt::PreviewView*>(nullptr);
    }();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // Choosing the Stripes preview is stored in currentPreviewTag, with value 2.
    EXPECT_EQ(desktop->settings().integerValue("currentPreviewTag"), 2);

    edit->trigger();
    qt::TemplateEditor* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* tabs = w->findChild<QTabWidget*>(); tabs && w->isVisible()) {
            // Tab 0 holds the web template's editor. If several visible windows have a tab widget,
            // the last one found wins.
            editor = qobject_cast<qt::TemplateEditor*>(tabs->widget(0)); // the web template
        }
    }
    ASSERT_NE(editor, nullptr);
    // Both windows open whole on screen, with the application's icon.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* shown : {preview->window(), editor->window()}) {
        EXPECT_TRUE(screen.contains(shown->geometry())) << shown->windowTitle().toStdString();
        // An equal cache key means the window icon is a copy of the application's icon.
        EXPECT_EQ(shown->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey())
            << shown->windowTitle().toStdString();
        EXPECT_FALSE(shown->windowIcon().isNull());
    }
    editor->moveCursor(QTextCursor::Start);
    QTest::keyClicks(editor, "<!-- mine -->");
    // Typing goes straight to the webTemplate setting, and its first 13 characters are exactly the
    // typed comment.
    EXPECT_EQ(stringForKey(desktop->settings(), "webTemplate")->substr(0, 13), "<!-- mine -->");
    if (const QByteArray dir = qgetenv("TINTWELL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        editor->window()->grab().save(QString::fromUtf8(dir) + "/TemplateEditor.png");
    }
}

TEST_F(DesktopUi, AgentModeKeepsTheWindowOutOfTheTaskbar) {
    EXPECT_FALSE(window().windowFlags().testFlag(Qt::Tool));
    // Written in the running application and read by the next launch.
    desktop->settings().setBool("hideDockIcon", true);
    desktop->terminate();
    desktop.reset();
    // On a desktop whose tray shows the item (without one the window keeps its entry).
    startDesktop(true);
    // With a tray host and hideDockIcon set, the new window gets Qt::Tool and leaves the taskbar.
    EXPECT_TRUE(window().windowFlags().testFlag(Qt::Tool));
}

TEST_F(DesktopUi, CopyPutsTheCodeStringOnTheClipboard) {
    desktop->controller().hexFieldDidChange("5539cc");
    QGuiApplication::clipboard()->setText("something else");
    QTest::mouseClick(button("Copy"), Qt::LeftButton);
    // The clipboard receives the hex code without its '#'.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("5539cc"));
}

// The window is 479 pixels wide with the library pane open and 296 with it closed.
TEST_F(DesktopUi, InspectorOpensAndClosesAtItsWidths) {
    auto* inspector = find<QToolButton>([](QToolButton* b) { return b->text() == "Library"; });
    QTest::mouseClick(inspector, Qt::LeftButton);
    EXPECT_EQ(window().width(), 479);
    EXPECT_TRUE(inspector->isChecked());
    QTest::mouseClick(inspector, Qt::LeftButton);
    EXPECT_EQ(window().width(), 296);
    EXPECT_FALSE(inspector->isChecked());
}

// Without a tray item to come back through, closing the window ends the application as Quit
// does; with one, the application stays and only the window goes.
TEST_F(DesktopUi, ClosingTheWindowQuitsUnlessTheTrayItemStays) {
    // Replacing the tray check lets one test cover both kinds of desktop, whatever the offscreen
    // platform reports.
    window().setTrayAvailability([] { return false; });
    desktop->controller().hexFieldDidChange("5539cc");
    window().close();
    QTest::qWait(20);
    // With no tray, a close goes the same way as Quit: quitApplication is called, history is
    // written, and the colour is stored.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(desktop->terminated());
    EXPECT_TRUE(std::filesystem::exists(dataFile("History.twhdb")));
    QSettings stored(home.filePath("config/Tintwell.conf"), QSettings::IniFormat);
    EXPECT_FALSE(stored.value("color").toString().isEmpty());

    restartDesktop();
    window().setTrayAvailability([] { return true; });
    window().close();
    QTest::qWait(20);
    // quits is still 1: it is a fixture member kept across the restart, and this close only hides
    // the window.
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(desktop->terminated());
    EXPECT_FALSE(window().isVisible());
}

TEST_F(DesktopUi, TheWindowKeepsItsColumnsApartAndTheColumnGrows) {
    desktop->controller().toggleInspector();
    auto* splitter = window().findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    QWidget* column = splitter->widget(0);
    QWidget* pane = splitter->widget(1);
    // With the library pane open, the window's minimum width is 479.
    EXPECT_EQ(window().minimumWidth(), 479);
    // 320 is below the 479 minimum, so the resize is clamped.
    window().resize(320, window().height()); // narrower than both columns
    QTest::qWait(20);
    EXPECT_GE(window().width(), 479);
    EXPECT_GE(column->width(), 296);
    // The column's right edge never passes the pane's left edge, so the two never overlap.
    EXPECT_LE(column->geometry().right(), pane->geometry().left());
    window().resize(900, window().height());
    QTest::qWait(20);
    EXPECT_GT(column->width(), 296);
    EXPECT_LE(column->geometry().right(), pane->geometry().left());
    desktop->controller().toggleInspector();
    EXPECT_EQ(window().width(), 296);
    EXPECT_FALSE(pane->isVisible());
}

TEST_F(DesktopUi, WidthsFollowTheFontAndNoTextIsCut) {
    const QFont font = QApplication::font();
    // 1.6 times the default point size puts the layout under strain. The font is set before the
    // restart so the new window is built with it.
    for (const double scale : {1.0, 1.6}) {
        SCOPED_TRACE("font scale " + std::to_string(scale));
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() * scale);
        QApplication::setFont(larger);
        restartDesktop();
        auto& c = desktop->controller();
        c.clickAction();
        c.hexFieldDidChange("ffffff");
        for (const bool open : {false, true}) {
            SCOPED_TRACE(open ? "library open" : "library closed");
            // Opens or closes the library pane only when it is not already in the wanted state.
            if (c.inspectorOpen() != open) {
                c.toggleInspector();
            }
            QTest::qWait(20);
            EXPECT_GE(window().width(), open ? 479 : 296);
            // Every visible button with text must be at least as wide as its own minimum size
            // hint, so its text is not cut.
            for (QAbstractButton* b : window().findChildren<QAbstractButton*>()) {
                if (b->isVisibleTo(&window()) && !b->text().isEmpty()) {
                    EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->text().toStdString();
                }
            }
            for (QLabel* l : window().findChildren<QLabel*>()) {
                // Word-wrapping labels and ElidingLabels are skipped, since they fit their text by
                // wrapping or cutting it.
                if (l->isVisibleTo(&window()) && !l->wordWrap() && !l->text().isEmpty() &&
                    !qobject_cast<qt::ElidingLabel*>(l)) {
                    EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                        << l->text().toStdString();
                }
            }
        }
        // The rule of the library button still holds at these widths.
        c.toggleInspector();
        // Closing and reopening the pane still works at the larger widths.
        EXPECT_FALSE(c.inspectorOpen());
        c.toggleInspector();
        EXPECT_TRUE(c.inspectorOpen());
        EXPECT_EQ(action("Quit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    }
    // Puts the default font back so later tests start at the normal size.
    QApplication::setFont(font);
}

TEST_F(DesktopUi, DialogsStayAboveTheWindowWhenItStartsFloating) {
    QDialog dialog(&window());
    dialog.show();
    QTest::qWait(20);
    // Turns on the floating-panel setting before toggling, so the toggle makes the window float.
    desktop->settings().setBool("useFloatingPanel", true);
    desktop->controller().toggleFloatingPanel();
    QTest::qWait(20);
    EXPECT_TRUE(window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(dialog.windowHandle() && window().windowHandle());
    // Floating changes the window flags, which can recreate the native window. The dialog must
    // still be transient for the main window's current handle so it stays above it.
    EXPECT_EQ(dialog.windowHandle()->transientParent(), window().windowHandle());
}

TEST_F(DesktopUi, InformationTextsFitTheDefaultWidthAndLongNamesElide) {
    desktop->controller().clickAction();
    // White gives the longest information texts, so every label must fit the default width.
    desktop->controller().hexFieldDidChange("ffffff"); // rgb(100%,100%,100%): the widest texts
    QTest::qWait(20);
    ASSERT_EQ(window().width(), 296);
    QWidget* info = window().informationView();
    for (QLabel* label : info->findChildren<QLabel*>()) {
        // ElidingLabels are skipped here because they may cut their text; the name label is
        // checked separately below.
        if (label->isVisible() && !qobject_cast<qt::ElidingLabel*>(label)) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        }
    }
    EXPECT_TRUE(labelShows("rgb(100%,100%,100%)"));

    desktop->controller().hexFieldDidChange("ba160c"); // International Orange (Engineering)
    QTest::qWait(20);
    auto* name = info->findChild<qt::ElidingLabel*>();
    ASSERT_NE(name, nullptr);
    const QString full = name->fullText();
    // The full name must be wider than the label, otherwise there would be nothing to elide.
    ASSERT_GT(name->fontMetrics().horizontalAdvance(full), name->width());
    EXPECT_TRUE(name->text().endsWith(QStringLiteral("…"))) << name->text().toStdString();
    EXPECT_EQ(name->toolTip(), full);
    // The cut text, ending in an ellipsis, fits within the label, and the tool tip keeps the whole
    // name.
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());

    // A library row cuts its text at the pane's width and shows the whole of it as tool tip.
    auto& c = desktop->controller();
    c.addPalette();
    c.selectedPalette()->set("title", "Signal Colors of the Aerospace Industry");
    c.closeAddPalette();
    // The new colour takes the current colour ba160c, so its row shows the same long name.
    c.addColor();
    c.closeAddColor();
    QTest::qWait(20);
    auto* colors = find<QListWidget>(
        [](QListWidget* l) { return l->accessibleName() == "Colors of the palette"; });
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->count(), 1);
    EXPECT_EQ(colors->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(colors->textElideMode(), Qt::ElideRight);
    EXPECT_TRUE(colors->item(0)->toolTip().contains(full));
}

// The real message box: wide enough that the window manager can show its title.
TEST_F(DesktopUi, AlertsAreWideEnoughForTheirTitles) {
    // This is the real message box, not the fixture's scripted alerts.
    qt::QtAlerts realAlerts;
    realAlerts.setParentWindow(&window());
    int width = 0;
    int titleWidth = 0;
    // Fires inside runAlert's modal loop, measures the box, and clicks its first button to end the
    // loop.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                width = box->width();
                titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
                box->buttons().front()->click();
            }
        }
    });
    realAlerts.runAlert({"Color Picker Plugin Updated", "OK.", {"OK"}});
    // The box must be at least 420 pixels wide and at least 120 pixels wider than the title's
    // text.
    EXPECT_GE(width, 420);
    EXPECT_GE(width, titleWidth + 120);
}

TEST_F(DesktopUi, DeleteKeyRemovesTheSelectedPaletteAfterAsking) {
    auto& c = desktop->controller();
    for (const char* title : {"A", "B"}) {
        c.addPalette();
        c.selectedPalette()->set("title", title);
        c.closeAddPalette();
    }
    auto* palettes =
        find<QListWidget>([](QListWidget* l) { return l->accessibleName() == "Palettes"; });
    ASSERT_EQ(palettes->count(), 2);
    // Choosing another palette moves the current row; the rows stay (a drag can start on them).
    QListWidgetItem* first = palettes->item(0);
    // Choosing palette 0 moves the current row without rebuilding the list, so the same item
    // object stays at row 0.
    c.selectPalette(0);
    EXPECT_EQ(palettes->item(0), first);
    EXPECT_EQ(palettes->currentRow(), 0);

    // The scripted alerts answer with button indices. With Cancel, both rows remain.
    alerts.answers = {1}; // Cancel
    QTest::keyClick(palettes, Qt::Key_Delete);
    EXPECT_EQ(palettes->count(), 2);
    alerts.answers = {0}; // Delete
    QTest::keyClick(palettes, Qt::Key_Delete);
    // Both key presses asked the question, and the second answer led to the deletion.
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[1].title, "Delete Palette");
    ASSERT_EQ(palettes->count(), 1);
    // A was the current row, so B is what remains.
    EXPECT_EQ(palettes->item(0)->text(), "B");
    EXPECT_EQ(library::readListFromArchiveFile(dataFile("Palettes.twpdb"), library::keys::kPalettes)
                  .value()
                  ->size(),
              1u);
}

// A small library whose one long title (a megabyte) is shared by many palettes opens: each row
// shows the beginning of the title, never a copy of all of it (a library of 20,000 such palettes
// ran the application out of memory). The file stays as it was.
TEST_F(DesktopUi, ALongTitleSharedByManyPalettesOpensWithShortRows) {
    // Stops the application so the file can be written before the next launch reads it.
    desktop->terminate();
    desktop.reset();
    // 1 << 20 gives 1,048,576 characters. A single Value is set as the title of all 200 palettes.
    const library::Value title(std::string(1 << 20, 'b'));
    auto palettes = library::makeList();
    for (int i = 0; i < 200; ++i) {
        auto palette = library::makeRecord();
        palette->set(library::keys::kTitle, title);
        palette->set(library::keys::kColors, library::makeList());
        palettes->items().emplace_back(palette);
    }
    std::filesystem::create_directories(dataFile("Palettes.twpdb").parent_path());
    ASSERT_TRUE(library::writeSingleKeyArchiveFile(dataFile("Palettes.twpdb"),
                                                   library::keys::kPalettes, palettes));
    // Keeps the write time to show later that opening did not write the file back.
    const auto written = std::filesystem::last_write_time(dataFile("Palettes.twpdb"));
    startDesktop();
    // Allows up to 5 seconds for the larger file to load.
    for (int i = 0; i < 500 && !desktop->controller().palettes(); ++i) {
        QTest::qWait(10);
    }
    ASSERT_TRUE(desktop->controller().palettes());
    QTest::qWait(50);
    auto* rows =
        find<QListWidget>([](QListWidget* l) { return l->accessibleName() == "Palettes"; });
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count(), 200);
    for (int i = 0; i < rows->count(); ++i) {
        // Each row's text and tool tip is at most 1001 characters long, against more than a
        // million in the title.
        EXPECT_LE(rows->item(i)->text().size(), 1001) << i;
        EXPECT_LE(rows->item(i)->toolTip().size(), 1001) << i;
    }
    EXPECT_TRUE(rows->item(0)->text().startsWith(QStringLiteral("bbbb")));
    // U+2026 is the ellipsis, showing that the text was cut.
    EXPECT_TRUE(rows->item(0)->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(std::filesystem::last_write_time(dataFile("Palettes.twpdb")), written);
}

TEST_F(DesktopUi, FocusEnteringTheColorsListChoosesNothing) {
    auto& c = desktop->controller();
    c.addPalette();
    c.closeAddPalette();
    for (const char* hex : {"ff0000", "00ff00"}) {
        c.hexFieldDidChange(hex);
        c.addColor();
        c.closeAddColor();
    }
    c.hexFieldDidChange("123456");
    // No entry is chosen, and the current colour 123456 matches neither entry in the list.
    c.selectColorEntry(std::nullopt);
    auto* colors = find<QListWidget>(
        [](QListWidget* l) { return l->accessibleName() == "Colors of the palette"; });
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->count(), 2);
    const auto historySize = c.historyEntries().size();
    window().activateWindow();
    // Tab focus on a list can make an item current. Here it must not choose a colour, change the
    // current colour or add a history entry.
    colors->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_EQ(c.colorSelection(), std::nullopt);
    EXPECT_EQ(c.information().hex, "#123456");
    EXPECT_EQ(c.historyEntries().size(), historySize);
    // A click chooses.
    QTest::mouseClick(colors->viewport(), Qt::LeftButton, {},
                      colors->visualItemRect(colors->item(1)).center());
    // A click on row 1 chooses it and makes its colour current.
    EXPECT_EQ(c.colorSelection(), std::optional<std::size_t>(1));
    EXPECT_EQ(c.information().hex, "#00ff00");
}

TEST_F(DesktopUi, TheSendToRowShowsOnlyWhereScriptsCanRun) {
    // Saved so PATH can be restored after the loop replaces it.
    const QByteArray path = qgetenv("PATH");
    for (const bool runner : {false, true}) {
        SCOPED_TRACE(runner ? "with a script runner" : "without one");
        QTemporaryDir bin;
        if (runner) {
            // An executable osascript that exits 0 is what counts as a script runner in this test.
            QFile script(bin.filePath("osascript"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexit 0\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // Only the folder with (or without) the runner: none is found elsewhere.
        qputenv("PATH", bin.path().toUtf8());
        // The restart comes after PATH changes, so the new launch looks for the runner again.
        restartDesktop();
        auto* row = window().findChild<QWidget*>("sendToRow");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->isVisibleTo(&window()), runner);
        // Tab goes as the eye does: the menu on the left, then its two buttons.
        auto* menu = row->findChild<QWidget*>("psMenu");
        auto* first = row->findChild<QWidget*>("psForeground");
        auto* second = row->findChild<QWidget*>("psBackground");
        ASSERT_TRUE(menu && first && second);
        // The focus order is checked in both cases, so it holds even when the row is hidden.
        EXPECT_EQ(menu->nextInFocusChain(), first);
        EXPECT_EQ(first->nextInFocusChain(), second);
    }
    qputenv("PATH", path);
}

TEST_F(DesktopUi, HelpSaysWhenNoBrowserOpensAndAboutNamesTheVersion) {
    const QByteArray path = qgetenv("PATH");
    const struct {
        const char* way;
        const char* xdgOpen; // the stand-in's script; none: not installed
        const char* reason;
    } cases[] = {
        {"no browser", "#!/bin/sh\nexit 3\n", "no web browser is installed"},
        {"no xdg-open", nullptr, "xdg-open"},
        {"a browser", "#!/bin/sh\nexit 0\n", nullptr},
    };
    // Each case puts its own folder on PATH. A null xdgOpen leaves that folder empty, so no
    // xdg-open can be found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        QTemporaryDir bin;
        if (c.xdgOpen) {
            QFile script(bin.filePath("xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(c.xdgOpen);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        qputenv("PATH", bin.path().toUtf8());
        // Cleared for each case so it sees only its own alerts.
        alerts.shown.clear();
        action("Tintwell Website")->trigger();
        // No wait when an alert is expected, since qWaitFor below waits for it. For the working
        // browser, 500 ms gives any late alert time to show.
        QTest::qWait(c.reason ? 0 : 500);
        if (c.reason) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.shown.empty(); }, 5000));
            EXPECT_EQ(alerts.shown[0].title, "Cannot Open the Page");
            // The alert includes the page's https address and the reason that fits the case.
            EXPECT_NE(alerts.shown[0].message.find("https://"), std::string::npos);
            EXPECT_NE(alerts.shown[0].message.find(c.reason), std::string::npos)
                << alerts.shown[0].message;
        } else {
            EXPECT_TRUE(alerts.shown.empty());
        }
    }
    qputenv("PATH", path);

    QString about;
    answerNextDialog([&about](QDialog* dialog) {
        about = qobject_cast<QMessageBox*>(dialog)->text();
        dialog->reject();
    });
    ASSERT_NE(action("About Tintwell"), nullptr);
    action("About Tintwell")->trigger();
    // TINTWELL_VERSION is a macro supplied by the build, so the About text must match the built
    // version.
    EXPECT_TRUE(about.contains(QStringLiteral(TINTWELL_VERSION))) << about.toStdString();
    EXPECT_TRUE(about.contains(QStringLiteral("GNU General Public License")));
}

TEST_F(DesktopUi, TheLibraryHasContextMenusAndItsBackupsInTheLibraryMenu) {
    auto& c = desktop->controller();
    c.addPalette();
    c.selectedPalette()->set("title", "Spring");
    c.closeAddPalette();
    c.hexFieldDidChange("ff8000");
    c.addColor();
    c.closeAddColor();
    // Looks up an action in a menu found by object name. A missing menu gives an empty action
    // list, so the lookup returns nullptr instead of crashing.
    auto menuAction = [this](const char* menu, const QString& text) -> QAction* {
        auto* m = window().findChild<QMenu*>(menu);
        for (QAction* a : m ? m->actions() : QList<QAction*>{}) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    };
    for (const char* text : {"Rename...", "Duplicate", "Export...", "Delete..."}) {
        EXPECT_NE(menuAction("paletteMenu", text), nullptr) << text;
    }
    for (const char* text : {"Rename...", "Duplicate", "Copy Code String", "Delete..."}) {
        EXPECT_NE(menuAction("colorMenu", text), nullptr) << text;
    }
    // Duplicate acts on the selected palette, Spring, so there are two palettes afterwards.
    menuAction("paletteMenu", "Duplicate")->trigger();
    EXPECT_EQ(c.palettes()->size(), 2u);
    // The colour entry is chosen first, so Copy Code String copies ff8000.
    c.selectColorEntry(0);
    menuAction("colorMenu", "Copy Code String")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ff8000"));

    ASSERT_NE(action("Back Up Library Now"), nullptr);
    action("Back Up Library Now")->trigger();
    auto* restore = window().findChild<QMenu*>("restoreMenu");
    ASSERT_NE(restore, nullptr);
    // Emitting aboutToShow fills the restore menu as opening it would. The backup just made must
    // appear as an enabled first entry.
    Q_EMIT restore->aboutToShow();
    ASSERT_FALSE(restore->actions().isEmpty());
    EXPECT_TRUE(restore->actions().front()->isEnabled()) << "a backup to restore";
}

// The controls as assistive technology lists them (Qt's accessibility interfaces, which the
// AT-SPI bridge hands on unchanged): each has a name that says what it does.
std::vector<std::string> unnamedControls(QWidget* top) {
    std::vector<std::string> faults;
    // Counts how often each (role, name) pair occurs across the whole tree.
    std::map<std::pair<int, QString>, int> seen;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        // An invisible node ends the walk for its whole subtree.
        if (node == nullptr || node->state().invisible) {
            return;
        }
        const QAccessible::Role role = node->role();
        const bool control = role == QAccessible::PushButton || role == QAccessible::CheckBox ||
                             role == QAccessible::ComboBox || role == QAccessible::List ||
                             role == QAccessible::EditableText || role == QAccessible::SpinBox ||
                             role == QAccessible::ButtonMenu || role == QAccessible::RadioButton;
        if (control) {
            const QString name = node->text(QAccessible::Name);
            const QString described = QStringLiteral("role %1 named '%2'").arg(role).arg(name);
            // Requires at least two word characters in a row: "OK" passes, while "+" or an empty
            // name fails.
            const bool hasWord = name.contains(QRegularExpression(QStringLiteral("\\w{2}")));
            if (!hasWord) {
                faults.push_back(described.toStdString() + ": no name in words");
            }
            // On Linux a menu's name is its value; a label must name it (the relation the
            // AT-SPI bridge hands on).
            if (role == QAccessible::ComboBox && name == node->text(QAccessible::Value)) {
                // A combo box named only by its current value needs a Label relation whose label
                // has a non-blank name.
                bool labelled = false;
                for (const auto& [label, relation] : node->relations(QAccessible::Label)) {
                    labelled = labelled || !label->text(QAccessible::Name).trimmed().isEmpty();
                }
                if (!labelled) {
                    faults.push_back(described.toStdString() + ": named by its value, no label");
                }
            }
            // The fault is added only when the count reaches 2, so three controls sharing one name
            // are reported once.
            if (++seen[{role, name}] == 2) {
                faults.push_back(described.toStdString() + ": the name of two controls");
            }
        }
        for (int i = 0; i < node->childCount(); ++i) {
            walk(node->child(i));
        }
    };
    // Walks from the accessible interface of the given widget. The list comes back empty when
    // every control passes.
    walk(QAccessible::queryAccessibleInterface(top));
    return faults;
}

TEST_F(DesktopUi, EveryControlHasANameThatSaysWhatItDoes) {
    auto& c = desktop->controller();
    // The information view, library pane and a palette are opened first so their controls are part
    // of the tree.
    c.clickAction();
    c.toggleInspector();
    c.addPalette();
    c.closeAddPalette();
    QTest::qWait(20);
    EXPECT_EQ(unnamedControls(&window()), std::vector<std::string>{});

    std::vector<std::string> inPreferences;
    answerNextDialog([&inPreferences](QDialog* dialog) {
        inPreferences = unnamedControls(dialog);
        dialog->reject();
    });
    // The Preferences dialog is modal, so its controls are checked from inside answerNextDialog.
    action("Preferences...")->trigger();
    EXPECT_EQ(inPreferences, std::vector<std::string>{});
}

TEST_F(DesktopUi, QuitWithAnUnsavedLibraryAsksOnceThenEnds) {
    // The lock file cannot be made: a folder stands in its place.
    const auto lock = dataFile(".Palettes.twpdb.lock");
    // A folder with another folder inside sits at the lock file's path, so the lock cannot be
    // created and saving fails.
    std::filesystem::create_directories(lock / "blocked");
    auto& c = desktop->controller();
    c.addPalette();
    c.closeAddPalette();
    // The failed save shows the error alert right after the palette is added.
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Error!");
    alerts.answers = {2}; // quit and lose the changes
    action("Quit")->trigger();
    QTest::qWait(20);
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[1].title, "Unsaved Changes");
    // Quit asked once about unsaved changes, and answer 2 ended the application through the
    // callback.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(desktop->terminated());
}

TEST_F(DesktopUi, CommandsThatNeedAPaletteWaitForOne) {
    // A fresh home starts with an empty library.
    ASSERT_EQ(desktop->controller().palettes()->size(), 0u);
    for (const char* text : {"Export Palette...", "Export Palette as PDF...", "Delete Palette",
                             "New Color", "Edit Color..."}) {
        ASSERT_NE(action(text), nullptr) << text;
        EXPECT_FALSE(action(text)->isEnabled()) << text;
    }
    EXPECT_TRUE(action("New Palette")->isEnabled());
    auto& c = desktop->controller();
    c.addPalette();
    c.closeAddPalette();
    EXPECT_TRUE(action("Export Palette...")->isEnabled());
    EXPECT_TRUE(action("New Color")->isEnabled());
    // Edit Color needs a colour in the palette as well as a palette.
    EXPECT_FALSE(action("Edit Color...")->isEnabled()); // no color yet
    c.addColor();
    c.closeAddColor();
    EXPECT_TRUE(action("Edit Color...")->isEnabled());
}

TEST_F(DesktopUi, ReturnAcceptsTheTypingPopover) {
    desktop->controller().clickAction();
    QTest::mouseClick(button("HEX"), Qt::LeftButton);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, "ff8000");
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(20);
    // No popup remains: Return closed the typing popover and applied the typed value.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(desktop->controller().information().hex, "#ff8000");
}

TEST_F(DesktopUi, TheWindowAndTheLibraryPaneComeBackAsTheyWere) {
    desktop->controller().toggleInspector();
    // The height is at least the window's minimum hint, so the resize is not clamped and the size
    // stored is the one asked for.
    window().resize(640, std::max(700, window().minimumSizeHint().height()));
    window().move(70, 80);
    QTest::qWait(20);
    const QRect before = window().geometry();
    restartDesktop();
    // Only the size is compared after the restart; the position is not checked.
    EXPECT_EQ(window().size(), before.size());
    EXPECT_TRUE(desktop->controller().inspectorOpen());
    auto* inspector = find<QToolButton>([](QToolButton* b) { return b->text() == "Library"; });
    EXPECT_TRUE(inspector->isChecked());
    // The restored color shows its information at once.
    EXPECT_TRUE(window().informationView()->isVisible());
}

TEST_F(DesktopUi, FileDialogsOpenInTheFolderUsedLast) {
    qt::QtPanels realPanels;
    realPanels.setSettings(&desktop->settings());
    // Nothing has been stored under kLastPanelFolderKey yet, so there is no start folder.
    EXPECT_TRUE(realPanels.startFolder().isEmpty());
    const QString folder = home.filePath("exports");
    ASSERT_TRUE(QDir().mkpath(folder));
    QString openedIn;
    // Runs inside the save panel's modal loop. It records the folder the dialog opened in, picks a
    // file in exports, and accepts.
    QTimer::singleShot(100, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                openedIn = dialog->directory().absolutePath();
                dialog->selectFile(folder + "/Spring.ase");
                QMetaObject::invokeMethod(dialog, "accept");
            }
        }
    });
    // Set before the panel runs, so the dialog opens in the home folder.
    desktop->settings().setText(qt::kLastPanelFolderKey, home.path().toStdString());
    std::optional<std::string> chosen;
    realPanels.runSavePanel({"Export", {"ase"}, "Spring"},
                            [&](std::optional<std::string> path) { chosen = path; });
    EXPECT_EQ(openedIn, QDir(home.path()).absolutePath());
    ASSERT_TRUE(chosen);
    // After a save, the start folder becomes the folder of the chosen file, exports.
    EXPECT_EQ(realPanels.startFolder(), folder);
    desktop->settings().setText(qt::kLastPanelFolderKey, home.filePath("gone").toStdString());
    // A stored folder that no longer exists gives no start folder.
    EXPECT_TRUE(realPanels.startFolder().isEmpty());
}

TEST_F(DesktopUi, ThePreviewWindowSwitchesTemplates) {
    desktop->controller().previewAction(1);
    QComboBox* choice = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            if (auto* c = w->findChild<QComboBox*>(QString(), Qt::FindChildrenRecursively);
                c && c->accessibleName() == "Preview template") {
                choice = c;
            }
        }
    }
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->currentText(), "Web");
    // Index 2 of the template list is Squares, stored as tag 3.
    Q_EMIT choice->activated(2);
    EXPECT_EQ(desktop->settings().integerValue("currentPreviewTag"), 3);
    EXPECT_EQ(choice->currentText(), "Squares");
    // The template shortcuts belong to the preview window as well.
    QAction* stripes = nullptr;
    for (QAction* a : choice->window()->actions()) {
        if (a->shortcut() == QKeySequence("Ctrl+2")) {
            stripes = a;
        }
    }
    ASSERT_NE(stripes, nullptr);
    // The action belongs to the preview window and uses WindowShortcut, so Ctrl+2 switches
    // templates while that window is active.
    EXPECT_EQ(stripes->shortcutContext(), Qt::WindowShortcut);
    stripes->trigger();
    EXPECT_EQ(desktop->settings().integerValue("currentPreviewTag"), 2);
    EXPECT_EQ(choice->currentText(), "Stripes");
}

TEST_F(DesktopUi, PasteColorReadsCssTextFromTheClipboard) {
    QAction* paste = action("Paste Color");
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->shortcut(), QKeySequence("Ctrl+Shift+V"));
    QGuiApplication::clipboard()->setText("rgb(85, 57, 204)");
    paste->trigger();
    EXPECT_EQ(desktop->controller().information().hex, "#5539cc");
    // The three-digit hex form expands to #ff8800.
    QGuiApplication::clipboard()->setText("#F80");
    paste->trigger();
    EXPECT_EQ(desktop->controller().information().hex, "#ff8800");
}

TEST_F(DesktopUi, TheTrayOnlyWarningCancelledLeavesTheSettingOff) {
    // On a desktop whose tray shows the item (without one the box is not offered).
    desktop->terminate();
    desktop.reset();
    // A tray host is needed here, since without one the tray-only box is not offered.
    startDesktop(true);
    // The scripted Cancel answers the warning that checking the box brings up.
    alerts.answers = {1}; // Cancel
    // Runs while the Preferences dialog's modal loop is active.
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(w);
                dialog && dialog->isVisible() && dialog->windowTitle() == "Preferences") {
                for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
                    if (box->text().startsWith("Run in the tray only")) {
                        // Clicking asks for the box to be checked, but after Cancel it stays
                        // unchecked.
                        box->click();
                        EXPECT_FALSE(box->isChecked());
                    }
                }
                // The plug-in's text is its button's, and nowhere else.
                int texts = 0;
                for (QWidget* child : dialog->findChildren<QWidget*>()) {
                    auto* label = qobject_cast<QLabel*>(child);
                    auto* push = qobject_cast<QPushButton*>(child);
                    if ((label && label->text().contains("ColorPicker Plugin")) ||
                        (push && push->text().contains("ColorPicker Plugin"))) {
                        ++texts;
                        EXPECT_NE(push, nullptr);
                    }
                }
                // The plug-in's name appears exactly once, and only on a push button.
                EXPECT_EQ(texts, 1);
                dialog->reject();
            }
        }
    });
    action("Preferences...")->trigger();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Warning!");
    // The cancelled warning left hideDockIcon false in the settings.
    EXPECT_FALSE(desktop->settings().boolValue("hideDockIcon"));
}

TEST(QuitSignals, TermAndIntQuitThroughTheEventLoop) {
    int quits = 0;
    {
        // QuitSignals lives only inside this block, so its handling ends before the test does.
        qt::QuitSignals quitSignals([&quits] { ++quits; });
        ::raise(SIGTERM);
        QTest::qWait(20);
        // The count is checked only after qWait lets the event loop run, which is where the quit
        // is delivered.
        EXPECT_EQ(quits, 1);
        ::raise(SIGINT);
        QTest::qWait(20);
        // SIGINT quits the same way as SIGTERM, once per signal.
        EXPECT_EQ(quits, 2);
    }
}

} // namespace
} // namespace tw
