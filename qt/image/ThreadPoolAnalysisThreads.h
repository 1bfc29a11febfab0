// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imageanalysis/ImageAnalysisRunner.h"

namespace tw::qt {

// The analysis threads over Qt: background work on the application's shared thread pool, main
// thread work queued to the application object's event loop. Needs a running application
// object.
class ThreadPoolAnalysisThreads : public AnalysisThreads {
public:
    void runInBackground(std::function<void()> work) override;
    void runOnMainThread(std::function<void()> work) override;
};

} // namespace tw::qt
