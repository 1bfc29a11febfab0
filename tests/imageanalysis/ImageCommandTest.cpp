// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

// Outcome of one run of the command-line program: its exit status, everything it wrote to standard
// output, and everything it wrote to standard error.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

class ImageCommandTest : public ::testing::Test {
protected:
    // Runs the program's image command through the shell with the arguments pasted in unquoted, so
    // callers must quote paths themselves. Standard output is read through the pipe in 4096-byte
    // chunks until fread returns 0, and standard error goes to a file in the temporary directory.
    // The status is the exit code when the program exited normally, and -1 otherwise, for example
    // when a signal ended it.
    CliRun run(const std::string& arguments) const {
        const std::string errPath = dir.filePath("stderr.txt").toStdString();
        const std::string command =
            std::string(TINTWELL_CLI_PATH) + " image " + arguments + " 2>'" + errPath + "'";
        CliRun result{};
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            result.out.append(buffer, n);
        }
        // pclose waits for the program to finish, so the standard-error file is read only after it
        // is complete.
        const int raw = pclose(pipe);
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ostringstream err;
        err << std::ifstream(errPath).rdbuf();
        result.err = err.str();
        return result;
    }

    // Qt picks the file format from the extension in the name. The quoted path it returns can be
    // pasted straight into run's arguments, and EXPECT_TRUE lets the test go on after a failed
    // save.
    std::string save(const QImage& image, const char* name) const {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return "'" + path.toStdString() + "'";
    }

    // Holds both the saved images and the standard-error file, and is removed together with the
    // fixture.
    QTemporaryDir dir;
};

TEST_F(ImageCommandTest, LogoOnWhiteGivesItsColorInTheFirstPass) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The dark red covers the middle of the image, while the border stays white; 139 is expected
    // back as 139 / 255.0, about 0.545.
    QPainter(&image).fillRect(20, 10, 25, 20, QColor(139, 0, 0));
    const CliRun r = run(save(image, "logo.png") + " --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["pass"], 1);
    EXPECT_EQ(json["edgeColor"]["space"], "sRGB");
    EXPECT_EQ(json["edgeColor"]["components"], nlohmann::json({1.0, 1.0, 1.0}));
    EXPECT_EQ(json["primaryColor"]["space"], "sRGB");
    EXPECT_DOUBLE_EQ(json["primaryColor"]["components"][0].get<double>(), 139 / 255.0);
    EXPECT_EQ(json["primaryColor"]["components"][1], 0.0);
    EXPECT_EQ(json["primaryColor"]["alpha"], 1.0);
}

TEST_F(ImageCommandTest, BlankImageReportsTheSecondPassAndNoColor) {
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    const CliRun r = run(save(image, "blank.jpg") + " --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["pass"], 2);
    EXPECT_TRUE(json["primaryColor"].is_null());
    EXPECT_FALSE(json["edgeColor"].is_null());
}

TEST_F(ImageCommandTest, FileThatIsNotAnImageIsAUsageError) {
    const std::string path = dir.filePath("notes.txt").toStdString();
    std::ofstream(path) << "not an image\n";
    // Three failing inputs are checked: a text file with --json, a path that does not exist, and
    // no path at all. Each must exit with status 2, print nothing to standard output, and explain
    // itself on standard error.
    for (const std::string& arguments :
         {"'" + path + "' --json", "'" + path + ".missing'", std::string("--json")}) {
        const CliRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_TRUE(r.out.empty()) << arguments;
        EXPECT_FALSE(r.err.empty()) << arguments;
    }
}

} // namespace
