// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LibraryPrompts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tw::platform::Notice;
using tw::platform::PanelText;
using tw::platform::Question;

// Marks every text it gives out, so that a text that bypassed the catalog shows.
struct MarkingCatalog : tw::platform::TextCatalog {
    // Fills the arguments into the source text and wraps the result in angle brackets, so any text
    // that reached the alert without passing through this catalog lacks them.
    std::string text(std::string_view sourceText,
                     const std::vector<std::string>& arguments) const override {
        return "<" + tw::platform::fillArguments(sourceText, arguments) + ">";
    }
};

struct RecordingAlerts : tw::platform::Alerts {
    // Records each request and always answers button 1, which is what ask() is expected to return.
    std::size_t runAlert(const tw::platform::AlertRequest& request) override {
        shown.push_back(request);
        return 1;
    }
    std::vector<tw::platform::AlertRequest> shown;
};

// Needs more than two characters, so an empty text wrapped as "<>" does not count as marked.
bool marked(const std::string& text) {
    return text.size() > 2 && text.front() == '<' && text.back() == '>';
}

// Words of another system's facilities, which the texts here name by their Linux counterparts.
bool namesAnotherSystem(const std::string& text) {
    for (const char* word : {"Mac", "iCloud", "Yosemite", "App Store", "Finder", "Dock"}) {
        if (text.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The kind is the enum value being tested and serves only to tell the failures apart.
void expectWorded(const tw::platform::AlertRequest& alert, std::size_t buttons, int kind) {
    EXPECT_TRUE(marked(alert.title)) << kind << ": " << alert.title;
    EXPECT_TRUE(marked(alert.message)) << kind << ": " << alert.message;
    EXPECT_FALSE(namesAnotherSystem(alert.message)) << kind << ": " << alert.message;
    ASSERT_EQ(alert.buttons.size(), buttons) << kind;
    for (const std::string& button : alert.buttons) {
        EXPECT_TRUE(marked(button)) << kind << ": " << button;
    }
}

TEST(LibraryPrompts, EveryQuestionNoticeAndPanelTextIsWordedThroughTheCatalog) {
    RecordingAlerts alerts;
    const MarkingCatalog texts;
    tw::app::PromptAlerts prompts(alerts, texts);
    // Questions: the action first, then the way out; the answer is the button chosen.
    for (int q = 0; q <= static_cast<int>(Question::replaceLibraryByImport); ++q) {
        EXPECT_EQ(prompts.ask(static_cast<Question>(q)), 1u);
        // Questions have two buttons, the action and the way out; notices have one.
        expectWorded(alerts.shown.back(), 2, q);
    }
    for (int n = 0; n <= static_cast<int>(Notice::databaseLocation); ++n) {
        prompts.tell(static_cast<Notice>(n));
        expectWorded(alerts.shown.back(), 1, n);
    }
    for (int t = 0; t <= static_cast<int>(PanelText::exportPaletteTitle); ++t) {
        EXPECT_TRUE(marked(prompts.panelText(static_cast<PanelText>(t)))) << t;
    }
}

} // namespace
