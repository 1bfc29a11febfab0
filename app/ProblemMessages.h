// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Alerts.h"
#include "platform/Expected.h"
#include "platform/ProblemReporter.h"
#include "platform/TextCatalog.h"

#include <string>

namespace tw::app {

// The sentence the user reads for a problem, in the user's language. Every problem of the
// application is worded here.
std::string problemMessage(const platform::Problem& problem, const platform::TextCatalog& texts);

// The same sentence untranslated, for the log.
std::string problemLogText(const platform::Problem& problem);

// Shows each problem reported to it as an "Error!" alert with one "OK" button.
class ProblemAlerts : public platform::ProblemReporter {
public:
    ProblemAlerts(platform::Alerts& alerts, const platform::TextCatalog& texts)
        : alerts_(alerts), texts_(texts) {}

    void report(const platform::Problem& problem) override;

private:
    platform::Alerts& alerts_;
    const platform::TextCatalog& texts_;
};

} // namespace tw::app
