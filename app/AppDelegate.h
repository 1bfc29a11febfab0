// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppConfiguration.h"
#include "AppPorts.h"
#include "CurrentColor.h"
#include "HistoryLog.h"
#include "LibrarySheet.h"
#include "Observable.h"
#include "PaletteFiles.h"
#include "WindowState.h"
#include "colormodel/ColorInformation.h"
#include "colormodel/ColorSpace.h"
#include "colormodel/ColorValue.h"
#include "colormodel/SchemeGenerator.h"
#include "exchange/PaletteFileImport.h"
#include "integration/AdobeScripts.h"
#include "library/LibraryStore.h"
#include "library/Value.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::app {

// The corrected texts of the RGB typing fields.
using RGBFieldTexts = std::array<std::string, 3>;
using CMYKFieldTexts = std::array<std::string, 4>;

// The application's controller: the current color and everything derived from it, the history,
// the library with its actions, and the application's start, windows and end. Plain C++; it
// reaches the world only through its ports. Main thread only.
class AppDelegate {
    // The parts whose properties the windows follow through the references below; declared
    // first so that they are made before the references are bound.
    CurrentColor color_;
    WindowState windowState_;

public:
    AppDelegate(AppPorts ports, AppConfiguration configuration);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // ---- What the window layer follows -------------------------------------------------------
    // The color of the current-color well: what the color panel, typed values and chosen entries
    // put there.
    Property<ColorValue>& wellColor = color_.wellColor;
    // The current color: the well's color, converted as the preferences ask.
    Property<ColorValue>& mainColor = color_.mainColor;
    Property<ColorValue>& contrastColor = color_.contrastColor;
    // The five scheme colors; none before the first known rule.
    Property<std::optional<std::array<ColorValue, 5>>>& schemeColors = color_.schemeColors;
    Property<SchemeKind>& schemeKind = color_.schemeKind;
    // The ten texts of the color information view.
    Property<ColorInformation>& information = color_.information;
    Property<std::string> colorString;
    Property<bool> copyButtonVisible{true};
    Property<StartPrompt>& startPrompt = windowState_.startPrompt;
    // The list of RGB color spaces "selectedColorSpace" indexes.
    Property<std::vector<RGBColorSpaceChoice>>& colorSpaces = color_.colorSpaces;
    // The history, newest first (changed in place: the signal says when).
    Signal historyChanged;
    Property<std::optional<std::size_t>> historySelection;
    Property<bool> historyPopoverVisible{false};
    // The library (changed in place: the signal says when); palettes() reads it.
    Signal palettesChanged;
    Property<std::optional<std::size_t>> paletteSelection;
    Property<std::optional<std::size_t>> colorSelection;
    Property<bool> isEditAction{false};
    Property<Sheet> openSheet{Sheet::none};
    // Search: the results are the library's own entry records.
    Property<library::ListRef> searchResults;
    Property<bool> searchInProgress{false};
    Property<bool> searchPopoverVisible{false};
    // Window state.
    Property<bool>& statusItemPresent = windowState_.statusItemPresent;
    Property<bool>& floatingWindow = windowState_.floatingWindow;
    Property<bool>& inspectorOpen = windowState_.inspectorOpen;

    // ---- Start and end -----------------------------------------------------------------------
    // Start-up part one: once the main interface is loaded.
    void awakeFromNib();
    // Start-up part two: once the application has finished launching.
    void applicationDidFinishLaunching();
    // The late check, 0.7 seconds after part two.
    void checkSchemeKind();
    void applicationWillTerminate();
    // The user asked to quit (Quit, closing the last way back, the end of the session): changes
    // that could not be saved are saved again; when that fails the user is asked once whether
    // to try again, export the library elsewhere, or quit and lose them. Returns once the
    // application may end.
    void settleUnsavedChangesBeforeQuit();
    bool hasUnsavedChanges() const { return store_->hasUnsavedChanges(); }
    // Writes the history and the current color now (the session manager's request to save
    // before the session ends, which the user may still cancel).
    void saveSessionNow();

    // ---- Current color -----------------------------------------------------------------------
    // The well's color changed (the color panel, or any of the actions below).
    void wellColorDidChange(const ColorValue& color);
    // Recomputes everything derived from the well's color.
    void updateColorInfo();
    // Controls whose change must refresh everything (notation, conversion preferences).
    void updateColorInfoAction();
    // A scheme swatch: tags 2 to 5 choose that color, any other tag the first.
    void setSubColorToMain(int tag);
    // The scheme-rule control.
    void colorAction(SchemeKind tag);
    // ---- Preview ------------------------------------------------------------------------------
    // The three preview commands: tag 1 web, 2 stripes, 3 squares.
    void previewAction(int tag);
    // A template's text was edited: an open preview shows it again soon after.
    void templateDidChange();
    // Asks, then puts the shipped templates back; true when they were restored.
    bool restoreDefaultTemplates();

    // Hides the start prompt and shows the color information view.
    void showInformationView();
    // A color found in a dropped image becomes the current color.
    void takeImageColor(const ColorValue& color);

    // ---- Typing ------------------------------------------------------------------------------
    // Each opens its popover in the window layer: shows the information view and returns the
    // texts the fields start with.
    RGBFieldTexts typeRGB();
    std::string typeHEX();
    CMYKFieldTexts typeCMYK();
    // Every edit of a field applies the value at once; the fields' corrected texts come back.
    RGBFieldTexts rgbFieldsDidChange(RGBFieldTexts fields);
    void hexFieldDidChange(std::string_view text);
    void cmykFieldsDidChange(const CMYKFieldTexts& fields);

    // ---- Code string -------------------------------------------------------------------------
    void generateColorString();
    void copyToClipboard();
    // Paste Color: a CSS color text on the clipboard becomes the current color; anything else
    // beeps.
    void pasteColor();
    // A CSS color text (pasted, or dropped on the well) becomes the current color; any other
    // text beeps and changes nothing. True when the text was a color.
    bool takeColorText(std::string_view text);

    // ---- History -----------------------------------------------------------------------------
    // The history newest first; empty before the start-up load (entries recorded meanwhile are
    // merged into it when it arrives).
    std::vector<library::RecordRef> historyEntries() const;
    void showHistory();
    // A click in the history table on the entry at the position (newest first).
    void selectHistoryItem(std::optional<std::size_t> position);

    // ---- Library -----------------------------------------------------------------------------
    library::ListRef palettes() const { return store_->palettes(); }
    library::RecordRef selectedPalette() const;
    // Tells the user of the problem (an "Error!" alert, worded in ProblemMessages).
    void reportProblem(const platform::Problem& problem) { ports_.core.problems.report(problem); }
    library::RecordRef selectedColorEntry() const;
    // The user selects in the tables.
    void selectPalette(std::optional<std::size_t> index);
    void selectColorEntry(std::optional<std::size_t> index);
    void addPalette();
    void editPalette();
    void closeAddPalette();
    void cancelAddPalette();
    void deletePalette();
    void addColor();
    void editColor();
    void closeAddColor();
    void cancelAddColor();
    void deleteColor();
    // A copy of the selected palette (or color) right after it, selected and saved.
    void duplicatePalette();
    void duplicateColor();
    // The selected color entry's code string (in the chosen notation) onto the clipboard.
    void copyColorEntryString();
    void showSearch();
    void searchColor();
    // The results table's action on the result at the index.
    void showSearchResult(std::optional<std::size_t> index);

    // ---- Library and palette files -----------------------------------------------------------
    void exportLibrary();
    void importLibrary();
    void exportPalette();
    void importPalette();
    void downloadPalette();
    // An outside request to open a file; always true.
    bool openFile(const std::string& path);

    // ---- ColorSchemer Studio import; swatch-file, HTML and PDF export -------------------------
    void importXML();
    // The selected palette's export page; empty without a selected palette.
    std::string htmlString() const;
    void exportASE();
    void exportHTML();
    void exportPDF();

    // ---- Palette files of other programs -----------------------------------------------------
    // Import Palette…: one panel for every palette file Tintwell reads; the kind comes from the
    // file's content.
    void importAnyPaletteFile();
    // Imports the file as its content says: GIMP palette, swatch exchange, Photoshop swatches
    // (one palette per palette or group, saved once all were read), ColorSchemer XML, or a
    // Tintwell library or palette file. Acts once the library is loaded.
    void importPaletteFile(const std::string& path);
    // Dropped files: each palette file among them is imported; true when there was one (the
    // rest are left to the image drop).
    bool importDroppedPaletteFiles(const std::vector<std::string>& paths);
    // Export Palette As…: GIMP palette, swatch file, CSS, HTML or PDF by the chosen file type.
    void exportPaletteAs();
    // Writes the selected palette as a GIMP palette into the palette folders of the GIMP and
    // Inkscape profiles in the user's home, asking before replacing a file.
    void sendPaletteToGimpAndInkscape();

    // ---- Color-picker plug-in ----------------------------------------------------------------
    void allowColorPickerAction();
    void updateEnablePickerString();
    void colorPickerHelp();
    void downloadColorPickerAction();
    std::filesystem::path installedPluginPath() const;
    std::filesystem::path pluginLibraryCopyPath() const;

    // ---- Sending the current color to Photoshop and Illustrator ------------------------------
    // Tag 1: the foreground color (fill); any other tag: the background color (stroke). The
    // target is the application chosen in the window's menu; failures are ignored.
    // Whether the sending commands work here (a script runner exists); the window shows them
    // only then.
    bool canSendToAdobe() const { return ports_.scripts.isAvailable(); }
    void psAction(long long senderTag);
    void aiAction(long long senderTag);
    // The application name chosen in the target's menu, and the choice made there.
    std::string adobeApplication(integration::AdobeTarget target) const;
    void chooseAdobeApplication(integration::AdobeTarget target, const std::string& name);

    // ---- Windows, Dock mode, login item, web pages -------------------------------------------
    void toggleStatusItem();
    void toggleFloatingPanel();
    void toggleInspector();
    void animateInspectorButton();
    // The preferences control has stored the new "hideDockIcon".
    void toggleDockIcon();
    void addLoginItem();
    // A question was put to the user at this start (the desktop-entry offer): the login-item
    // offer, which would follow it, waits for the next start.
    void startQuestionAsked() { windowState_.noteStartQuestion(); }
    // A click on the start prompt.
    void clickAction();
    void showPreferences();
    void showWindow();
    void closeHideAction();
    bool windowShouldClose();
    void applicationDidBecomeActive();
    void applicationDidResignActive();
    bool applicationShouldHandleReopen();
    void openWebsite();
    void openSupport();
    void openManual();
    void openTheory();
    // The desktop could not open a web page: the user is told, with the address.
    void addressCouldNotBeOpened(const std::string& address, const std::string& reason);

    library::LibraryStore& store() { return *store_; }

private:
    class StoreListener;

    // Current color.
    void setWellColorAndObserve(const ColorValue& color);
    void refreshPreview();
    void applySelectedColorEntry();

    // History.
    void addHistoryItem();
    void mergeEarlyHistory();
    // Writes the history (on the worker) and the current color soon after a change.
    void scheduleSessionSave();
    void saveSession();

    // Library.
    void openLibraryPane();
    library::ListRef selectedPaletteColors() const;
    void removeSelected(library::ListRef list, Property<std::optional<std::size_t>>& selection);
    void libraryReplaced();
    // Opens the palette or color sheet on the record it adds or edits (for a color, with the
    // palette that holds it).
    void openRecordSheet(Sheet sheet, library::RecordRef record, library::RecordRef palette);
    // The sheet's result goes into the library shown now, which a reload from the synchronised
    // folder may have replaced while the sheet was open; selects it.
    void placeSheetRecord();
    // Takes out the record a cancelled add sheet added, wherever it is now.
    void removeSheetRecord();
    void closeRecordSheet();

    void importXMLFile(const std::string& path);
    void importForeignPalettes(const std::string& path, const std::string& bytes,
                               PaletteFileKind kind);
    void appendImportedPalettes(std::vector<library::RecordRef> records);

    // Plug-in.
    void refreshPluginAtStartUp();
    void writePluginLibraryCopy(const std::vector<std::uint8_t>& bytes);
    platform::Expected<void> installPluginBundle();

    void restart();

    AppPorts ports_;
    AppConfiguration configuration_;
    std::unique_ptr<StoreListener> storeListener_;
    std::unique_ptr<library::LibraryStore> store_;
    PaletteFiles files_;
    HistoryLog history_;

    LibrarySheet sheet_;

    bool sessionSaveScheduled_ = false;
    bool templateRefreshScheduled_ = false;
    // Lets delayed work find out whether this controller still exists.
    std::shared_ptr<AppDelegate*> self_ = std::make_shared<AppDelegate*>(this);
    bool firstStart_ = false;
};

} // namespace tw::app
