// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PickerPorts.h"
#include "colormodel/ColorInformation.h"
#include "integration/AdobeScripts.h"
#include "library/Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw::picker {

// What the picker's pane hears from it. Every call comes on the main thread.
class PickerView {
public:
    virtual ~PickerView() = default;
    // The palette list, the color list or the texts of its entries changed.
    virtual void libraryChanged() {}
    // The palette or the color selection changed.
    virtual void selectionChanged() {}
    virtual void informationChanged() {}
    virtual void showSchemePopover() {}
    virtual void closeSchemePopover() {}
    // The search results are ready: show them, unfiltered.
    virtual void showSearchPopover() {}
    virtual void closeSearchPopover() {}
};

// The nine texts the picker shows for the panel's color.
struct PickerInformation {
    std::string rgb, rgbPercent, hex, hex2, hue, saturation, brightness, alpha, cmyk;
};

// The color-picker plug-in's logic: the library copy the application keeps for it, loaded and
// checked for a newer version every 15 seconds; selection, scheme colors, search, copy and the
// hand-off to Photoshop and Illustrator. It only reads the library; nothing is written.
class TintwellApplicationPicker {
public:
    TintwellApplicationPicker(PickerPorts ports, PickerPaths paths);
    ~TintwellApplicationPicker();
    TintwellApplicationPicker(const TintwellApplicationPicker&) = delete;
    TintwellApplicationPicker& operator=(const TintwellApplicationPicker&) = delete;

    void setView(PickerView* view) { view_ = view; }

    // ---- What the color panel asks ----------------------------------------------------------
    static constexpr int kMode = 65535;
    static constexpr const char* kToolTip = "Tintwell Application Picker";
    static constexpr const char* kDescription =
        "Tintwell - The Color Picker, Color Scheme, and Color Palette Tool on Steroids";
    static constexpr double kMinContentWidth = 200;
    static constexpr double kMinContentHeight = 265;
    static bool supportsMode(int mode) { return mode == kMode; }
    static int currentMode() { return kMode; }
    static bool canProvideRGBComponentsForColor(const ColorValue* color);

    enum class Pane { library, notice };
    // The view request: on the first one, the library pane when the application's support
    // folder exists (and the library is loaded), else the notice pane. Later requests keep
    // the pane chosen first.
    Pane provideNewView(bool initialRequest);
    // The panel's color changed: the information follows it, for RGB colors only.
    void setColor(const ColorValue& color);

    // ---- Library -----------------------------------------------------------------------------
    void loadData();
    void reloadData() { loadData(); }
    void checkForNewerData();
    const library::List& palettes() const { return *palettes_; }
    library::ListRef paletteColors() const;
    std::optional<double> loadDate() const { return loadDate_; }
    bool timerRunning() const { return timer_.has_value(); }
    const PickerPaths& paths() const { return paths_; }

    // ---- Selection ---------------------------------------------------------------------------
    std::optional<std::size_t> paletteSelection() const { return paletteSelection_; }
    std::optional<std::size_t> colorSelection() const { return colorSelection_; }
    // Choosing a palette clears the color selection.
    void selectPalette(std::optional<std::size_t> index);
    // Choosing an entry puts its main color into the panel; a scheme entry also opens the
    // scheme popover 0.1 seconds later. No entry closes it.
    void selectColor(std::optional<std::size_t> index);
    library::RecordRef selectedEntry() const;
    // Tags 1 to 5 choose "color1" to "color5", any other tag "mainColor".
    void selectSchemeColor(long long tag);
    // The fixed blue of the pane's color button.
    void colorChanged();

    // ---- Information -------------------------------------------------------------------------
    const PickerInformation& information() const { return information_; }

    // ---- Search ------------------------------------------------------------------------------
    // Every entry of every palette in order, each stamped with its palette's "uniqueID" and
    // "title" under "paletteID" and "misc1".
    void searchColor();
    const library::List& searchResults() const { return *searchResults_; }
    // Whether the entry matches the search field's text: every word of it, ignoring case and
    // accents, in the entry's title, name, HEX, RGB, description, tags or palette title. An
    // empty text matches everything.
    static bool matchesSearch(const library::Record& entry, std::string_view text);
    // Selects the palette and the entry of the result, then closes the search popover.
    void showSearchResult(const library::Record* result);

    // ---- Copy, entry texts, settings ---------------------------------------------------------
    void copyAction();
    // The text the color list shows for an entry under "displayKind".
    std::string entryText(const library::Record* entry) const;
    std::int64_t displayKind() const;
    std::int64_t kindTag() const;
    void setDisplayKind(std::int64_t kind);
    void setKindTag(std::int64_t tag);
    // The settings sheet was closed with its button: the list shows the new texts.
    void savePrefs();

    // ---- Photoshop and Illustrator -----------------------------------------------------------
    void psAction(long long senderTag);
    void aiAction(long long senderTag);
    bool canSendToAdobe() const { return ports_.scripts.isAvailable(); }
    std::string adobeApplication(integration::AdobeTarget target) const;
    void chooseAdobeApplication(integration::AdobeTarget target, const std::string& name);
    void showError();

private:
    void sendToAdobe(integration::AdobeTarget target, long long senderTag);
    library::ListRef readLibraryCopy();
    void restartTimer();
    void replaceLibrary(library::ListRef palettes);

    PickerPorts ports_;
    PickerPaths paths_;
    PickerView* view_ = nullptr;
    std::optional<Pane> pane_;
    library::ListRef palettes_;
    library::ListRef searchResults_;
    std::optional<std::size_t> paletteSelection_;
    std::optional<std::size_t> colorSelection_;
    std::optional<double> loadDate_;
    std::optional<platform::Scheduler::TimerId> timer_;
    PickerInformation information_;
    // Delayed calls hold this to find out whether the picker still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The host settings the picker reads.
inline constexpr const char* kDisplayKindKey = "displayKind";
inline constexpr const char* kKindTagKey = "kindTag";

// What the color list shows for an entry; the numbers are the ones stored under "displayKind".
enum class ListText : std::int64_t { colorName = 0, title = 1, hex = 2, rgb = 3 };

struct ListTextInfo {
    ListText text;
    // The choice in the settings sheet.
    const char* name;
    // The entry's text shown.
    std::string_view entryKey;
};

// Every choice, in the order the settings sheet lists them; a stored number outside the table
// shows the color name.
inline constexpr ListTextInfo kListTexts[] = {
    {ListText::colorName, "Color name", "colorAsText"},
    {ListText::title, "Title", "title"},
    {ListText::hex, "HEX", "hex"},
    {ListText::rgb, "RGB", "rgb"},
};

} // namespace tw::picker
