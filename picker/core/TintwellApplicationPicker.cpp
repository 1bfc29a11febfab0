// SPDX-License-Identifier: GPL-3.0-or-later
#include "TintwellApplicationPicker.h"

#include "colormodel/ColorNotation.h"
#include "colormodel/SearchFolding.h"
#include "library/ArchiveFiles.h"
#include "library/LibrarySearch.h"
#include "library/RecordKeys.h"

#include <algorithm>

namespace tw::picker {

namespace keys = library::keys;

namespace {

// Delays handed to the scheduler: the repeating check for a newer library copy, the scheme
// popover, and the error alert.
constexpr double kCheckInterval = 15.0;
constexpr double kSchemePopoverDelay = 0.1;
constexpr double kErrorAlertDelay = 0.3;

// Copies nine texts of colorInformationOf into PickerInformation, in the order of its fields.
PickerInformation informationOf(const ColorValue& color) {
    const auto info = colorInformationOf(color);
    return {info.rgb,        info.rgbPercent, info.hex,   info.hex2, info.hue,
            info.saturation, info.brightness, info.alpha, info.cmyk};
}

// None when the key is absent or holds no stored color, e.g. an unsupported pattern color.
std::optional<ColorValue> colorOf(const library::Record& entry, std::string_view key) {
    if (const auto* value = entry.find(key)) {
        if (const auto* stored = value->color()) {
            return stored->color;
        }
    }
    return std::nullopt;
}

} // namespace

// palettes_ and searchResults_ start as empty lists, not null. replaceLibrary keeps palettes_
// non-null, so later code dereferences it unchecked.
TintwellApplicationPicker::TintwellApplicationPicker(PickerPorts ports, PickerPaths paths)
    : ports_(ports), paths_(std::move(paths)), palettes_(library::makeList()),
      searchResults_(library::makeList()) {}

// The repeating timer's callback captures this, so it is stopped here. Delayed callbacks check a
// weak copy of alive_ instead.
TintwellApplicationPicker::~TintwellApplicationPicker() {
    *alive_ = false;
    if (timer_) {
        ports_.scheduler.stopTimer(*timer_);
    }
}

bool TintwellApplicationPicker::canProvideRGBComponentsForColor(const ColorValue* color) {
    return color && color->usesRGBColorspace();
}

TintwellApplicationPicker::Pane TintwellApplicationPicker::provideNewView(bool initialRequest) {
    // The pane is chosen once, on the first initial request: the library pane if the support
    // folder exists, else the notice. Later calls return that same choice, and calls before it
    // return the notice.
    if (initialRequest && !pane_) {
        if (ports_.files.exists(paths_.supportFolder)) {
            pane_ = Pane::library;
            loadData();
        } else {
            pane_ = Pane::notice;
        }
    }
    return pane_.value_or(Pane::notice);
}

void TintwellApplicationPicker::setColor(const ColorValue& color) {
    // Colors outside RGB leave the shown information unchanged.
    if (!canProvideRGBComponentsForColor(&color)) {
        return;
    }
    information_ = informationOf(color);
    if (view_) {
        view_->informationChanged();
    }
}

// ---- Library ----------------------------------------------------------------------------------

library::ListRef TintwellApplicationPicker::readLibraryCopy() {
    // A copy that cannot be read shows as an empty library; the next copy the application
    // writes is read again.
    try {
        auto read = library::readListFromArchiveFile(paths_.libraryCopy, keys::kPalettes);
        if (read) {
            return std::move(*read);
        }
        // A read problem is logged, and control falls through to the empty list below.
        ports_.log.line("ERROR: " + library::logTextOf(read.problem()));
    } catch (const std::exception& e) { // running out of memory, say
        ports_.log.line(std::string("ERROR: ") + e.what());
    }
    return library::makeList();
}

void TintwellApplicationPicker::replaceLibrary(library::ListRef palettes) {
    // A null list becomes an empty one. The color selection is cleared because it indexed the old
    // palette. The palette selection is left for the callers to check.
    palettes_ = palettes ? std::move(palettes) : library::makeList();
    colorSelection_.reset();
    if (view_) {
        view_->closeSchemePopover();
    }
}

void TintwellApplicationPicker::restartTimer() {
    if (timer_) {
        ports_.scheduler.stopTimer(*timer_);
    }
    // Any running timer is stopped first, so only one repeating check is ever active.
    timer_ = ports_.scheduler.startRepeatingTimer(kCheckInterval, [this] { checkForNewerData(); });
}

void TintwellApplicationPicker::loadData() {
    if (ports_.files.exists(paths_.libraryCopy)) {
        replaceLibrary(readLibraryCopy());
        loadDate_ = ports_.clock.now();
        restartTimer();
    } else {
        // Without a copy, the library is empty and no timer is started. loadDate_ keeps whatever
        // value it had.
        replaceLibrary(library::makeList());
    }
    // The palette chosen before stays chosen while it exists; else the first one.
    const auto count = palettes_->items().size();
    // Example: a selection of 3 with a new library of two palettes becomes 0. With no palettes it
    // becomes none.
    if (!paletteSelection_ || *paletteSelection_ >= count) {
        paletteSelection_ = count > 0 ? std::optional<std::size_t>(0) : std::nullopt;
    }
    if (view_) {
        view_->libraryChanged();
        view_->selectionChanged();
    }
}

void TintwellApplicationPicker::checkForNewerData() {
    if (!ports_.files.exists(paths_.libraryCopy)) {
        return;
    }
    // A missing modification date is logged, and the current library stays.
    const auto modified = ports_.files.modificationDate(paths_.libraryCopy);
    if (!modified) {
        ports_.log.line("newer data not found");
        return;
    }
    const auto noted = paletteSelection_;
    // A reload happens only when the file is strictly newer than the last load, or when nothing
    // has been loaded yet.
    if (loadDate_ && !(*modified > *loadDate_)) {
        return;
    }
    loadDate_ = ports_.clock.now();
    replaceLibrary(readLibraryCopy());
    const auto count = palettes_->items().size();
    // The selection survives a reload only while its index is still in range.
    if (noted && *noted < count) {
        paletteSelection_ = noted;
    } else {
        // The noted palette is gone: the first one, if any.
        paletteSelection_ = count > 0 ? std::optional<std::size_t>(0) : std::nullopt;
    }
    if (view_) {
        view_->libraryChanged();
        view_->selectionChanged();
    }
}

library::ListRef TintwellApplicationPicker::paletteColors() const {
    // Null when no palette is selected, when the index is out of range, or when the palette has no
    // colors list.
    if (!paletteSelection_ || *paletteSelection_ >= palettes_->items().size()) {
        return nullptr;
    }
    const auto palette = palettes_->items()[*paletteSelection_].record();
    return palette ? palette->listOf(keys::kColors) : nullptr;
}

// ---- Selection ---------------------------------------------------------------------------------

void TintwellApplicationPicker::selectPalette(std::optional<std::size_t> index) {
    // An out-of-range index means no selection. Reselecting the current palette returns early and
    // keeps the color selection.
    if (index && *index >= palettes_->items().size()) {
        index.reset();
    }
    if (index == paletteSelection_) {
        return;
    }
    paletteSelection_ = index;
    colorSelection_.reset();
    if (view_) {
        view_->closeSchemePopover();
        view_->selectionChanged();
    }
}

library::RecordRef TintwellApplicationPicker::selectedEntry() const {
    const auto colors = paletteColors();
    if (!colors || !colorSelection_ || *colorSelection_ >= colors->items().size()) {
        return nullptr;
    }
    return colors->items()[*colorSelection_].record();
}

void TintwellApplicationPicker::selectColor(std::optional<std::size_t> index) {
    const auto colors = paletteColors();
    // An index beyond the current palette's colors, or with no palette, becomes none. The view is
    // still told of the change.
    if (index && (!colors || *index >= colors->items().size())) {
        index.reset();
    }
    colorSelection_ = index;
    if (view_) {
        view_->selectionChanged();
    }
    const auto entry = selectedEntry();
    if (!entry) {
        if (view_) {
            view_->closeSchemePopover();
        }
        return;
    }
    if (const auto color = colorOf(*entry, keys::kMainColor)) {
        ports_.host.setColor(*color);
    }
    const auto* scheme = entry->find(keys::kSaveAsScheme);
    // Any non-zero number counts as true. The popover is delayed, and the task holds the entry
    // pointer. A reload, which brings new records, or another selection fails the identity check
    // and skips the popover.
    if (scheme && scheme->boolean().value_or(false)) {
        std::weak_ptr<bool> alive = alive_;
        ports_.scheduler.runAfter(kSchemePopoverDelay, [this, alive, entry] {
            // Only while that entry is still the one selected.
            if (!alive.expired() && selectedEntry() == entry && view_) {
                view_->showSchemePopover();
            }
        });
    }
}

void TintwellApplicationPicker::selectSchemeColor(long long tag) {
    const auto entry = selectedEntry();
    if (entry) {
        // Tags 1 to 5 pick the scheme keys color1 to color5, e.g. tag 3 gives "color3". Any other
        // tag, such as 0, picks the main color.
        const std::string key =
            tag >= 1 && tag <= 5 ? "color" + std::to_string(tag) : keys::kMainColor;
        if (const auto color = colorOf(*entry, key)) {
            ports_.host.setColor(*color);
        }
    }
    if (view_) {
        view_->closeSchemePopover();
    }
}

void TintwellApplicationPicker::colorChanged() {
    // Sets the same fixed device RGB color whatever the panel's color was.
    ports_.host.setColor(ColorValue::colorWithDeviceRed(0.032, 0.501, 0.998, 1.0));
}

// ---- Search ------------------------------------------------------------------------------------

void TintwellApplicationPicker::searchColor() {
    // The results are stamped from the palettes as they are now. A later reload does not change
    // them until the next search.
    searchResults_ = library::stampEntriesForSearch(*palettes_);
    if (view_) {
        view_->showSearchPopover();
    }
}

bool TintwellApplicationPicker::matchesSearch(const library::Record& entry, std::string_view text) {
    std::string haystack;
    // Each field ends with a newline, so a word cannot match across two fields: a title "ab" and a
    // hex "cd" do not match "abcd".
    for (const char* key :
         {"title", "colorAsText", "hex", "rgb", "description", "tags", keys::kMisc1}) {
        haystack += entry.textOf(key);
        haystack += '\n';
    }
    const std::u16string folded = foldForSearch(haystack);
    const std::u16string words = foldForSearch(text);
    std::size_t start = 0;
    // Every space-separated word must occur somewhere as a substring. Empty words from repeated
    // spaces are skipped, and an empty search matches every entry.
    while (start < words.size()) {
        const auto end = std::min(words.find(u' ', start), words.size());
        if (end > start && folded.find(words.substr(start, end - start)) == std::u16string::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

void TintwellApplicationPicker::showSearchResult(const library::Record* result) {
    if (!result) {
        return;
    }
    // A result that locates only a palette selects that palette and leaves the color unselected.
    if (const auto location = library::locateSearchResult(*palettes_, *result)) {
        selectPalette(location->palette);
        if (location->entry) {
            selectColor(*location->entry);
        }
    } else {
        ports_.log.line("Not found");
    }
    if (view_) {
        view_->closeSearchPopover();
    }
}

// ---- Copy, entry texts, settings ---------------------------------------------------------------

void TintwellApplicationPicker::copyAction() {
    const ColorValue color = ports_.host.color();
    if (!canProvideRGBComponentsForColor(&color)) {
        return;
    }
    // Non-RGB colors copy nothing. Otherwise the notation follows the kind-tag setting.
    ports_.clipboard.copyPlainText(
        colorStringForNotation(color, colorNotationOfKindTag(kindTag())));
}

std::string TintwellApplicationPicker::entryText(const library::Record* entry) const {
    if (!entry) {
        return {};
    }
    const std::int64_t stored = displayKind();
    // The first list text is the default. An unmatched stored kind keeps it, and if several
    // choices match, the last one wins.
    std::string_view key = kListTexts[0].entryKey;
    for (const auto& choice : kListTexts) {
        if (static_cast<std::int64_t>(choice.text) == stored) {
            key = choice.entryKey;
        }
    }
    return entry->textOf(key);
}

std::int64_t TintwellApplicationPicker::displayKind() const {
    return ports_.settings.integerValue(kDisplayKindKey);
}

std::int64_t TintwellApplicationPicker::kindTag() const {
    return ports_.settings.integerValue(kKindTagKey);
}

void TintwellApplicationPicker::setDisplayKind(std::int64_t kind) {
    ports_.settings.setInteger(kDisplayKindKey, kind);
}

void TintwellApplicationPicker::setKindTag(std::int64_t tag) {
    ports_.settings.setInteger(kKindTagKey, tag);
}

void TintwellApplicationPicker::savePrefs() {
    // After saving, the library view is told to refresh, since entryText depends on the
    // display-kind setting.
    ports_.settings.synchronize();
    if (view_) {
        view_->libraryChanged();
    }
}

// ---- Photoshop and Illustrator -----------------------------------------------------------------

std::string TintwellApplicationPicker::adobeApplication(integration::AdobeTarget target) const {
    const auto stored = ports_.settings.textValue(integration::adobeApplicationKey(target));
    // Null is passed when no application name is stored for the target.
    return integration::chosenAdobeApplication(target, stored ? &*stored : nullptr);
}

void TintwellApplicationPicker::chooseAdobeApplication(integration::AdobeTarget target,
                                                       const std::string& name) {
    ports_.settings.setText(integration::adobeApplicationKey(target), name);
}

void TintwellApplicationPicker::psAction(long long senderTag) {
    sendToAdobe(integration::AdobeTarget::photoshop, senderTag);
}

void TintwellApplicationPicker::aiAction(long long senderTag) {
    sendToAdobe(integration::AdobeTarget::illustrator, senderTag);
}

void TintwellApplicationPicker::sendToAdobe(integration::AdobeTarget target, long long senderTag) {
    const ColorValue color = ports_.host.color();
    if (!canProvideRGBComponentsForColor(&color)) {
        return;
    }
    const auto outcome = ports_.scripts.runScript(integration::adobeScript(
        target, adobeApplication(target), senderTag, color, integration::ScriptSender::picker));
    // A successful script is silent: nothing is logged and no alert is shown.
    if (outcome.succeeded) {
        return;
    }
    // Illustrator failures log an extra line before the error description.
    if (target == integration::AdobeTarget::illustrator) {
        ports_.log.line("error!");
    }
    ports_.log.line("error: " + outcome.errorDescription);
    std::weak_ptr<bool> alive = alive_;
    // The alert is delayed, and it is skipped if the picker is destroyed first.
    ports_.scheduler.runAfter(kErrorAlertDelay, [this, alive] {
        if (!alive.expired()) {
            showError();
        }
    });
}

void TintwellApplicationPicker::showError() {
    ports_.alerts.runAlert(
        {"Ooops!",
         "Unfortunately, this feature only works for applications that allow the "
         "'communication' with Illustrator and Photoshop via AppleScript.\n\nYou may want to "
         "contact the developers of your favorite applications and ask them if they can add the "
         "appropriate entitlements to their application.",
         {"OK"}});
}

} // namespace tw::picker
