// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Alerts.h"
#include "platform/Prompts.h"
#include "platform/TextCatalog.h"

namespace tw::app {

// The alert of each question and notice of the library, in the user's language.
platform::AlertRequest promptAlert(platform::Question question, const platform::TextCatalog& texts);
platform::AlertRequest promptAlert(platform::Notice notice, const platform::TextCatalog& texts);

// Words the library's questions, notices and panel texts and shows them as alerts.
class PromptAlerts : public platform::Prompts {
public:
    PromptAlerts(platform::Alerts& alerts, const platform::TextCatalog& texts)
        : alerts_(alerts), texts_(texts) {}

    std::size_t ask(platform::Question question) override;
    void tell(platform::Notice notice) override;
    std::string panelText(platform::PanelText text) const override;

private:
    platform::Alerts& alerts_;
    const platform::TextCatalog& texts_;
};

} // namespace tw::app
