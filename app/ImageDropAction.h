// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppDelegate.h"
#include "Observable.h"
#include "imageanalysis/ImageAnalysisRunner.h"
#include "imageanalysis/RgbaImage.h"
#include "platform/Beep.h"
#include "platform/Platform.h"
#include "platform/TextCatalog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::app {

// Files dropped on the main window: the first is decoded and searched for its primary color
// off the main thread, and that color becomes the current color. The later drop wins.
class ImageDropAction {
public:
    // Decodes an image file into sRGB pixels; none when the file is not an image. Called off
    // the main thread.
    using Decoder = std::function<std::optional<RgbaImage>(const std::string& path)>;

    ImageDropAction(AppDelegate& app, platform::Platform& core, const platform::TextCatalog& texts,
                    platform::Beep& beep, Decoder decoder);
    ~ImageDropAction();

    void receivedDroppedFiles(const std::vector<std::string>& paths);

    // True while a drop is being decoded or searched: the progress indicator turns.
    Property<bool> busy{false};

private:
    class WorkerThreads;

    void decoded(std::uint64_t drop, std::shared_ptr<std::optional<RgbaImage>> image);
    void analysed(const std::optional<ImageAnalysisResult>& result);
    void updateBusy();

    AppDelegate& app_;
    platform::Platform& core_;
    const platform::TextCatalog& texts_;
    platform::Beep& beep_;
    Decoder decoder_;
    std::unique_ptr<WorkerThreads> threads_;
    std::unique_ptr<ImageAnalysisRunner> runner_;
    std::uint64_t latestDrop_ = 0;
    std::uint64_t decodingDrop_ = 0; // the drop whose file is being decoded, 0 for none
};

} // namespace tw::app
