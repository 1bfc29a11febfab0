// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ShippedFiles.h"

#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tw {
namespace {

namespace fs = std::filesystem;
using platform::ProgramLayout;
using platform::ShippedFiles;

// A machine with a source tree, a build tree, an installed prefix and a program copied
// elsewhere, each with its own copy of one shipped file so that the copy found tells where the
// lookup went.
class ShippedFilesTest : public ::testing::Test {
protected:
    // Each location gets its own copy of the same file, and each copy holds its own path. The
    // program folders include build-asan, whose name begins with "build".
    void SetUp() override {
        put(root() / "src/resources/templates/Web.html");
        put(root() / "build/picker/Picker.colorPicker/Contents/x");
        put(root() / "usr/share/tintwell/templates/Web.html");
        put(root() / "usr/share/tintwell/ColorPickers/Picker.colorPicker/Contents/x");
        fs::create_directories(root() / "usr/bin");
        fs::create_directories(root() / "build/qt");
        fs::create_directories(root() / "build-asan/qt");
        fs::create_directories(root() / "opt/bin");
    }

    const fs::path& root() const { return folder.path(); }

    static void put(const fs::path& file) {
        fs::create_directories(file.parent_path());
        // The file's content is its own path, so two copies differ in content as well as location.
        std::ofstream(file) << file.string();
    }

    // The rules give the build folder, then source roots keyed by a leading folder of the request
    // ("" for any request, "ColorPickers" for built pickers), then the installed data folder
    // relative to the program's folder.
    platform::ShippedFileRules rules() const {
        return {root() / "build",
                {{"", root() / "src/resources"}, {"ColorPickers", root() / "build/picker"}},
                "../share/tintwell"};
    }

    testsupport::TempFolder folder;
};

TEST_F(ShippedFilesTest, LayoutFollowsWhereTheProgramIs) {
    const struct {
        const char* program;
        ProgramLayout layout;
    } cases[] = {
        {"build/qt/tintwell", ProgramLayout::BuildTree},
        {"build/cli/../qt/./tintwell", ProgramLayout::BuildTree},
        {"build/tests/platform/platform_tests", ProgramLayout::BuildTree},
        // A sibling whose name begins with the build folder's is not the build tree.
        {"build-asan/qt/tintwell", ProgramLayout::Unknown},
        {"usr/bin/tintwell", ProgramLayout::Installed},
        {"usr/bin/../bin/tintwell-cli", ProgramLayout::Installed},
        {"opt/bin/tintwell", ProgramLayout::Unknown},
    };
    // Paths containing ".." and "." are classed by the folder they resolve to. A program deeper in
    // the build folder still counts as the build tree. build-asan/qt is Unknown, and so is
    // opt/bin, which has no share/tintwell beside it.
    for (const auto& c : cases) {
        EXPECT_EQ(ShippedFiles(root() / c.program, rules()).layout(), c.layout) << c.program;
    }
}

TEST_F(ShippedFilesTest, TheBuildTreeFindsSourcesAndBuiltFilesButNeverTheInstalledCopy) {
    const ShippedFiles files(root() / "build/qt/tintwell", rules());
    // "templates/Web.html" matches only the "" key, so it resolves under src/resources.
    EXPECT_EQ(files.find("templates/Web.html"), root() / "src/resources/templates/Web.html");
    // Requests under "ColorPickers" drop that leading folder and resolve under build/picker.
    EXPECT_EQ(files.find("ColorPickers/Picker.colorPicker"),
              root() / "build/picker/Picker.colorPicker");
    EXPECT_EQ(files.find("ColorPickers/Picker.colorPicker/Contents/x"),
              root() / "build/picker/Picker.colorPicker/Contents/x");
    // A folder's own relative folder is not a file of it; a path beside it is not under it.
    EXPECT_EQ(files.find("ColorPickers"), std::nullopt);
    EXPECT_EQ(files.find("ColorPickersOld/Picker.colorPicker"), std::nullopt);
    // With the built pickers removed, nothing is found. The installed copy under usr/share is not
    // used as a fallback.
    fs::remove_all(root() / "build/picker");
    EXPECT_EQ(files.find("ColorPickers/Picker.colorPicker"), std::nullopt);
}

TEST_F(ShippedFilesTest, AnInstalledProgramFindsOnlyItsDataFolder) {
    const ShippedFiles files(root() / "usr/bin/tintwell", rules());
    // "../share/tintwell" from usr/bin gives usr/share/tintwell, and every request resolves there.
    EXPECT_EQ(files.find("templates/Web.html"), root() / "usr/share/tintwell/templates/Web.html");
    EXPECT_EQ(files.find("ColorPickers/Picker.colorPicker"),
              root() / "usr/share/tintwell/ColorPickers/Picker.colorPicker");
    fs::remove(root() / "usr/share/tintwell/templates/Web.html");
    // The source tree is not consulted, so a file removed from the data folder is simply not
    // found.
    EXPECT_EQ(files.find("templates/Web.html"), std::nullopt);
}

TEST_F(ShippedFilesTest, ProgramsElsewhereAndOddRequestsFindNothing) {
    // A program in an unknown layout finds nothing, even for a file that exists elsewhere.
    EXPECT_EQ(ShippedFiles(root() / "opt/bin/tintwell", rules()).find("templates/Web.html"),
              std::nullopt);
    const ShippedFiles installed(root() / "usr/bin/tintwell", rules());
    // An empty request, an absolute path and a missing file each give no result.
    EXPECT_EQ(installed.find(""), std::nullopt);
    EXPECT_EQ(installed.find(root() / "src/resources/templates/Web.html"), std::nullopt);
    EXPECT_EQ(installed.find("templates/Missing.html"), std::nullopt);
}

} // namespace
} // namespace tw
