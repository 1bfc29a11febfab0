// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProblemMessages.h"

#include <filesystem>

namespace tw::app {

using platform::ProblemKind;

namespace {

// Only the last path component is kept, for messages that name a file rather than where it lies.
std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

// Each argument list is ordered by placeholder number, not by field. The set-aside and
// not-set-aside cases put detail first as %1 and path second as %2.
std::string problemMessage(const platform::Problem& problem, const platform::TextCatalog& texts) {
    const std::string& detail = problem.detail;
    const std::string& path = problem.path;
    switch (problem.kind) {
    case ProblemKind::fileUnreadable:
        // %1 is the full path and %2 the reason, for read, write and damage alike.
        return texts.text("\"%1\" could not be read (%2).", {path, detail});
    case ProblemKind::fileUnwritable:
        return texts.text("\"%1\" could not be written (%2).", {path, detail});
    case ProblemKind::fileDamaged:
        return texts.text("\"%1\" cannot be used (%2).", {path, detail});
    case ProblemKind::librarySetAside:
        return texts.text("Your library could not be read (%1). The file was kept as \"%2\" and "
                          "Tintwell PRO starts with an empty library.",
                          {detail, path});
    case ProblemKind::historySetAside:
        return texts.text("Your history could not be read (%1). The file was kept as \"%2\" and "
                          "Tintwell PRO starts with an empty history.",
                          {detail, path});
    case ProblemKind::libraryNotSetAside:
        return texts.text("Your library could not be read (%1) and could not be set aside. "
                          "Tintwell PRO starts with an empty library and will not save over "
                          "\"%2\".",
                          {detail, path});
    case ProblemKind::historyNotSetAside:
        return texts.text("Your history could not be read (%1) and could not be set aside. "
                          "Tintwell PRO starts with an empty history and will not save over "
                          "\"%2\".",
                          {detail, path});
    // Save failures name the path first and the reason second, the reverse of the set-aside
    // wording.
    case ProblemKind::librarySaveFailed:
        return texts.text("Your library could not be saved to \"%1\" (%2). Tintwell PRO keeps "
                          "your changes while it runs and tries again at the next save.",
                          {path, detail});
    case ProblemKind::historySaveFailed:
        return texts.text("Your history could not be saved to \"%1\" (%2). Tintwell PRO keeps "
                          "your changes while it runs and tries again at the next save.",
                          {path, detail});
    case ProblemKind::libraryImportFailed:
        // Import failures put path and detail after a colon, without quotes, unlike the file
        // messages above.
        return texts.text("The library could not be imported. %1: %2", {path, detail});
    case ProblemKind::paletteImportFailed:
        return texts.text("The palette could not be imported. %1: %2", {path, detail});
    case ProblemKind::notALibraryFile:
        return texts.text("The file \"%1\" holds no Tintwell library.", {path});
    case ProblemKind::notAPaletteFile:
        return texts.text("The file \"%1\" holds no Tintwell palette.", {path});
    case ProblemKind::notALibraryOrPaletteFile:
        return texts.text("The file \"%1\" holds no Tintwell library or palette.", {path});
    case ProblemKind::backupFailed:
        // The backup messages take no arguments, so neither detail nor path is shown.
        return texts.text("Could not create backup.");
    case ProblemKind::backupUnavailable:
        return texts.text("Backup is not available.");
    // Format and export-extension messages show only the file name, while read, write and import
    // messages show the path as stored.
    case ProblemKind::unknownPaletteFormat:
        return texts.text("\"%1\" is not a palette file Tintwell can read. Tintwell imports GIMP "
                          "palettes (.gpl), Adobe Swatch Exchange files (.ase), Photoshop "
                          "swatches (.aco), ColorSchemer Studio XML, and Tintwell library and "
                          "palette files.",
                          {fileNameOf(path)});
    case ProblemKind::foreignPaletteDamaged:
        return texts.text("The palette could not be imported. \"%1\": %2.",
                          {fileNameOf(path), detail});
    case ProblemKind::paletteSendFailed:
        // The list of what was written is added only when the problem carries text in other; with
        // other empty, the shorter sentence stands alone.
        return problem.other.empty()
                   ? texts.text("\"%1\" could not be written for:%2", {path, detail})
                   : texts.text("\"%1\" could not be written for:%2\n\nIt was written for:%3",
                                {path, detail, problem.other});
    case ProblemKind::unknownExportFormat:
        return texts.text("\"%1\" has none of the extensions of the export formats (.gpl, .ase, "
                          ".css, .html, .pdf).",
                          {fileNameOf(path)});
    case ProblemKind::exportWriteFailed:
        // exportWriteFailed shows the path without quotes and with no detail.
        return texts.text("The palette could not be written to %1.", {path});
    case ProblemKind::pdfFailed:
        return texts.text("The PDF could not be created. %1", {detail});
    case ProblemKind::pluginBundleMissing:
        return texts.text("The plug-in bundle \"%1\" does not exist.", {path});
    case ProblemKind::pluginNotInBuild:
        return texts.text("This build carries no color-picker plug-in.");
    case ProblemKind::pluginCopyFailed:
        return texts.text("Could not copy the plug-in to \"%1\": %2", {path, detail});
    case ProblemKind::moduleUnavailable:
        // The full path is shown as stored, with the detail after a colon.
        return texts.text("\"%1\" could not be loaded: %2", {path, detail});
    }
    // Reached for a kind value outside the switch; the bare detail text is returned then,
    // untranslated.
    return detail;
}

std::string problemLogText(const platform::Problem& problem) {
    // One switch serves both the alert and the log, so a new kind worded in problemMessage reaches
    // both alike.
    return problemMessage(problem, platform::SourceTextCatalog{});
}

void ProblemAlerts::report(const platform::Problem& problem) {
    // The title, the message and the single button all go through the same catalog, so the alert
    // is in one language.
    alerts_.runAlert({texts_.text("Error!"), problemMessage(problem, texts_), {texts_.text("OK")}});
}

} // namespace tw::app
