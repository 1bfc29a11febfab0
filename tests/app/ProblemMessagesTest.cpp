// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProblemMessages.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using tw::platform::Problem;
using tw::platform::ProblemKind;

// Every kind has its own sentence, with each placeholder filled in: a kind the wording forgot,
// or a placeholder without its argument, shows here.
TEST(ProblemMessages, EveryKindIsWordedWithItsDetailsFilledIn) {
    const tw::platform::SourceTextCatalog texts;
    for (int k = 0; k <= static_cast<int>(ProblemKind::moduleUnavailable); ++k) {
        const Problem problem{static_cast<ProblemKind>(k), "DETAIL", "/folder/FILE.ext", "OTHER"};
        const std::string message = tw::app::problemMessage(problem, texts);
        EXPECT_NE(message, problem.detail) << "kind " << k;
        EXPECT_GT(message.size(), 10u) << "kind " << k;
        for (char n = '1'; n <= '9'; ++n) {
            EXPECT_EQ(message.find(std::string("%") + n), std::string::npos) << message;
        }
    }
}

// The alert of a problem is the application's "Error!" alert with one OK button.
TEST(ProblemMessages, AlertsAreErrorAlertsWithOneButton) {
    struct Alerts : tw::platform::Alerts {
        std::size_t runAlert(const tw::platform::AlertRequest& request) override {
            shown = request;
            return 0;
        }
        tw::platform::AlertRequest shown;
    } alerts;
    const tw::platform::SourceTextCatalog texts;
    tw::app::ProblemAlerts problems(alerts, texts);
    problems.report({ProblemKind::notAPaletteFile, {}, "/tmp/x.palette", {}});
    EXPECT_EQ(alerts.shown.title, "Error!");
    EXPECT_EQ(alerts.shown.message, "The file \"/tmp/x.palette\" holds no Tintwell palette.");
    EXPECT_EQ(alerts.shown.buttons, std::vector<std::string>{"OK"});
}

} // namespace
