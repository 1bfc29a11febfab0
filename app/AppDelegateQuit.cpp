// SPDX-License-Identifier: GPL-3.0-or-later
// Before the application ends at the user's request: changes that could not be saved are
// saved once more, and when that fails too the user chooses what becomes of them.

#include "AppDelegate.h"

#include <memory>

namespace tw::app {

namespace {

// The question's buttons, in order.
constexpr std::size_t kTryAgain = 0;
constexpr std::size_t kExportLibrary = 1;

} // namespace

void AppDelegate::settleUnsavedChangesBeforeQuit() {
    auto& store = *store_;
    while (!store.saveUnsavedAgain()) {
        const bool library = store.libraryUnsaved();
        const auto& texts = ports_.texts;
        const std::string what =
            texts.text(library && store.historyUnsaved() ? "your library and history"
                       : library                         ? "your library"
                                                         : "your history");
        std::string message = texts.text("Tintwell PRO could not save %1 (%2). If you quit now, "
                                         "the changes since the last save are lost.",
                                         {what, store.lastFailureReason()});
        std::vector<std::string> buttons{texts.text("Try Again")};
        if (library) {
            message += " " + texts.text("You can export the library to another place first.");
            buttons.push_back(texts.text("Export Library…"));
        }
        buttons.push_back(texts.text("Quit and Lose Changes"));
        const std::size_t answer =
            ports_.core.alerts.runAlert({texts.text("Unsaved Changes"), message, buttons});
        if (answer == kTryAgain) {
            continue;
        }
        if (library && answer == kExportLibrary) {
            // The panel answers before it returns.
            auto exported = std::make_shared<bool>(false);
            files_.libraryFiles().exportLibrary([exported](bool written) { *exported = written; });
            if (*exported) {
                return;
            }
            continue; // cancelled or not written: asked again
        }
        return;
    }
}

} // namespace tw::app
