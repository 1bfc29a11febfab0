// tintwell-cli import and export, run as a user runs them.

#include "support/CliRunner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tw::testing::runCli;

class ExchangeCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tintwell-exchange-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        const auto path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::string springXML() {
        return write("Spring.xml",
                     "<palette><color><component>1</component><component>0</component>"
                     "<component>0</component></color><color><component>0.2</component>"
                     "<component>0.6</component><component>0.3</component></color></palette>");
    }

    fs::path dir;
};

TEST_F(ExchangeCli, ImportThenExportEveryFormat) {
    const auto library = path("lib.tintwell");
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", library}).status, 0);
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", library, "--title", "A <b>"}).status,
              0);

    ASSERT_EQ(runCli({"export", "ase", library, "--palette", "0", "-o", path("s.ase")}).status, 0);
    const auto ase = read(path("s.ase"));
    EXPECT_EQ(ase.substr(0, 4), "ASEF");
    EXPECT_EQ(static_cast<unsigned char>(ase[11]), 3u); // group + two colors
    // "Spring" is the group name, taken from the file name.
    EXPECT_NE(ase.find(std::string("\0S\0p\0r\0i\0n\0g", 12)), std::string::npos);

    ASSERT_EQ(
        runCli({"export", "html", library, "--palette", "A <b>", "-o", path("p.html")}).status, 0);
    const auto html = read(path("p.html"));
    EXPECT_NE(html.find("<strong>A &lt;b&gt;</strong>"), std::string::npos);
    EXPECT_NE(html.find("ColorSchemer Studio Palette"), std::string::npos);
    EXPECT_NE(html.find("background-color:#ff0000;"), std::string::npos);
}

TEST_F(ExchangeCli, BadInputWritesNothing) {
    const auto library = path("lib.tintwell");
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", library}).status, 0);
    const auto before = read(library);
    const auto damaged = write("damaged.tintwell", "bplist00 this is not an archive");
    const auto notXML = write("notes.xml", "hello");
    const auto fewComponents = write("few.xml", "<p><color><component>1</component></color></p>");
    const auto noColors = write("empty.xml", "<p/>");

    const std::vector<std::vector<std::string>> cases = {
        {"export", "ase", library, "--palette", "7", "-o", path("out")},
        {"export", "ase", library, "--palette", "No Such Title", "-o", path("out")},
        {"export", "gif", library, "--palette", "0", "-o", path("out")},
        {"export", "html", damaged, "--palette", "0", "-o", path("out")},
        {"export", "html", path("missing.tintwell"), "--palette", "0", "-o", path("out")},
        {"export", "html", library, "-o", path("out")},
        {"import", "xml", notXML, "--into", library},
        {"import", "xml", fewComponents, "--into", library},
        {"import", "xml", noColors, "--into", library},
        {"import", "xml", springXML(), "--into", damaged},
    };
    for (const auto& args : cases) {
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 2) << args[1] << " " << args[2] << ": " << result.err;
        EXPECT_FALSE(result.err.empty());
    }
    EXPECT_FALSE(fs::exists(path("out")));
    EXPECT_EQ(read(library), before);
    EXPECT_EQ(read(damaged), "bplist00 this is not an archive");
}

} // namespace
