// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DesktopEntryOffer.h"

#include "app/AutostartEntry.h"
#include "support/FakePlatform.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Reads the whole file into a string. A missing file gives an empty string.
std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DesktopEntryOfferTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    testsupport::FakePlatform fake;
    // The user folder, a list of system folders (one here) and the user icon folder all lie under
    // a temporary folder. The program path contains a space, so the tests compare against
    // desktopEntryExecValue and never against the raw path.
    app::DesktopEntryFolders folders{
        folder.path() / "applications", {folder.path() / "system"}, folder.path() / "icons"};
    fs::path program = "/opt/My Apps/tintwell";
};

TEST_F(DesktopEntryOfferTest, AddsTheEntryOnceWhenAccepted) {
    // The offer is due before any entry exists. Answer 0 accepts it.
    EXPECT_TRUE(app::desktopEntryOfferDue(fake.ports, folders, program));
    fake.alerts.answers = {0};
    app::offerDesktopEntry(fake.ports, folders, program, {1, 2, 3});
    ASSERT_EQ(fake.alerts.shown.size(), 1u);
    const auto entry = read(folders.user / "tintwell.desktop");
    EXPECT_NE(entry.find("Exec=" + app::desktopEntryExecValue(program) + "\n"), std::string::npos);
    EXPECT_NE(entry.find("Icon=tintwell\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(folders.userIcons / "tintwell.png"));
    EXPECT_TRUE(app::hasDesktopEntryFor(folders, program));
    EXPECT_FALSE(app::hasDesktopEntryFor(folders, "/usr/bin/other"));

    // Once the entry exists, the offer is no longer due, and a second offer shows no alert.
    EXPECT_FALSE(app::desktopEntryOfferDue(fake.ports, folders, program));
    app::offerDesktopEntry(fake.ports, folders, program, {});
    EXPECT_EQ(fake.alerts.shown.size(), 1u); // asked once
}

TEST_F(DesktopEntryOfferTest, DeclinedOrPresentAsksNoMore) {
    // Answer 1 declines. Nothing is written, yet the second offer still does not ask again.
    fake.alerts.answers = {1};
    app::offerDesktopEntry(fake.ports, folders, program, {});
    EXPECT_FALSE(fs::exists(folders.user / "tintwell.desktop"));
    app::offerDesktopEntry(fake.ports, folders, program, {});
    EXPECT_EQ(fake.alerts.shown.size(), 1u);

    // An entry the system already has for this program: no question at all.
    testsupport::FakePlatform other;
    // A fresh platform with no recorded answer is used, so it is only the system entry whose Exec
    // matches the program that suppresses the question.
    fs::create_directories(folders.system[0]);
    std::ofstream(folders.system[0] / "tw.desktop")
        << "[Desktop Entry]\nExec=" << app::desktopEntryExecValue("/usr/bin/tintwell") << "\n";
    app::offerDesktopEntry(other.ports, folders, "/usr/bin/tintwell", {});
    EXPECT_TRUE(other.alerts.shown.empty());
}

} // namespace
} // namespace tw

namespace tw {
namespace {

TEST_F(DesktopEntryOfferTest, AnInstalledEntryWinsOverTheBuildTreeOne) {
    const struct {
        const char* where;
        bool userFolder; // the installed entry in the user's folder (cmake --install ~/.local)
    } cases[] = {{"installed for the system", false}, {"installed for the user", true}};
    // Each case has its own temporary folder and platform, so the two installed locations are
    // tested apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        testsupport::TempFolder place;
        app::DesktopEntryFolders here{
            place.path() / "applications", {place.path() / "system"}, place.path() / "icons"};
        testsupport::FakePlatform platform;
        // The build tree's entry, added when the user accepted the offer.
        platform.alerts.answers = {0};
        ASSERT_TRUE(app::offerDesktopEntry(platform.ports, here, program, {1, 2, 3}));
        ASSERT_TRUE(fs::exists(here.user / "tintwell.desktop"));
        // Removal returns false while no installed entry exists and leaves the build tree's entry
        // in place.
        EXPECT_FALSE(app::removeBuildTreeEntryWhenInstalled(here)) << "nothing installed yet";
        ASSERT_TRUE(fs::exists(here.user / "tintwell.desktop"));

        const fs::path installed = c.userFolder ? here.user : here.system[0];
        fs::create_directories(installed);
        std::ofstream(installed / app::kInstalledEntryName) << "[Desktop Entry]\nName=Tintwell\n";
        // Once kInstalledEntryName exists in either location, removal deletes the build tree's
        // entry and its icon and keeps the installed one.
        EXPECT_TRUE(app::removeBuildTreeEntryWhenInstalled(here));
        EXPECT_FALSE(fs::exists(here.user / "tintwell.desktop"));
        EXPECT_FALSE(fs::exists(here.userIcons / "tintwell.png"));
        EXPECT_TRUE(fs::exists(installed / app::kInstalledEntryName));

        // A new build tree is not offered while the installed one is there.
        testsupport::FakePlatform fresh;
        // An offer made for another build path is neither due nor shown. offerDesktopEntry returns
        // false, and the alert list stays empty.
        EXPECT_FALSE(app::desktopEntryOfferDue(fresh.ports, here, "/srv/other-build/tintwell"));
        EXPECT_FALSE(app::offerDesktopEntry(fresh.ports, here, "/srv/other-build/tintwell", {}));
        EXPECT_TRUE(fresh.alerts.shown.empty());
    }
}

TEST_F(DesktopEntryOfferTest, AnEntryOfTheUsersOwnNamedLikeOursStays) {
    fs::create_directories(folders.user);
    std::ofstream(folders.user / "tintwell.desktop")
        << "[Desktop Entry]\nName=My Tintwell wrapper\nExec=/home/me/bin/tw\n";
    fs::create_directories(folders.system[0]);
    std::ofstream(folders.system[0] / app::kInstalledEntryName) << "[Desktop Entry]\n";
    // The user's own tintwell.desktop has an Exec that is not this program, so it is kept even
    // though an installed entry exists.
    EXPECT_FALSE(app::removeBuildTreeEntryWhenInstalled(folders));
    EXPECT_TRUE(fs::exists(folders.user / "tintwell.desktop"));
}

} // namespace
} // namespace tw
