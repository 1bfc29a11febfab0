// SPDX-License-Identifier: GPL-3.0-or-later
// Palette files of other programs in the desktop application, offscreen: the File menu's
// commands and a palette file dropped on the library pane.

#include "qt/desktop/DesktopApplication.h"
#include "support/FakePlatform.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace tw {
namespace {

// Runs the desktop application offscreen against a temporary home and checks two ways a palette
// file from another program becomes a library palette: the File menu's import command, answered by
// the scripted open panel, and a file URL dropped on the palette list. The fixture starts the
// application and waits for its palette library. It also finds a File menu action by its text,
// finds the palette list by its accessible name, and writes test files into the home folder. Both
// tests poll the event loop after acting because the import does not complete synchronously.
class PaletteFilesUi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        testsupport::useAsHome(home);
        desktop = std::make_unique<qt::DesktopApplication>(qt::DesktopApplication::Options{
            home.filePath("config/Tintwell.conf"), &alerts, &panels, nullptr, false});
        desktop->start();
        // Polls up to 200 times at 10 ms, about two seconds, for the controller's palette library.
        // The tests dereference palettes(), so setup fails here rather than letting them crash if
        // the library never appears.
        for (int i = 0; i < 200 && !desktop->controller().palettes(); ++i) {
            QTest::qWait(10);
        }
        ASSERT_TRUE(desktop->controller().palettes());
    }
    void TearDown() override {
        // When TINTWELL_SCREENSHOT_DIR is set, the window is saved there as the test's name plus
        // .png. This happens before the application is destroyed, because grab needs a live
        // window.
        if (const QByteArray dir = qgetenv("TINTWELL_SCREENSHOT_DIR"); !dir.isEmpty()) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            desktop->window().grab().save(QString::fromUtf8(dir) + '/' + test->name() + ".png");
        }
        desktop.reset();
    }
    // Matches the exact menu text, including the '&' mnemonic and trailing dots. Returns null when
    // either the File menu or the action is absent, which callers catch with ASSERT_NE.
    QAction* fileMenuAction(const QString& text) {
        for (QAction* menu : desktop->window().menuBar()->actions()) {
            if (menu->text() == "&File") {
                for (QAction* action : menu->menu()->actions()) {
                    if (action->text() == text) {
                        return action;
                    }
                }
            }
        }
        return nullptr;
    }
    QListWidget* paletteList() {
        // Returns the first QListWidget in the window whose accessible name is Palettes, or null
        // if there is none.
        for (auto* list : desktop->window().findChildren<QListWidget*>()) {
            if (list->accessibleName() == "Palettes") {
                return list;
            }
        }
        return nullptr;
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        // Writes into the temporary home and returns the absolute path. A failed open is recorded
        // as a test failure, but the path is still returned. The bytes are flushed when file is
        // destroyed on return.
        QFile file(home.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir home;
    testsupport::ScriptedAlerts alerts;
    testsupport::ScriptedPanels panels;
    std::unique_ptr<qt::DesktopApplication> desktop;
};

TEST_F(PaletteFilesUi, FileMenuOffersTheImportExportAndSend) {
    QAction* import = fileMenuAction("Import Palette...");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->shortcut(), QKeySequence("Ctrl+O"));
    ASSERT_NE(fileMenuAction("Export Palette As..."), nullptr);
    ASSERT_NE(fileMenuAction("Send Palette to GIMP and Inkscape"), nullptr);

    // The queued answer is the path the import's open panel receives, so triggering the action
    // imports menu.gpl with no dialog shown.
    panels.answers = {
        writeFile("menu.gpl", "GIMP Palette\nName: From Menu\n1 2 3 A\n").toStdString()};
    import->trigger();
    // Waits up to about two seconds for the library to stop being empty. The palette title checked
    // below comes from the file's Name: line.
    for (int i = 0; i < 200 && desktop->controller().palettes()->size() == 0; ++i) {
        QTest::qWait(10);
    }
    EXPECT_EQ(panels.openRequests.back().title, "Import Palette");
    EXPECT_EQ(desktop->controller().selectedPalette()->textOf("title"), "From Menu");
}

TEST_F(PaletteFilesUi, APaletteFileDroppedOnTheLibraryPaneIsImported) {
    const QString path = writeFile("Dropped.gpl", "GIMP Palette\nName: Sunset\n"
                                                  "255  94  77\tCoral\n"
                                                  "255 195 113\tApricot\n"
                                                  " 89  52 110\tDusk\n");
    // toggleInspector flips the state, so it is called only while the inspector is closed.
    if (!desktop->controller().inspectorOpen()) {
        desktop->controller().toggleInspector(); // the library pane shows
    }
    QListWidget* list = paletteList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    const int before = list->count();

    // The drag enters the list, which leaves outside drags to the window, and drops there.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The middle of the list is used as the position for both the enter and the drop event.
    const QPoint at(list->width() / 2, list->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    // If the enter were refused, a real drag would never deliver the drop that follows.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    // The same two-second poll, this time on the row count.
    for (int i = 0; i < 200 && list->count() == before; ++i) {
        QTest::qWait(10); // the entries are made on the worker
    }

    // Exactly one row is added at the end, named from the Name: line and selected. No alert
    // appears and the image drop handler stays idle, so the file went to the palette import.
    ASSERT_EQ(list->count(), before + 1);
    EXPECT_EQ(list->item(before)->text(), "Sunset");
    EXPECT_EQ(list->currentRow(), before);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(desktop->imageDrop().busy()); // not taken for an image
}

} // namespace
} // namespace tw
