// SPDX-License-Identifier: GPL-3.0-or-later
// ColorSchemer Studio import, and the swatch-file, HTML and PDF exports of the selected palette.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "WordedAlert.h"
#include "exchange/ColorSchemerImport.h"
#include "exchange/ColorSchemerXMLReader.h"
#include "exchange/PaletteExport.h"
#include "library/ArchiveFiles.h"
#include "library/Records.h"

#include <fstream>
#include <iterator>

namespace tw::app {

namespace {

// Larger XML files are not read.
constexpr std::uintmax_t kMaxXmlFileSize = 64u << 20;

// Returns the file's bytes unchanged, or nothing when its size cannot be read, it exceeds 64 << 20
// = 67,108,864 bytes, or it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxXmlFileSize) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies each character to one byte, so the text reaches writeFileAtomically exactly as built.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace

void AppDelegate::importXML() {
    platform::OpenPanelRequest request;
    request.title = "Import ColorSchemer Studio XML";
    request.allowedExtensions = {"xml"};
    // A cancelled panel passes no path and nothing happens; a chosen file waits for whenLoaded, so
    // the palette is appended to the loaded library and not to one still arriving.
    ports_.core.panels.runOpenPanel(request, [this](std::optional<std::string> path) {
        if (path) {
            // The palette goes into the library as loaded.
            store_->whenLoaded([this, file = *path] { importXMLFile(file); });
        }
    });
}

void AppDelegate::importXMLFile(const std::string& path) {
    auto& settings = ports_.core.settings;
    // The palette's title comes from the file's stem, for example "/x/Sunset.xml" gives "Sunset";
    // it passes through the kXmlImportTitle setting and is cleared once the sheet is open.
    settings.setText(settings::kXmlImportTitle, std::filesystem::path(path).stem().string());
    settings.synchronize();

    // An unreadable or oversized file becomes a parseError document with its own description, so
    // it takes the same log line and alert as malformed XML.
    const auto bytes = readWholeFile(path);
    const ColorSchemerDocument document =
        bytes ? readColorSchemerXML(*bytes)
              : ColorSchemerDocument{
                    ColorSchemerDocument::Status::parseError, {}, 0, "the file could not be read"};
    if (document.status == ColorSchemerDocument::Status::parseError) {
        ports_.core.log.line("XMLParser error: " + document.errorDescription);
        ports_.core.alerts.runAlert(wordedAlert(
            ports_.texts, "Error!",
            "Could not parse the file. Are you sure that it is a valid ColorSchemer Studio XML "
            "file?",
            {"OK"}));
        return;
    }
    // failingColor counts from 0 and the message counts from 1: failingColor 2 is shown as "Color
    // 3".
    if (document.status == ColorSchemerDocument::Status::tooFewComponents) {
        // Said rather than dropped in silence: the user would otherwise wait for a palette.
        ports_.core.alerts.runAlert(wordedAlert(
            ports_.texts, "Error!",
            "Color %1 of the file has fewer than three components, so nothing was imported.",
            {"OK"}, {std::to_string(document.failingColor + 1)}));
        return;
    }
    // Any other status that is not ok ends the import without a message.
    if (document.status != ColorSchemerDocument::Status::ok) {
        return; // a document without colors adds nothing
    }
    // The title is read back from the setting, and a missing value gives an empty title; each
    // color and the palette draw their identifiers from newUniqueID.
    auto palette = paletteFromColorSchemerColors(
        document.colors, settings.textValue(settings::kXmlImportTitle).value_or(""),
        library::Date{ports_.core.clock.now()}, library::newUniqueID);
    store_->appendPalette(palette);
    // Saved as added: the sheet that follows only edits it, and its Cancel keeps it.
    store_->saveData();
    // isEditAction is set before the sheet opens, so the sheet edits the palette already saved
    // rather than adding a new one.
    isEditAction.set(true);
    openRecordSheet(Sheet::palette, std::move(palette), nullptr);
    settings.setText(settings::kXmlImportTitle, "");
    settings.synchronize();
}

void AppDelegate::exportASE() {
    const auto palette = selectedPalette();
    if (!palette) {
        return;
    }
    const std::string title = palette->textOf("title");
    // The swatch bytes are built before the panel opens and captured by value, so the file holds
    // the palette as it was when the command ran.
    const ASEColorWriter writer(swatchColorsOfEntries(swatchEntriesOfPalette(*palette)), title);
    ports_.core.panels.runSavePanel({"Export Adobe Swatch Exchange File", {"ase"}, title},
                                    [this, data = writer.data()](std::optional<std::string> path) {
                                        // A cancelled panel writes nothing; a failed write is only
                                        // logged, and the user gets no alert.
                                        if (path && !library::writeFileAtomically(*path, data)) {
                                            ports_.core.log.line("ERROR: could not write " + *path);
                                        }
                                    });
}

std::string AppDelegate::htmlString() const {
    const auto palette = selectedPalette();
    // Without a selected palette the page is empty, and both exports below return early in that
    // case.
    return palette ? tw::htmlString(pagePaletteOf(*palette), defaultExportPageSkeleton())
                   : std::string();
}

void AppDelegate::exportHTML() {
    const auto palette = selectedPalette();
    if (!palette) {
        return;
    }
    ports_.core.panels.runSavePanel(
        {"Export HTML", {"html"}, palette->textOf("title")},
        [this](std::optional<std::string> path) {
            // Unlike the swatch export, the page is built only when the panel closes, from
            // whatever palette is selected then.
            if (path && !library::writeFileAtomically(*path, bytesOf(htmlString()))) {
                ports_.core.log.line("ERROR: could not write " + *path);
            }
        });
}

void AppDelegate::exportPDF() {
    const auto palette = selectedPalette();
    if (!palette) {
        return;
    }
    // The page is built once, shown in the preview web view before the panel opens, and that same
    // text is handed to the PDF export.
    const std::string page = htmlString();
    ports_.previewWebView.loadHTML(page);
    ports_.core.panels.runSavePanel(
        {"Export PDF", {"pdf"}, palette->textOf("title")},
        [this, page](std::optional<std::string> path) {
            if (!path) {
                return;
            }
            // exportPage reports failure through its Expected result; the problem's detail goes to
            // the log and the user sees one alert.
            if (const auto printed = ports_.pdf.exportPage(page, *path); !printed) {
                ports_.core.log.line("ERROR: " + printed.problem().detail);
                ports_.core.alerts.runAlert(
                    wordedAlert(ports_.texts, "Ooops!",
                                "Something went really wrong while creating the preview.", {"OK"}));
            }
        });
}

} // namespace tw::app
