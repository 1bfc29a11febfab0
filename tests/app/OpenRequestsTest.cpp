// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OpenRequests.h"

#include "support/FakePlatform.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tw::app {
namespace {

class OpenRequestsTest : public ::testing::Test {
protected:
    // Writes the content to a file in the temporary folder and returns its path; writing new
    // content under the same name changes the file.
    std::string file(const char* name, const char* content) {
        const auto path = folder_.path() / name;
        std::ofstream(path) << content;
        return path.string();
    }
    testsupport::TempFolder folder_;
    testsupport::VirtualClock clock_;
    // Built on the virtual clock, so each test controls how much time passes between requests.
    OpenRequests requests_{clock_};
};

TEST_F(OpenRequestsTest, AFileAskedForTwiceIsOpenedOnce) {
    const std::string a = file("a.palette", "one");
    const std::string b = file("b.palette", "two");
    // Named twice in one request, once through another spelling of the same path.
    const std::string aAgain = (folder_.path() / "." / "a.palette").string();
    EXPECT_EQ(requests_.filter({a, b, aAgain}), (std::vector<std::string>{a, b}));
    // A second start with the same file a moment later.
    clock_.advance(2);
    // The same unchanged file asked for again two seconds later is filtered out.
    EXPECT_TRUE(requests_.filter({a}).empty());
}

TEST_F(OpenRequestsTest, AChangedFileOrALaterRequestOpensAgain) {
    const std::string a = file("a.palette", "one");
    EXPECT_EQ(requests_.filter({a}).size(), 1U);
    clock_.advance(1);
    // New and longer content makes the file count as changed, so it passes again only one second
    // after the first request.
    file("a.palette", "changed, longer");
    EXPECT_EQ(requests_.filter({a}).size(), 1U) << "the file changed";
    // Past the repeat window, an unchanged file passes again.
    clock_.advance(OpenRequests::kRepeatWindowSeconds + 1);
    EXPECT_EQ(requests_.filter({a}).size(), 1U) << "asked for again much later";
}

TEST_F(OpenRequestsTest, MissingFilesPassSoTheOpenCanSaySo) {
    const std::string missing = (folder_.path() / "gone.palette").string();
    // A missing file is passed through unfiltered, so the open that follows can report it.
    EXPECT_EQ(requests_.filter({missing}), std::vector<std::string>{missing});
}

} // namespace
} // namespace tw::app
