// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageDropAction.h"

#include "WordedAlert.h"

namespace tw::app {

// Hands the analysis runner's requests for background and main-thread work on to the platform's
// background worker.
class ImageDropAction::WorkerThreads final : public AnalysisThreads {
public:
    explicit WorkerThreads(platform::BackgroundWorker& worker) : worker_(worker) {}
    void runInBackground(std::function<void()> work) override {
        worker_.runInBackground(std::move(work));
    }
    void runOnMainThread(std::function<void()> work) override {
        worker_.runOnMainThread(std::move(work));
    }

private:
    platform::BackgroundWorker& worker_;
};

// threads_ is declared before runner_, so it is built first and the runner's reference to it is
// valid.
ImageDropAction::ImageDropAction(AppDelegate& app, platform::Platform& core,
                                 const platform::TextCatalog& texts, platform::Beep& beep,
                                 Decoder decoder)
    : app_(app), core_(core), texts_(texts), beep_(beep), decoder_(std::move(decoder)),
      threads_(std::make_unique<WorkerThreads>(core.worker)),
      runner_(std::make_unique<ImageAnalysisRunner>(*threads_)) {}

ImageDropAction::~ImageDropAction() = default;

void ImageDropAction::receivedDroppedFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    app_.showInformationView();
    // Each drop gets a new number; a decode that finishes for an older number is then ignored in
    // decoded.
    const std::uint64_t drop = ++latestDrop_;
    decodingDrop_ = drop;
    busy.set(true);
    // Decoding a large photograph takes a while: it runs off the main thread too.
    core_.worker.runInBackground([this, drop, path = paths.front(), decoder = decoder_] {
        // Held through a shared pointer, so copying the main-thread task does not copy the pixels.
        auto image = std::make_shared<std::optional<RgbaImage>>(decoder(path));
        core_.worker.runOnMainThread([this, drop, image] { decoded(drop, image); });
    });
}

void ImageDropAction::decoded(std::uint64_t drop, std::shared_ptr<std::optional<RgbaImage>> image) {
    if (drop != latestDrop_) {
        return; // a newer drop came meanwhile
    }
    // Cleared before updateBusy, so from here busy follows only the runner.
    decodingDrop_ = 0;
    if (!*image) {
        updateBusy();
        beep_.beep();
        core_.alerts.runAlert(
            wordedAlert(texts_, "Error!", "Are you sure you dropped a valid image?", {"OK"}));
        return;
    }
    // The pixels are moved into the runner, and the callback runs analysed with its result.
    runner_->analyse(std::move(**image), [this](const std::optional<ImageAnalysisResult>& result) {
        analysed(result);
    });
    // Called after analyse so that the runner's isBusy is counted.
    updateBusy();
}

void ImageDropAction::analysed(const std::optional<ImageAnalysisResult>& result) {
    updateBusy();
    if (!result) {
        return; // the analysis could not be carried out: ends without a message
    }
    if (result->primaryColor) {
        app_.takeImageColor(*result->primaryColor);
        return;
    }
    core_.alerts.runAlert(wordedAlert(
        texts_, "Sorry!", "Could not find a nice matching color for this image.", {"OK"}));
}

void ImageDropAction::updateBusy() {
    busy.set(decodingDrop_ != 0 || runner_->isBusy());
}

} // namespace tw::app
