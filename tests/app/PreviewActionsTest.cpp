// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "preview/PreviewSettings.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using testsupport::AppHarness;

TEST(PreviewActionsTest, PreviewShowsTheChosenTemplateAndFollowsTheColor) {
    AppHarness h;
    h.launch();
    // The preview window must report itself visible, or no page is rendered.
    h.fakes.windows.previewVisible = true;
    // The tag is stored in the settings, and tag 3 selects the template whose page contains
    // "Squares".
    h.app->previewAction(3);
    EXPECT_EQ(h.fakes.core.settings.integerValue("currentPreviewTag"), 3);
    ASSERT_FALSE(h.fakes.webView.pages.empty());
    EXPECT_NE(h.fakes.webView.pages.back().find("Squares"), std::string::npos);
    const auto pages = h.fakes.webView.pages.size();
    // Changing the color renders a new page. The components of ff8000 appear as "255, 128, 000",
    // each padded to three digits.
    h.app->hexFieldDidChange("ff8000");
    EXPECT_GT(h.fakes.webView.pages.size(), pages);
    EXPECT_NE(h.fakes.webView.pages.back().find("255, 128, 000"), std::string::npos);
}

TEST(PreviewActionsTest, AnEditedTemplateShowsInTheOpenPreview) {
    AppHarness h;
    h.launch();
    h.fakes.windows.previewVisible = true;
    h.app->previewAction(1);
    const auto pages = h.fakes.webView.pages.size();
    // Typing: one refresh for the burst of edits, soon after.
    h.fakes.previewSettings.setObjectForKey("webTemplate", std::string("<p>edit 1</p>"));
    h.app->templateDidChange();
    h.fakes.previewSettings.setObjectForKey("webTemplate", std::string("<p>edit 2</p>"));
    h.app->templateDidChange();
    EXPECT_EQ(h.fakes.webView.pages.size(), pages);
    h.fakes.core.clock.advance(1.0);
    ASSERT_EQ(h.fakes.webView.pages.size(), pages + 1);
    EXPECT_NE(h.fakes.webView.pages.back().find("edit 2"), std::string::npos);

    // Restoring the shipped templates shows them too.
    h.fakes.core.alerts.answers = {0};
    ASSERT_TRUE(h.app->restoreDefaultTemplates());
    ASSERT_EQ(h.fakes.webView.pages.size(), pages + 2);
    EXPECT_EQ(h.fakes.webView.pages.back().find("edit 2"), std::string::npos);

    // A closed preview is left alone.
    h.fakes.windows.previewVisible = false;
    // While the preview is hidden, a template change renders nothing even after the delay.
    h.app->templateDidChange();
    h.fakes.core.clock.advance(1.0);
    EXPECT_EQ(h.fakes.webView.pages.size(), pages + 2);
}

TEST(PreviewActionsTest, RestoreAsksFirst) {
    AppHarness h;
    h.launch();
    h.fakes.previewSettings.setObjectForKey("webTemplate", std::string("edited"));
    // Cancelling the restore returns false and leaves the edited template in place.
    h.fakes.core.alerts.answers = {1}; // Cancel
    EXPECT_FALSE(h.app->restoreDefaultTemplates());
    EXPECT_EQ(stringForKey(h.fakes.previewSettings, "webTemplate"), "edited");
    h.fakes.core.alerts.answers = {0}; // Restore
    EXPECT_TRUE(h.app->restoreDefaultTemplates());
    EXPECT_NE(stringForKey(h.fakes.previewSettings, "webTemplate"), "edited");
    EXPECT_EQ(h.fakes.core.alerts.shown.back().title, "Restore Default Templates");
}

} // namespace
} // namespace tw
