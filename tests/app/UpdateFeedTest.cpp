// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateFeed.h"

#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace tw::app {
namespace {

// Tests the update feed reader on an RSS sample. parseUpdateFeed returns items or an error text,
// compareVersions orders version strings, newerUpdate picks from parsed items, and
// configureUpdateSettings resets stored update preferences. The first item carries its version in
// enclosure attributes and has CDATA notes. The second uses a version element and an escaped
// ampersand, and the third has no version, so parsing drops it.
constexpr const char* kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Tintwell</title>
    <item>
      <title>Tintwell 1.2</title>
      <description><![CDATA[<p>Faster <b>picking</b>.</p>]]></description>
      <enclosure url="https://example.org/tintwell-1.2.deb" sparkle:version="120"
                 sparkle:shortVersionString="1.2" length="10" type="application/octet-stream"/>
    </item>
    <item>
      <title>Tintwell 1.10</title>
      <sparkle:version>1.10</sparkle:version>
      <description>Notes &amp; more</description>
      <enclosure url="https://example.org/tintwell-1.10.deb"/>
    </item>
    <item><title>no version: skipped</title></item>
  </channel>
</rss>)";

TEST(UpdateFeed, ReadsTheItems) {
    const UpdateFeedResult feed = parseUpdateFeed(kFeed);
    ASSERT_TRUE(feed.error.empty()) << feed.error;
    ASSERT_EQ(feed.items.size(), 2U);
    // The version and short version come from the enclosure attributes; the CDATA notes keep their
    // HTML markup as plain text.
    EXPECT_EQ(feed.items[0].version, "120");
    EXPECT_EQ(feed.items[0].shortVersion, "1.2");
    EXPECT_EQ(feed.items[0].title, "Tintwell 1.2");
    EXPECT_EQ(feed.items[0].notes, "<p>Faster <b>picking</b>.</p>");
    EXPECT_EQ(feed.items[0].downloadAddress, "https://example.org/tintwell-1.2.deb");
    EXPECT_EQ(feed.items[1].version, "1.10");
    EXPECT_EQ(feed.items[1].notes, "Notes & more");
}

TEST(UpdateFeed, BadFeedsAreErrors) {
    // The spaces alone reach kMaximumFeedSize, so the surrounding tags push the text past the
    // limit.
    const std::string huge = "<rss>" + std::string(kMaximumFeedSize, ' ') + "</rss>";
    const char* bad[] = {
        "<rss><channel><item>",
        "not xml at all",
        // An external entity is never loaded.
        R"(<?xml version="1.0"?><!DOCTYPE rss [<!ENTITY x SYSTEM "file:///etc/passwd">]>
           <rss><channel><item><title>&x;</title></item></channel></rss>)",
    };
    for (const char* xml : bad) {
        EXPECT_FALSE(parseUpdateFeed(xml).error.empty()) << xml;
    }
    EXPECT_FALSE(parseUpdateFeed(huge).error.empty());
}

TEST(UpdateFeed, ComparesVersions) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts compare as numbers, so 1.10 follows 1.9 and 007 equals 7, and missing trailing parts
    // count as zero, so 1.2 equals 1.2.0. A letter part such as b2 sorts before the release and
    // compares numerically, so b2 comes before b10.
    const Case cases[] = {
        {"1.10", "1.9", 1},      {"1.2", "1.2.0", 0},   {"1.2.1", "1.2", 1},
        {"0.1.0", "0.1.0", 0},   {"2", "10", -1},       {"1.0b2", "1.0", -1},
        {"1.0b2", "1.0b10", -1}, {"1.0.1", "1.0b2", 1}, {"007", "7", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the arguments has to negate the result.
        EXPECT_EQ(compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(UpdateFeed, OffersTheNewestNewerItem) {
    const auto items = parseUpdateFeed(kFeed).items;
    // Both items are newer than 1.9, and 120 wins over 1.10 because its first part, 120, exceeds
    // 1.
    const auto newer = newerUpdate(items, "1.9");
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->version, "120");
    // No item is newer than 200, and an empty list gives nothing.
    EXPECT_FALSE(newerUpdate(items, "200"));
    EXPECT_FALSE(newerUpdate({}, "0.1.0"));
}

TEST(UpdateFeed, EveryStartTurnsAutomaticUpdatesOffAndForgetsTheSkippedVersion) {
    testsupport::MemorySettings settings;
    settings.setBool(kUpdateAutomaticChecks, true);
    settings.setBool(kUpdateAutomaticInstall, true);
    settings.setText(kUpdateSkippedVersion, "1.2");
    configureUpdateSettings(settings);
    // The automatic flags are stored as "0", while the skipped version is removed outright.
    EXPECT_EQ(settings.textValue(kUpdateAutomaticChecks), "0");
    EXPECT_EQ(settings.textValue(kUpdateAutomaticInstall), "0");
    EXPECT_FALSE(settings.textValue(kUpdateSkippedVersion));
}

} // namespace
} // namespace tw::app
