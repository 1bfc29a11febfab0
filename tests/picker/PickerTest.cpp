// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/Formatter.h"
#include "library/RecordKeys.h"
#include "picker/core/TintwellApplicationPicker.h"
#include "support/FakeAppPorts.h"
#include "support/LibraryFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

namespace fs = std::filesystem;
namespace keys = library::keys;
using picker::TintwellApplicationPicker;

// FakeHost starts with this red as the panel's color.
const ColorValue kRed = ColorValue::colorWithCalibratedRed(1, 0, 0, 1);

// FakeHost stands in for the panel. It records every color the picker sets, so tests can count the
// sets as well as read the last one.
class FakeHost : public picker::PickerHost {
public:
    ColorValue color() const override { return current; }
    void setColor(const ColorValue& color) override {
        current = color;
        set.push_back(color);
    }
    ColorValue current = kRed;
    std::vector<ColorValue> set;
};

// The local files, whose attributes can be made unreadable.
class Files : public picker::FileAttributes {
public:
    bool exists(const fs::path& path) const override { return local.exists(path); }
    std::optional<double> modificationDate(const fs::path& path) const override {
        // When failure is switched on, only the date becomes unreadable. exists still answers from
        // the real files.
        return attributesFail ? std::nullopt : local.modificationDate(path);
    }
    picker::LocalFileAttributes local;
    bool attributesFail = false;
};

// RecordingView counts each notification and tracks whether each popover is open. Tests set the
// flags to true by hand to check that the picker closes them.
class RecordingView : public picker::PickerView {
public:
    void libraryChanged() override { ++libraryChanges; }
    void selectionChanged() override { ++selectionChanges; }
    void informationChanged() override { ++informationChanges; }
    void showSchemePopover() override { schemeOpen = true; }
    void closeSchemePopover() override { schemeOpen = false; }
    void showSearchPopover() override { searchOpen = true; }
    void closeSearchPopover() override { searchOpen = false; }
    int libraryChanges = 0, selectionChanges = 0, informationChanges = 0;
    bool schemeOpen = false, searchOpen = false;
};

class PickerTest : public ::testing::Test {
protected:
    // The support folder exists by default, so the picker shows its library pane. One test removes
    // it to get the notice pane.
    PickerTest() { fs::create_directories(paths.supportFolder); }

    // The picker is built lazily on the first call. Tests can therefore write the copy, fail
    // attributes or set settings before construction. The recording view is attached right after
    // construction, before any notification can be sent.
    TintwellApplicationPicker& picker() {
        if (!picker_) {
            picker_ = std::make_unique<TintwellApplicationPicker>(
                picker::PickerPorts{host, fakes.settings, fakes.clock, fakes.clock, clipboard,
                                    fakes.log, fakes.alerts, scripts, files},
                paths);
            picker_->setView(&view);
        }
        return *picker_;
    }
    // The copy the application writes, dated some seconds from the virtual now.
    void writeCopy(library::ListRef library, double secondsFromNow) {
        writeArchive(paths.libraryCopy, keys::kPalettes, std::move(library));
        setModificationTime(paths.libraryCopy, fakes.clock.now() + secondsFromNow);
    }
    // provideNewView(true) loads the copy if there is one and returns the pane chosen.
    void open() { picker().provideNewView(true); }
    // entry reads the records the picker holds. Changes made through it are seen by the picker. It
    // uses picker_ directly, so it needs a picker that has already been created.
    library::RecordRef entry(std::size_t palette, std::size_t index) const {
        return picker_->palettes()
            .items()[palette]
            .record()
            ->listOf(keys::kColors)
            ->items()[index]
            .record();
    }

    TempFolder folder;
    // The paths are derived from the temporary folder. This relies on the folder being declared
    // above, so that it is constructed first.
    picker::PickerPaths paths = picker::pickerPathsFor(folder.path());
    FakePlatform fakes;
    FakeHost host;
    RecordingClipboard clipboard;
    RecordingScriptRunner scripts;
    Files files;
    RecordingView view;
    std::unique_ptr<TintwellApplicationPicker> picker_;
};

// ---- Panel interface, panes and loading ---------------------------------------------------------

TEST_F(PickerTest, OnlyMode65535IsSupported) {
    // Neighbours of 65535 on both sides, 0 and a negative mode are all refused.
    for (int mode : {0, 1, 7, 65534, 65536, -1}) {
        EXPECT_FALSE(TintwellApplicationPicker::supportsMode(mode)) << mode;
    }
    EXPECT_TRUE(TintwellApplicationPicker::supportsMode(65535));
    EXPECT_EQ(TintwellApplicationPicker::currentMode(), 65535);
}

TEST_F(PickerTest, WithoutTheApplicationsSupportFolderTheNoticePaneShows) {
    // Without the support folder, the copy is ignored. Both kinds of view request give the notice
    // pane, nothing is loaded and no check timer starts.
    fs::remove_all(paths.supportFolder);
    writeCopy(sampleLibrary(2, 2), -10);

    EXPECT_EQ(picker().provideNewView(true), TintwellApplicationPicker::Pane::notice);
    EXPECT_EQ(picker().provideNewView(false), TintwellApplicationPicker::Pane::notice);
    EXPECT_TRUE(picker().palettes().items().empty());
    EXPECT_FALSE(picker().timerRunning());
}

TEST_F(PickerTest, WithoutACopyTheListIsEmptyAndALaterCopyWaitsForReload) {
    // With no copy, the library pane shows an empty list and no timer starts.
    EXPECT_EQ(picker().provideNewView(true), TintwellApplicationPicker::Pane::library);
    EXPECT_TRUE(picker().palettes().items().empty());
    EXPECT_FALSE(picker().timerRunning());

    writeCopy(sampleLibrary(2, 2), 1);
    // No timer is running, so a copy that appears later is not noticed, however much time passes.
    fakes.clock.advance(60);
    EXPECT_TRUE(picker().palettes().items().empty());

    // An explicit reload reads the copy, selects the first palette and starts the periodic check.
    picker().reloadData();
    EXPECT_EQ(picker().palettes().items().size(), 2u);
    EXPECT_EQ(picker().paletteSelection(), 0u);
    EXPECT_TRUE(picker().timerRunning());
}

TEST_F(PickerTest, ARewrittenCopyIsReloadedWithin15SecondsKeepingThePalette) {
    writeCopy(sampleLibrary(4, 2), -100);
    open();
    picker().selectPalette(2);
    picker().selectColor(1);
    const int changes = view.libraryChanges;

    // The copy is dated 5 seconds after the load. At 14.9 seconds nothing has been checked yet,
    // and the check at 15 seconds reloads it.
    writeCopy(sampleLibrary(5, 3), 5);
    fakes.clock.advance(14.9);
    EXPECT_EQ(picker().palettes().items().size(), 4u);
    fakes.clock.advance(0.1);

    EXPECT_EQ(picker().palettes().items().size(), 5u);
    // Palette 2 still exists among five palettes and stays selected. The color selection is
    // cleared by the reload.
    EXPECT_EQ(picker().paletteSelection(), 2u);
    EXPECT_EQ(picker().colorSelection(), std::nullopt);
    // The load date moves to the time of the reload, 15 seconds on the fake clock. The reload
    // keeps a single running timer instead of adding one.
    EXPECT_EQ(picker().loadDate(), fakes.clock.now());
    EXPECT_GT(view.libraryChanges, changes);
    EXPECT_EQ(fakes.clock.runningTimers(), 1u);
}

TEST_F(PickerTest, ACopyDatedExactlyAtTheLoadIsNotReloaded) {
    writeCopy(sampleLibrary(3, 1), -100);
    open();
    const auto* before = &picker().palettes();
    // The modification date equals the load date, and only a strictly later date triggers a
    // reload. The library object stays the same one, at the same address.
    writeCopy(sampleLibrary(6, 1), 0); // modified at the moment of the load
    fakes.clock.advance(15);
    EXPECT_EQ(&picker().palettes(), before);
    EXPECT_EQ(picker().palettes().items().size(), 3u);
}

TEST_F(PickerTest, AGonePaletteSelectionFallsBackToTheFirst) {
    writeCopy(sampleLibrary(4, 1), -100);
    open();
    // Palette 3 does not exist after the reload to two palettes, so the selection falls back to
    // index 0.
    picker().selectPalette(3);
    writeCopy(sampleLibrary(2, 1), 5);
    fakes.clock.advance(15);
    EXPECT_EQ(picker().paletteSelection(), 0u);
}

TEST_F(PickerTest, UnreadableAttributesAreLoggedAndKeepTheLibrary) {
    writeCopy(sampleLibrary(2, 1), -100);
    open();
    writeCopy(sampleLibrary(5, 1), 5);
    // When the date cannot be read, the check logs the line and keeps the library it has, even
    // though a newer copy exists.
    files.attributesFail = true;
    fakes.clock.advance(15);
    EXPECT_TRUE(fakes.log.contains("newer data not found"));
    EXPECT_EQ(picker().palettes().items().size(), 2u);
}

TEST_F(PickerTest, ADamagedCopyGivesAnEmptyLibraryAndALogLineAndAFixedOneIsLoaded) {
    // The bytes start like a binary property list but are cut short. Reading fails, which gives an
    // empty library and an "ERROR: " log line. No ".unreadable" file is left beside the copy.
    writeBytes(paths.libraryCopy, {'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2, 3});
    open();
    EXPECT_TRUE(picker().palettes().items().empty());
    EXPECT_TRUE(fakes.log.contains("ERROR: "));
    EXPECT_FALSE(fs::exists(paths.libraryCopy.string() + ".unreadable"));

    // The picker keeps checking after the failed read, so a valid copy dated after the load is
    // picked up at 15 seconds.
    writeCopy(sampleLibrary(2, 1), 5);
    fakes.clock.advance(15);
    EXPECT_EQ(picker().palettes().items().size(), 2u);
}

// ---- Selection and scheme colors ----------------------------------------------------------------

TEST_F(PickerTest, ASchemeEntrySetsItsMainColorAndOpensTheSchemePopoverAfterATenthOfASecond) {
    auto library = sampleLibrary(1, 3);
    writeCopy(library, -100);
    open();
    // The flag is set on the record the picker already holds, after loading. The picker sees it
    // without a reload.
    entry(0, 1)->set(keys::kSaveAsScheme, library::Boolean{true});

    // Selecting the entry sets its main color at once. The popover waits for the virtual clock to
    // pass a tenth of a second.
    picker().selectColor(1);
    EXPECT_TRUE(library::sameColor(host.current, entry(0, 1)->find("mainColor")->color()->color));
    EXPECT_FALSE(view.schemeOpen);
    fakes.clock.advance(0.1);
    EXPECT_TRUE(view.schemeOpen);

    // Clearing the selection closes the popover.
    picker().selectColor(std::nullopt);
    EXPECT_FALSE(view.schemeOpen);
}

TEST_F(PickerTest, APlainEntryOpensNoSchemePopover) {
    writeCopy(sampleLibrary(1, 3), -100);
    open();
    // A plain entry sets the color exactly once. Even a full second later, no popover opens.
    picker().selectColor(0);
    fakes.clock.advance(1);
    EXPECT_FALSE(view.schemeOpen);
    EXPECT_EQ(host.set.size(), 1u);
}

TEST_F(PickerTest, SchemeColorsAreChosenByTag) {
    writeCopy(sampleLibrary(1, 1), -100);
    open();
    picker().selectColor(0);
    struct Case {
        long long tag;
        const char* key;
    };
    // Tags 1 to 5 pick color1 to color5. Tag 0 and the out-of-range 6 both give mainColor. The
    // popover is forced open before each choice to show that every choice closes it.
    for (const Case& c :
         {Case{1, "color1"}, Case{2, "color2"}, Case{3, "color3"}, Case{4, "color4"},
          Case{5, "color5"}, Case{0, "mainColor"}, Case{6, "mainColor"}}) {
        view.schemeOpen = true;
        picker().selectSchemeColor(c.tag);
        EXPECT_TRUE(library::sameColor(host.current, entry(0, 0)->find(c.key)->color()->color))
            << c.tag;
        EXPECT_FALSE(view.schemeOpen) << c.tag;
    }
}

TEST_F(PickerTest, TheColorButtonSetsTheFixedBlue) {
    // The button sets this fixed device blue whatever the panel's color was.
    picker().colorChanged();
    EXPECT_TRUE(
        library::sameColor(host.current, ColorValue::colorWithDeviceRed(0.032, 0.501, 0.998, 1.0)));
}

// ---- Information ------------------------------------------------------------------------------

TEST_F(PickerTest, InformationFollowsRGBColorsOnly) {
    // For red, the information gives percentages, alpha with three decimals, lowercase hex and
    // uppercase hex2.
    picker().setColor(kRed);
    const auto info = picker().information();
    EXPECT_EQ(info.rgbPercent, "rgb(100%,0%,0%)");
    EXPECT_EQ(info.saturation, "100%");
    EXPECT_EQ(info.brightness, "100%");
    EXPECT_EQ(info.alpha, "1.000");
    EXPECT_EQ(info.hex, "#ff0000");
    EXPECT_EQ(info.hex2, "#FF0000");

    // Gray and CMYK colors leave the information unchanged. The single change counted comes from
    // the red.
    picker().setColor(ColorValue::colorWithCalibratedWhite(0.5, 1.0));
    picker().setColor(ColorValue::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1.0));
    EXPECT_EQ(picker().information().rgbPercent, info.rgbPercent);
    EXPECT_EQ(picker().information().hex, info.hex);
    EXPECT_EQ(view.informationChanges, 1);
}

// ---- Search -------------------------------------------------------------------------------------

TEST_F(PickerTest, SearchListsEveryEntryInOrderWithItsPalette) {
    auto library = sampleLibrary(2, 3);
    // Removing palette 1's last entry leaves 3 + 2 entries. The results list them palette by
    // palette, in entry order.
    library->items()[1].record()->listOf(keys::kColors)->items().pop_back();
    writeCopy(library, -100);
    open();

    picker().searchColor();

    const auto& results = picker().searchResults().items();
    ASSERT_EQ(results.size(), 5u);
    EXPECT_TRUE(view.searchOpen);
    const std::size_t palettes[] = {0, 0, 0, 1, 1};
    const std::size_t entries[] = {0, 1, 2, 0, 1};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto palette = picker().palettes().items()[palettes[i]].record();
        // Each result is the library's own entry record, the same object, not a copy. The
        // palette's unique ID is stored in it as kPaletteID and the palette's title as kMisc1.
        EXPECT_EQ(results[i].record(), entry(palettes[i], entries[i])) << i;
        EXPECT_EQ(results[i].record()->textOf(keys::kPaletteID), palette->textOf(keys::kUniqueID));
        EXPECT_EQ(results[i].record()->textOf(keys::kMisc1), palette->textOf(keys::kTitle));
    }
}

TEST_F(PickerTest, AJumpSelectsThePaletteAndTheEntry) {
    writeCopy(sampleLibrary(3, 2), -100);
    open();
    picker().searchColor();
    // With two entries per palette, result 5 is palette 2, entry 1.
    const auto result = picker().searchResults().items()[5].record();

    picker().showSearchResult(result.get());

    EXPECT_EQ(picker().paletteSelection(), 2u);
    EXPECT_EQ(picker().colorSelection(), 1u);
    // The jump selects both indexes, sets the entry's main color and closes the search popover.
    EXPECT_TRUE(library::sameColor(host.current, result->find("mainColor")->color()->color));
    EXPECT_FALSE(view.searchOpen);
}

TEST_F(PickerTest, AJumpToAGonePaletteOrEntry) {
    writeCopy(sampleLibrary(2, 2), -100);
    open();
    picker().searchColor();
    // Result 3 is palette 1, entry 1.
    auto result = picker().searchResults().items()[3].record();

    // The entry leaves its palette (the search holds the library's own records).
    auto colors = picker().palettes().items()[1].record()->listOf(keys::kColors);
    colors->items().erase(colors->items().begin() + 1);
    view.searchOpen = true;
    picker().showSearchResult(result.get());
    EXPECT_EQ(picker().paletteSelection(), 1u);
    EXPECT_EQ(picker().colorSelection(), std::nullopt);
    EXPECT_FALSE(view.searchOpen);

    // With a palette ID that matches no palette, the jump logs "Not found" and still closes the
    // popover.
    result->set(keys::kPaletteID, "gone too");
    view.searchOpen = true;
    picker().showSearchResult(result.get());
    EXPECT_TRUE(fakes.log.contains("Not found"));
    EXPECT_FALSE(view.searchOpen);

    // A null result changes nothing, and palette 1 stays selected.
    picker().showSearchResult(nullptr);
    EXPECT_EQ(picker().paletteSelection(), 1u);
}

TEST_F(PickerTest, SearchTextMatchesEveryWordIgnoringCaseAndAccents) {
    auto entry = library::makeRecord();
    entry->set("title", "Crème Brûlée");
    entry->set("hex", "#f3e5ab");
    entry->set(keys::kMisc1, "Desserts");
    struct Case {
        const char* text;
        bool matches;
    };
    // Every word of the search text must appear in the title, hex or kMisc1 text. Matching ignores
    // case and accents. Empty text matches anything. "creme tart" fails because "tart" appears
    // nowhere, and "#000" is not part of the hex.
    for (const Case& c :
         {Case{"", true}, Case{"creme", true}, Case{"BRULEE crème", true}, Case{"F3E5", true},
          Case{"dessert", true}, Case{"creme tart", false}, Case{"#000", false}}) {
        EXPECT_EQ(TintwellApplicationPicker::matchesSearch(*entry, c.text), c.matches) << c.text;
    }
}

// ---- Copy and the entry texts -------------------------------------------------------------------

TEST_F(PickerTest, CopyWritesThePanelsColorInTheChosenNotation) {
    struct Case {
        std::int64_t kindTag;
        std::string text;
    };
    // Each kind tag selects one notation. Tags without a notation of their own, such as 1, 17, 21,
    // 43 or -3, fall back to lowercase "#rrggbb". Each copy adds one clipboard entry, so the last
    // one is checked.
    const Case cases[] = {{0, "ff0000"},
                          {2, "FF0000"},
                          {3, Formatter::colorToSimpleRGBRepresentation(kRed)},
                          {4, "100%,0%,0%"},
                          {5, Formatter::colorToRGBRepresentation(kRed)},
                          {6, Formatter::colorToRGBRepresentationAlpha(kRed)},
                          {7, Formatter::colorToUIColorRepresentation(kRed)},
                          {14, Formatter::javaRepresentation(kRed)},
                          {16, Formatter::androidRepresentation(kRed)},
                          {22, "#FF0000"},
                          {44, Formatter::colorToCMYKRepresentationSimple(kRed)},
                          {55, Formatter::colorToSimpleHSLRepresentation(kRed)},
                          {144, Formatter::monoRepresentation(kRed)},
                          {1, "#ff0000"},
                          {17, "#ff0000"},
                          {21, "#ff0000"},
                          {43, "#ff0000"},
                          {-3, "#ff0000"}};
    for (const Case& c : cases) {
        picker().setKindTag(c.kindTag);
        picker().copyAction();
        ASSERT_FALSE(clipboard.copies.empty());
        EXPECT_EQ(clipboard.copies.back(), c.text) << c.kindTag;
    }
}

TEST_F(PickerTest, ColorsThatAreNotRGBAreNotCopied) {
    // Gray and CMYK panel colors put nothing on the clipboard.
    host.current = ColorValue::colorWithCalibratedWhite(0.5, 1.0);
    picker().copyAction();
    host.current = ColorValue::colorWithDeviceCyan(0, 1, 1, 0, 1);
    picker().copyAction();
    EXPECT_TRUE(clipboard.copies.empty());
}

TEST_F(PickerTest, TheColorListShowsTheTextChosenByDisplayKind) {
    auto entry = library::makeRecord();
    entry->set("title", "Sky");
    entry->set("hex", "#87ceeb");
    entry->set("rgb", "135, 206, 235");
    entry->set("colorAsText", "Sky Blue");
    struct Case {
        std::int64_t kind;
        const char* text;
    };
    // Display kind 0 gives colorAsText, 1 the title, 2 the hex and 3 the rgb text. Any other kind,
    // here 7 or -1, falls back to colorAsText.
    for (const Case& c : {Case{0, "Sky Blue"}, Case{1, "Sky"}, Case{2, "#87ceeb"},
                          Case{3, "135, 206, 235"}, Case{7, "Sky Blue"}, Case{-1, "Sky Blue"}}) {
        picker().setDisplayKind(c.kind);
        EXPECT_EQ(picker().entryText(entry.get()), c.text) << c.kind;
    }
    // A missing field gives an empty text, and so does a null entry.
    entry->erase("title");
    picker().setDisplayKind(1);
    EXPECT_EQ(picker().entryText(entry.get()), "");
    EXPECT_EQ(picker().entryText(nullptr), "");
}

TEST_F(PickerTest, ClosingTheSettingsShowsTheNewTextsAtOnce) {
    const int changes = view.libraryChanges;
    // Saving the preferences stores the display kind in the settings. It also tells the view once
    // that the library changed, so the new texts show at once.
    picker().setDisplayKind(2);
    picker().savePrefs();
    EXPECT_EQ(view.libraryChanges, changes + 1);
    EXPECT_EQ(fakes.settings.integerValue("displayKind"), 2);
}

// ---- Photoshop and Illustrator ------------------------------------------------------------------

TEST_F(PickerTest, SendingUsesThePickersIndentAndTheChosenApplication) {
    picker().chooseAdobeApplication(integration::AdobeTarget::photoshop, "Adobe Photoshop 2022");
    // The script names the chosen application, writes each component as three digits such as
    // "000", and keeps the picker's own indentation at the start of each line.
    picker().psAction(1);
    ASSERT_EQ(scripts.scripts.size(), 1u);
    EXPECT_EQ(scripts.scripts[0],
              "tell application \"Adobe Photoshop 2022\"\n"
              "                            activate\n"
              "                            set foreground color to {class:RGB color, red:255, "
              "green:000, blue:000}\n"
              "                            end tell");
}

TEST_F(PickerTest, AGrayPanelColorSendsNothingAndShowsNothing) {
    // A gray color is not RGB, so neither action runs a script, and no alert appears even after a
    // second.
    host.current = ColorValue::colorWithCalibratedWhite(0.5, 1.0);
    picker().psAction(1);
    picker().aiAction(1);
    fakes.clock.advance(1);
    EXPECT_TRUE(scripts.scripts.empty());
    EXPECT_TRUE(fakes.alerts.shown.empty());
}

TEST_F(PickerTest, AFailedScriptLogsAndShowsOoopsAfterThreeTenths) {
    // A failed script writes two log lines at once. The alert waits 0.3 seconds: none at 0.29, one
    // at 0.30.
    scripts.succeed = false;
    picker().aiAction(2);
    ASSERT_EQ(fakes.log.lines.size(), 2u);
    EXPECT_EQ(fakes.log.lines[0], "error!");
    EXPECT_EQ(fakes.log.lines[1], "error: osascript is not available");
    fakes.clock.advance(0.29);
    EXPECT_TRUE(fakes.alerts.shown.empty());
    fakes.clock.advance(0.01);
    ASSERT_EQ(fakes.alerts.shown.size(), 1u);
    EXPECT_EQ(fakes.alerts.shown[0].title, "Ooops!");
    EXPECT_EQ(fakes.alerts.shown[0].buttons, std::vector<std::string>{"OK"});

    // After a second failure, the last line is again the error message, and the line before it is
    // not "error!".
    picker().psAction(1);
    EXPECT_EQ(fakes.log.lines.back(), "error: osascript is not available");
    EXPECT_NE(fakes.log.lines[fakes.log.lines.size() - 2], "error!");
}

TEST_F(PickerTest, DelayedCallsOutliveNoPicker) {
    writeCopy(sampleLibrary(1, 1), -100);
    open();
    // This leaves a scheme popover and a failure alert pending when the picker is destroyed.
    // Neither fires afterwards, and no timer is left running.
    entry(0, 0)->set(keys::kSaveAsScheme, library::Boolean{true});
    picker().selectColor(0);
    scripts.succeed = false;
    picker().psAction(1);
    picker_.reset();
    fakes.clock.advance(30);
    EXPECT_TRUE(fakes.alerts.shown.empty());
    EXPECT_FALSE(view.schemeOpen);
    EXPECT_EQ(fakes.clock.runningTimers(), 0u);
}

} // namespace
} // namespace tw::testsupport
