// SPDX-License-Identifier: GPL-3.0-or-later
// The built plug-in, loaded by the color panel with the real loader from a color-picker folder,
// on the fake platform's virtual clock.

#include "library/RecordKeys.h"
#include "qt/panel/ColorPanel.h"
#include "support/FakeAppPorts.h"
#include "support/LibraryFixtures.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace fs = std::filesystem;
namespace keys = library::keys;

const ColorValue kRed = ColorValue::colorWithCalibratedRed(1, 0, 0, 1);

class PickerPluginTest : public ::testing::Test {
protected:
    PickerPluginTest() {
        // The variable is set before anything else in the fixture. It is unset in the destructor
        // so that later tests do not inherit this temporary data home.
        qputenv("TINTWELL_DATA_HOME", QByteArray::fromStdString(dataHome().string()));
        // This folder under the data home is what the notice-pane test removes to get the notice
        // pane instead of the library pane.
        fs::create_directories(dataHome() / "Tintwell PRO");
        fs::create_directories(pickers());
        // The built bundle is copied recursively into the fixture's own ColorPickers folder. The
        // loader below is given only that folder, so it finds this bundle and whatever a test adds
        // beside it.
        fs::copy(TINTWELL_PICKER_BUNDLE, bundle(), fs::copy_options::recursive);
    }
    ~PickerPluginTest() override { qunsetenv("TINTWELL_DATA_HOME"); }

    fs::path dataHome() const { return folder.path() / "data"; }
    fs::path pickers() const { return dataHome() / "ColorPickers"; }
    fs::path bundle() const { return pickers() / "TintwellApplicationPicker.colorPicker"; }
    // The library copy lives inside the copied bundle's resources. writeCopy replaces it there.
    fs::path copy() const { return bundle() / "Contents" / "Resources" / "Palettes.twpdb"; }
    // The date is relative to the fake clock's now. A negative offset makes the copy older than
    // the load that follows, and a positive one makes it newer, so the periodic check reloads it.
    void writeCopy(library::ListRef library, double secondsFromNow) {
        writeArchive(copy(), keys::kPalettes, std::move(library));
        setModificationTime(copy(), fakes.clock.now() + secondsFromNow);
    }

    // Loads the plug-ins and shows the picker's tab.
    void openPanel() {
        // A fresh panel is made on each call. loadPickerPlugins returns how many plug-ins loaded,
        // and exactly one must have loaded even when broken or empty bundles sit beside it. The
        // fake clock is passed for two ports.
        panel = std::make_unique<qt::ColorPanel>();
        ASSERT_EQ(
            panel->loadPickerPlugins({pickers()}, {fakes.settings, fakes.clock, fakes.clock,
                                                   clipboard, fakes.log, fakes.alerts, scripts}),
            1);
        // The color is set before the picker's tab is shown. This is the red that the information
        // test later reads back as #ff0000.
        panel->setColor(kRed);
        panel->setCurrentTab(panel->pickerTab(0));
    }
    template <typename T>
    T* part(const char* name) const {
        // Widgets are found by object name anywhere under the panel. The result is null when the
        // current pane does not create that widget.
        return panel->findChild<T*>(QString::fromUtf8(name));
    }
    QStringList texts(const char* list) const {
        QStringList result;
        auto* widget = part<QListWidget>(list);
        // A missing list gives an empty result instead of a null dereference.
        for (int i = 0; widget && i < widget->count(); ++i) {
            result << widget->item(i)->text();
        }
        return result;
    }

    // The temporary folder is declared first, so it exists before the constructor body uses it.
    // Members are destroyed in reverse order, so the folder outlives the panel that loaded a
    // library from it.
    TempFolder folder;
    FakePlatform fakes;
    RecordingClipboard clipboard;
    RecordingScriptRunner scripts;
    std::unique_ptr<qt::ColorPanel> panel;
};

TEST_F(PickerPluginTest, TheTabShowsTheLibraryAndFollowsARewrittenCopy) {
    // The copy is dated 100 seconds before the load, so the first check does not count it as
    // newer.
    writeCopy(sampleLibrary(4, 2), -100);
    openPanel();
    EXPECT_EQ(panel->picker(0)->buttonToolTip(), "Tintwell Application Picker");
    EXPECT_FALSE(panel->picker(0)->provideNewButtonImage().isNull());
    EXPECT_TRUE(panel->picker(0)->supportsMode(65535));
    EXPECT_FALSE(panel->picker(0)->supportsMode(1));
    ASSERT_NE(part<QListWidget>("paletteList"), nullptr);
    EXPECT_EQ(texts("paletteList"),
              QStringList({"Palette 0", "Palette 1", "Palette 2", "Palette 3"}));
    part<QListWidget>("paletteList")->setCurrentRow(2);

    // The rewritten copy is dated 5 seconds after the load. Advancing 15 seconds passes a check
    // that finds it newer and reloads it.
    writeCopy(sampleLibrary(5, 3), 5);
    fakes.clock.advance(15);
    EXPECT_EQ(texts("paletteList").size(), 5);
    // Row 2 still exists among five palettes, so the selection survives the reload. The color list
    // then shows that palette's three entries.
    EXPECT_EQ(part<QListWidget>("paletteList")->currentRow(), 2);
    EXPECT_EQ(texts("colorList").size(), 3);

    // A copy dated at the moment of that load is not read again.
    writeCopy(sampleLibrary(6, 1), 0);
    fakes.clock.advance(15);
    // Still five palettes, because a modification date equal to the load date is not later than
    // it.
    EXPECT_EQ(texts("paletteList").size(), 5);
}

TEST_F(PickerPluginTest, EntriesSchemeColorsSearchAndCopyWorkThroughThePane) {
    auto library = sampleLibrary(2, 3);
    // Dropping the last color of palette 1 leaves 3 + 2 = 5 entries, the count the search expects
    // below.
    library->items()[1].record()->listOf(keys::kColors)->items().pop_back();
    const auto scheme = library->items()[0].record()->listOf(keys::kColors)->items()[1].record();
    // The flag is set on palette 0's second entry before the copy is written, so the loaded
    // library holds it as a scheme entry.
    scheme->set(keys::kSaveAsScheme, library::Boolean{true});
    writeCopy(library, -100);
    // Display kind 2 chooses each entry's "hex" text for the color list.
    fakes.settings.setInteger("displayKind", 2);
    openPanel();

    // Entry texts per "displayKind": the HEX texts.
    QStringList hexes;
    for (const auto& value : library->items()[0].record()->listOf(keys::kColors)->items()) {
        hexes << QString::fromStdString(value.record()->textOf("hex"));
    }
    EXPECT_EQ(texts("colorList"), hexes);

    // A scheme entry: its main color, then the popover whose control 3 gives "color3".
    part<QListWidget>("colorList")->setCurrentRow(1);
    EXPECT_TRUE(library::sameColor(panel->color(), scheme->find("mainColor")->color()->color));
    // The scheme popover opens a tenth of a second after the selection, on the virtual clock.
    fakes.clock.advance(0.1);
    ASSERT_NE(part<QFrame>("schemePopover"), nullptr);
    EXPECT_TRUE(part<QFrame>("schemePopover")->isVisible());
    part<QToolButton>("schemeColor3")->click();
    EXPECT_TRUE(library::sameColor(panel->color(), scheme->find("color3")->color()->color));
    auto* popover = part<QFrame>("schemePopover");
    // Once control 3 is chosen, the popover may be gone or only hidden. Either one counts as
    // closed.
    EXPECT_TRUE(popover == nullptr || !popover->isVisible());

    // Search: five results; choosing the last jumps to palette 1, entry 1.
    part<QToolButton>("searchButton")->click();
    auto* results = part<QListWidget>("searchResults");
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->count(), 5);
    // Item 4 is the fifth and last result: palette 1, entry 1, given the 3 + 2 entries.
    Q_EMIT results->itemActivated(results->item(4));
    EXPECT_EQ(part<QListWidget>("paletteList")->currentRow(), 1);
    EXPECT_EQ(part<QListWidget>("colorList")->currentRow(), 1);

    // Copy in the host's notation.
    panel->setColor(kRed);
    // Kind tag 22 is the uppercase "#RRGGBB" notation.
    fakes.settings.setInteger("kindTag", 22);
    part<QToolButton>("copyButton")->click();
    ASSERT_EQ(clipboard.copies.size(), 1u);
    EXPECT_EQ(clipboard.copies.back(), "#FF0000");
}

TEST_F(PickerPluginTest, TheInformationKeepsItsTextsForAGrayColor) {
    writeCopy(sampleLibrary(1, 1), -100);
    openPanel();
    part<QToolButton>("infoButton")->click();
    ASSERT_NE(part<QLabel>("info2"), nullptr);
    // info2 shows the lowercase hex of the red set by openPanel.
    EXPECT_EQ(part<QLabel>("info2")->text(), "#ff0000");
    panel->setColor(ColorValue::colorWithCalibratedWhite(0.5, 1.0));
    // A gray color is not RGB, so the information keeps the texts it had for red.
    EXPECT_EQ(part<QLabel>("info2")->text(), "#ff0000");
    EXPECT_EQ(part<QLabel>("info1")->text(), "rgb(100%,0%,0%)");
}

TEST_F(PickerPluginTest, WithoutTintwellTheNoticePaneShows) {
    fs::remove_all(dataHome() / "Tintwell PRO");
    openPanel();
    // With the data folder gone, the picker shows a widget with this object name, and no palette
    // list exists.
    EXPECT_NE(panel->findChild<QWidget*>("TintwellApplicationNone"), nullptr);
    EXPECT_EQ(part<QListWidget>("paletteList"), nullptr);
}

TEST_F(PickerPluginTest, ABundleThatDoesNotLoadIsLoggedAndSkipped) {
    const auto broken = pickers() / "Broken.colorPicker" / "Contents" / "Linux";
    fs::create_directories(broken);
    // These bytes are not a loadable shared library, so loading this bundle fails. The empty
    // bundle below has no library at all. Both are logged and skipped, leaving the one real
    // picker.
    writeBytes(broken / "libBroken.so", {'n', 'o', 't', ' ', 'E', 'L', 'F'});
    fs::create_directories(pickers() / "Empty.colorPicker");
    writeCopy(sampleLibrary(1, 1), -100);

    openPanel();

    EXPECT_EQ(panel->pickerCount(), 1u);
    EXPECT_TRUE(fakes.log.contains("Broken.colorPicker\" was not loaded"));
    EXPECT_TRUE(fakes.log.contains("Empty.colorPicker\" holds no plug-in library"));
}

} // namespace
} // namespace tw::testsupport
