// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryPrompts.h"

namespace tw::app {

using platform::Notice;
using platform::PanelText;
using platform::Question;

// Each alert has a title, a message and its buttons, the choice that goes ahead listed first; ask
// returns runAlert's button index, so the order here is the order callers count in.
platform::AlertRequest promptAlert(Question question, const platform::TextCatalog& texts) {
    switch (question) {
    case Question::loadNewerData:
        // Every text goes through the catalog by its source text, so the English wording is also
        // the key a translation is found by.
        return {texts.text("Newer Data Available"),
                texts.text("There seems to be newer data available due to changes to your "
                           "Tintwell PRO library on another computer. Do you want to load those "
                           "changes now?"),
                {texts.text("Load Newer Data"), texts.text("Keep Local Version")}};
    case Question::restoreBackup:
        return {texts.text("Restore Palettes"),
                texts.text("You are about to replace all your current palettes with those from "
                           "your selected backup. Do you really want to do that?"),
                {texts.text("Restore"), texts.text("Cancel")}};
    case Question::migrateSandboxLibrary:
        return {texts.text("Warning!"),
                texts.text("Migrating the library from the Flatpak version will replace all "
                           "current palettes. Do you really want to do that?"),
                {texts.text("Migrate…"), texts.text("Cancel")}};
    case Question::replaceLibraryByImport:
        return {texts.text("Warning!"),
                texts.text("Importing a Tintwell library will replace all current palettes. Do "
                           "you really want to do that?"),
                {texts.text("Import…"), texts.text("Cancel")}};
    }
    // A value outside the switch's cases gives an empty request.
    return {};
}

platform::AlertRequest promptAlert(Notice notice, const platform::TextCatalog& texts) {
    switch (notice) {
    case Notice::databaseFileNotImportable:
        return {texts.text("Error!"),
                texts.text("You can't import a Tintwell database directly. You may want to "
                           "export and re-import a Tintwell library instead."),
                {texts.text("OK")}};
    case Notice::databaseLocation:
        // The whole message, paragraph breaks included, is one catalog key, so a translation must
        // match it in full.
        return {
            texts.text("About Custom Database Location"),
            texts.text("Tintwell PRO allows you to store your database wherever you want. This can "
                       "be your Dropbox or your BitTorrent Sync folder, or any other synchronised "
                       "folder such as Nextcloud or Syncthing.\n\nPlease note that neither the "
                       "Dropbox, BitTorrent Sync nor all the others can react to changes "
                       "instantly. There will always be a delay and the last change always "
                       "wins.\n\nPlease keep that in mind.\n\nAlso, Tintwell will only look for "
                       "and load changes to your palettes. Your history and your currently "
                       "selected color are stored locally.\n\nIn case of trouble, you can restore "
                       "your palettes from an automatically created local backup at any time."),
            {texts.text("OK")}};
    }
    return {};
}

// The answer is runAlert's, returned unchanged.
std::size_t PromptAlerts::ask(Question question) {
    return alerts_.runAlert(promptAlert(question, texts_));
}

// A notice has only "OK", so the answer is dropped.
void PromptAlerts::tell(Notice notice) {
    alerts_.runAlert(promptAlert(notice, texts_));
}

// Texts for the file panels: titles, and for exportLibraryName a name rather than a title; a value
// outside the cases gives empty text.
std::string PromptAlerts::panelText(PanelText text) const {
    switch (text) {
    case PanelText::chooseDatabaseLocationTitle:
        return texts_.text("Choose Database Location");
    case PanelText::importLibraryTitle:
        return texts_.text("Import Tintwell Library");
    case PanelText::exportLibraryTitle:
        return texts_.text("Export Tintwell Library");
    case PanelText::exportLibraryName:
        return texts_.text("Tintwell Library");
    case PanelText::importPaletteTitle:
        return texts_.text("Import Tintwell Palette");
    case PanelText::exportPaletteTitle:
        return texts_.text("Export Tintwell Palette");
    }
    return {};
}

} // namespace tw::app
