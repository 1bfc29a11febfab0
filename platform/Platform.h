// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Alerts.h"
#include "BackgroundWorker.h"
#include "Clock.h"
#include "Log.h"
#include "Panels.h"
#include "ProblemReporter.h"
#include "Prompts.h"
#include "Scheduler.h"
#include "SettingsStore.h"

namespace tw::platform {

// The ports a controller works through, handed over together.
struct Platform {
    SettingsStore& settings;
    Alerts& alerts;
    Panels& panels;
    Scheduler& scheduler;
    BackgroundWorker& worker;
    Log& log;
    Clock& clock;
    // Problems the user must hear of, worded and shown by the controller.
    ProblemReporter& problems;
    // Questions and notices of the layers below the controller, worded by the controller.
    Prompts& prompts;
};

} // namespace tw::platform
