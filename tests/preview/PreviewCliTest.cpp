// SPDX-License-Identifier: GPL-3.0-or-later
// tintwell-cli preview, run as a user runs it.

#include "support/CliRunner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Exit status, standard output and standard error of one CLI run.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// The arguments go in as one command line. The tests quote values such as '#ff8000' and 'not a
// color' inside it.
CliRun runCli(const std::string& arguments) {
    const auto result = tw::testing::runCliCommandLine(arguments);
    return {result.status, result.out, result.err};
}

class PreviewCli : public ::testing::Test {
protected:
    // The name joins the process id with the number of files written so far, so parallel test
    // processes, and several templates in one test, get different paths. TearDown removes every
    // file listed.
    std::filesystem::path writeTemplate(const std::string& text) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("tintwell-preview-" + std::to_string(::getpid()) + "-" +
                           std::to_string(files_.size()) + ".html");
        // Binary mode writes the text byte for byte. The temporary stream closes the file before
        // the path is returned, so the CLI reads complete content.
        std::ofstream(path, std::ios::binary) << text;
        files_.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const auto& f : files_) {
            std::filesystem::remove(f);
        }
    }

private:
    std::vector<std::filesystem::path> files_;
};

TEST_F(PreviewCli, PrintsTheShippedPageForTheTag) {
    // Tag 2 gives the shipped stripes page. Kind 1 fills the numbered placeholders with alpha
    // steps of the main color, 0.700 being the third, and no ORVARIATION placeholder may remain.
    const CliRun run = runCli("preview '#ff8000' --kind 1 --tag 2");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("<title>Stripes preview</title>"), std::string::npos);
    EXPECT_NE(run.out.find("rgba(255, 128, 000, 0.700)"), std::string::npos);
    EXPECT_EQ(run.out.find("ORVARIATION%"), std::string::npos);
}

TEST_F(PreviewCli, FillsATemplateFromAFile) {
    const auto path = writeTemplate("a{color:%MAINCOLOR%} b{color:%COLOR5ORVARIATION%}");
    const CliRun run =
        runCli("preview '#ff8000' --kind 1 --tag 1 --template '" + path.string() + "'");
    EXPECT_EQ(run.status, 0);
    // The output is the filled template plus one newline. Under kind 1, %COLOR5ORVARIATION%
    // becomes the main color at alpha 0.500.
    EXPECT_EQ(run.out, "a{color:rgba(255, 128, 000, 1.000)} b{color:rgba(255, 128, 000, 0.500)}\n");
}

TEST_F(PreviewCli, AnEmptyTemplateIsRefused) {
    const auto path = writeTemplate("");
    const CliRun run = runCli("preview '#ff8000' --tag 3 --template '" + path.string() + "'");
    // An empty template file fails with status 2, prints nothing on standard output and explains
    // the failure on standard error.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("no valid template"), std::string::npos) << run.err;
}

TEST_F(PreviewCli, RejectsBadInput) {
    const struct {
        const char* arguments;
        int status;
    } cases[] = {
        {"preview '#ff8000' --kind 12345", 2},
        {"preview '#ff8000' --tag x", 2},
        {"preview", 2},
        {"preview 'not a color'", 2},
        {"preview '#ff8000' --template /nonexistent/tintwell.html", 2},
    };
    // Each bad input must exit with status 2: an unknown kind, a tag that is not a number, a
    // missing color, an unreadable color or a template path that cannot be read.
    for (const auto& c : cases) {
        EXPECT_EQ(runCli(c.arguments).status, c.status) << c.arguments;
    }
}

} // namespace
