// The desktop application driven as a user drives it, offscreen.

#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "qt/PreviewView.h"
#include "qt/TemplateEditor.h"
#include "qt/desktop/DesktopApplication.h"
#include "qt/desktop/SwatchButton.h"
#include "support/FakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>

namespace tw {
namespace {

class DesktopUi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        desktop = std::make_unique<qt::DesktopApplication>(qt::DesktopApplication::Options{
            home.filePath("config/Tintwell.conf"), &alerts, &panels, nullptr, false});
        desktop->start();
        // The library arrives from the background load.
        for (int i = 0; i < 200 && !desktop->controller().palettes(); ++i) {
            QTest::qWait(10);
        }
        ASSERT_TRUE(desktop->controller().palettes());
    }
    void TearDown() override {
        if (const QByteArray dir = qgetenv("TINTWELL_SCREENSHOT_DIR"); !dir.isEmpty()) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            window().grab().save(QString::fromUtf8(dir) + '/' + test->name() + ".png");
        }
        desktop.reset();
    }

    qt::MainWindow& window() { return desktop->window(); }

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
    bool labelShows(const QString& text) {
        return find<QLabel>([&](QLabel* l) { return l->isVisible() && l->text().contains(text); });
    }
    // Runs the action while answering the window-modal dialog it opens.
    void answerNextDialog(const std::function<void(QDialog*)>& fill) {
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
};

TEST_F(DesktopUi, TypingAHexValueChangesTheTexts) {
    QPushButton* hex = button("HEX");
    ASSERT_NE(hex, nullptr);
    desktop->controller().clickAction(); // the start prompt leads to the information view
    QTest::mouseClick(hex, Qt::LeftButton);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, "5539cc");
    EXPECT_TRUE(labelShows("#5539cc"));
    EXPECT_TRUE(labelShows("Blurple"));
    EXPECT_TRUE(labelShows("085, 057, 204"));
}

TEST_F(DesktopUi, ChoosingARuleShowsItsSwatches) {
    desktop->controller().hexFieldDidChange("ff0000");
    auto* rules = find<QComboBox>([](QComboBox* c) { return c->findText("Triad") >= 0; });
    ASSERT_NE(rules, nullptr);
    alerts.answers.push_back(1); // "No, Thanks" to the first-use hint
    Q_EMIT rules->activated(rules->findText("Triad"));
    auto swatch = [&](int n) {
        return find<qt::SwatchButton>([n](qt::SwatchButton* s) {
            return s->accessibleName() == QStringLiteral("Scheme color %1").arg(n);
        });
    };
    EXPECT_EQ(swatch(2)->color(), QColor(0, 255, 0));
    EXPECT_EQ(swatch(4)->color(), QColor(0, 0, 255));
    EXPECT_EQ(swatch(1)->color(), QColor(255, 255, 255)); // grey of brightness 1
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Let There Be Light!");
    EXPECT_EQ(desktop->settings().integerValue("schemeKind"), 5);
}

TEST_F(DesktopUi, AddingAPaletteAndAColorSavesTheLibrary) {
    auto* add =
        find<QToolButton>([](QToolButton* b) { return b->toolTip().startsWith("New palette"); });
    ASSERT_NE(add, nullptr);
    answerNextDialog([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>()->setText("Spring");
        dialog->accept();
    });
    QTest::mouseClick(add, Qt::LeftButton);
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
    const auto palettes = library::readListFromArchiveFile(path, library::keys::kPalettes);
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
    const auto saved = library::readListFromArchiveFile(path, library::keys::kPalettes);
    std::vector<std::string> titles;
    for (const auto& p : saved->items()) {
        titles.push_back(p.record()->textOf("title"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(palettes->item(2)->text(), "A");
    EXPECT_EQ(c.paletteSelection(), std::optional<std::size_t>(2));
}

// Delivers a drop of the file onto the main window, as the desktop does.
void dropFile(QWidget* window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at(window->width() / 2.0, 100);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

TEST_F(DesktopUi, DroppedImageBecomesTheCurrentColor) {
    // A white picture with a blue logo in the middle.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 16; y < 32; ++y) {
        for (int x = 20; x < 44; ++x) {
            image.setPixelColor(x, y, QColor(20, 60, 200));
        }
    }
    const QString path = home.filePath("logo.png");
    ASSERT_TRUE(image.save(path));
    auto* spinner = find<QProgressBar>([](QProgressBar*) { return true; });
    dropFile(&window(), path);
    EXPECT_TRUE(spinner->isVisible()); // turns until the result arrives
    for (int i = 0; i < 500 && desktop->imageDrop().busy(); ++i) {
        QTest::qWait(10);
    }
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(desktop->controller().information().hex, "#143cc8");
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(DesktopUi, DroppedTextFileShowsTheAlert) {
    const QString path = home.filePath("notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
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
    desktop->terminate();
    QSettings stored(home.filePath("config/Tintwell.conf"), QSettings::IniFormat);
    EXPECT_TRUE(stored.value("is1StartDone").toBool());
    EXPECT_FALSE(stored.value("color").toString().isEmpty());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(home.filePath("data").toStdString()) /
                                        "Tintwell PRO" / "History.twhdb"));

    desktop.reset();
    desktop = std::make_unique<qt::DesktopApplication>(qt::DesktopApplication::Options{
        home.filePath("config/Tintwell.conf"), &alerts, &panels, nullptr, false});
    desktop->start();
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
    auto* preview = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* view = qobject_cast<qt::PreviewView*>(w)) {
                return view;
            }
        }
        return static_cast<qt::PreviewView*>(nullptr);
    }();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(desktop->settings().integerValue("currentPreviewTag"), 2);

    edit->trigger();
    qt::TemplateEditor* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* tabs = w->findChild<QTabWidget*>(); tabs && w->isVisible()) {
            editor = qobject_cast<qt::TemplateEditor*>(tabs->widget(0)); // the web template
        }
    }
    ASSERT_NE(editor, nullptr);
    editor->moveCursor(QTextCursor::Start);
    QTest::keyClicks(editor, "<!-- mine -->");
    EXPECT_EQ(stringForKey(desktop->settings(), "webTemplate")->substr(0, 13), "<!-- mine -->");
    if (const QByteArray dir = qgetenv("TINTWELL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        editor->window()->grab().save(QString::fromUtf8(dir) + "/TemplateEditor.png");
    }
}

TEST_F(DesktopUi, AgentModeKeepsTheWindowOutOfTheTaskbar) {
    EXPECT_FALSE(window().windowFlags().testFlag(Qt::Tool));
    desktop->settings().setBool("hideDockIcon", true);
    desktop->terminate();
    desktop.reset();
    // On a desktop whose tray shows the item (without one the window keeps its entry).
    desktop = std::make_unique<qt::DesktopApplication>(qt::DesktopApplication::Options{
        home.filePath("config/Tintwell.conf"), &alerts, &panels, nullptr, false, true, true});
    desktop->start();
    EXPECT_TRUE(window().windowFlags().testFlag(Qt::Tool));
}

TEST_F(DesktopUi, CopyPutsTheCodeStringOnTheClipboard) {
    desktop->controller().hexFieldDidChange("5539cc");
    QGuiApplication::clipboard()->setText("something else");
    QTest::mouseClick(button("Copy"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("5539cc"));
}

TEST_F(DesktopUi, InspectorOpensAndClosesAtItsWidths) {
    auto* inspector = find<QToolButton>([](QToolButton* b) { return b->text() == "Library"; });
    QTest::mouseClick(inspector, Qt::LeftButton);
    EXPECT_EQ(window().width(), 479);
    EXPECT_TRUE(inspector->isChecked());
    QTest::mouseClick(inspector, Qt::LeftButton);
    EXPECT_EQ(window().width(), 296);
    EXPECT_FALSE(inspector->isChecked());
}

} // namespace
} // namespace tw
