// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's construction and what it hears from the library store.

#include "AppDelegate.h"

namespace tw::app {

// Turns the library store's notifications into changes of the controller's selections and signals;
// it holds a plain reference to its AppDelegate, which owns it through storeListener_.
class AppDelegate::StoreListener : public library::LibraryListener {
public:
    explicit StoreListener(AppDelegate& owner) : owner_(owner) {}

    void colorSelectionCleared() override { owner_.colorSelection.set(std::nullopt); }
    void libraryReplaced() override { owner_.libraryReplaced(); }
    // The new palette becomes the selected one at its index with no color chosen in it;
    // palettesChanged is emitted before the selection moves to that index.
    void paletteAppended(std::size_t index) override {
        owner_.palettesChanged.emit();
        owner_.colorSelection.set(std::nullopt);
        owner_.paletteSelection.set(index);
    }

private:
    AppDelegate& owner_;
};

// The initialisers depend on declaration order: store_ needs ports_, configuration_ and the
// listener's pointer, so those are made first, and files_ and history_ take *store_, so they come
// after it.
AppDelegate::AppDelegate(AppPorts ports, AppConfiguration configuration)
    : color_(ports.core.settings), windowState_(ports.windows, ports.core.settings), ports_(ports),
      configuration_(std::move(configuration)),
      storeListener_(std::make_unique<StoreListener>(*this)),
      store_(std::make_unique<library::LibraryStore>(ports_.core, configuration_.storage,
                                                     storeListener_.get())),
      files_(*store_, ports_.pdf, ports_.core.log), history_(*store_) {
    // Both callbacks capture this; they are installed on members this controller owns, so they
    // cannot run after it is destroyed.
    files_.libraryFiles().setOpenLibraryPane([this] { openLibraryPane(); });
    store_->setLibraryCopyWriter(
        [this](const std::vector<std::uint8_t>& bytes) { writePluginLibraryCopy(bytes); });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::libraryReplaced() {
    colorSelection.set(std::nullopt);
    const auto list = store_->palettes();
    // With palettes present the first one (index 0) is selected; an absent or empty list leaves no
    // palette selected.
    paletteSelection.set(list && !list->items().empty() ? std::optional<std::size_t>(0)
                                                        : std::nullopt);
    palettesChanged.emit();
}

} // namespace tw::app
