// SPDX-License-Identifier: GPL-3.0-or-later
// tintwell-cli import and export, run as a user runs them.

#include "support/CliFolderTest.h"
#include "support/CliRunner.h"

#include <algorithm>
#include <barrier>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tw::testing::runCli;

class ExchangeCli : public tw::testsupport::CliFolderTest {
protected:
    std::string xmlOf(const std::string& name, int colors) {
        std::string text = "<palette>";
        for (int i = 0; i < colors; ++i) {
            text += "<color><component>" + std::to_string((i % 100) / 100.0) +
                    "</component><component>0.5</component><component>0.25</component></color>";
        }
        return write(name, text + "</palette>");
    }

    std::string springXML() {
        return write("Spring.xml",
                     "<palette><color><component>1</component><component>0</component>"
                     "<component>0</component></color><color><component>0.2</component>"
                     "<component>0.6</component><component>0.3</component></color></palette>");
    }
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

TEST_F(ExchangeCli, BadFilesExitWithTwoAndOneLineDamageWithOneOnlyFromCheck) {
    const auto library = path("lib.tintwell");
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", library}).status, 0);
    const auto damaged = write("damaged.tintwell", "bplist00 this is not an archive");
    const auto missing = path("missing.tintwell");
    const auto badJSON = write("bad.json", "{\"root\": \"palettes\", \"value\": [");
    const auto wrongShape = write("shape.json", "{\"root\": \"palettes\", \"value\": {}}");
    const auto emptyTemplate = write("empty.html", "");
    const auto goodJSON = write("good.json", "{\"root\": \"palettes\", \"value\": []}");
    // Two links that lead to each other.
    fs::create_symlink("loop-back.tintwell", dir / "loop.tintwell");
    fs::create_symlink("loop.tintwell", dir / "loop-back.tintwell");
    // A pipe would be replaced by a file, not written to.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // A palette list holding a text: the application sets such a file aside, check calls it
    // damaged.
    const auto notPalettes = path("not-palettes.tintwell");
    ASSERT_EQ(
        runCli({"library", "build",
                write("texts.json", "{\"root\": \"palettes\", \"value\": [\"x\"]}"), notPalettes})
            .status,
        0);

    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"library", "show", damaged}, 2},
        {{"library", "show", missing}, 2},
        {{"library", "build", badJSON, path("out")}, 2},
        {{"library", "build", wrongShape, path("out")}, 2},
        {{"library", "build", path("missing.json"), path("out")}, 2},
        {{"library", "check", missing}, 2},
        {{"library", "check", damaged}, 1},
        {{"library", "check", notPalettes}, 1},
        {{"preview", "#ff8000", "--tag", "1", "--template", emptyTemplate}, 2},
        {{"preview", "#ff8000", "--template", path("missing.html")}, 2},
        {{"import", "xml", path("missing.xml"), "--into", library}, 2},
        // Paths no file can be written at.
        {{"import", "xml", springXML(), "--into", path("loop.tintwell")}, 2},
        {{"import", "xml", springXML(), "--into", dir.string()}, 2},
        {{"import", "xml", springXML(), "--into", path("no-folder/lib.tintwell")}, 2},
        {{"library", "build", goodJSON, path("loop.tintwell")}, 2},
        {{"export", "gpl", library, "--palette", "0", "-o", path("loop.tintwell")}, 2},
        {{"export", "css", library, "--palette", "0", "-o", path("fifo")}, 2},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        const std::string what = c.args[0] + " " + c.args[1] + " " + c.args[2];
        EXPECT_EQ(result.status, c.status) << what << ": " << result.err;
        if (c.status == 2) {
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << what;
            EXPECT_EQ(result.err.find("filesystem error"), std::string::npos) << result.err;
            EXPECT_TRUE(result.out.empty()) << what << ": " << result.out;
        } else {
            EXPECT_NE(result.out.find("damaged"), std::string::npos) << what << ": " << result.out;
        }
    }
    EXPECT_FALSE(fs::exists(path("out")));
    EXPECT_TRUE(fs::is_symlink(dir / "loop.tintwell"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop-back.tintwell"));
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
}

// A write that fails (here: past the largest file the run may write, as on a full disk) is an
// error, status 1, with the system's reason; the file stays as it was.
TEST_F(ExchangeCli, FailedWritesExitWithOneAndTheirCause) {
    const auto library = path("lib.tintwell");
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", library}).status, 0);
    const auto large = path("large.tintwell");
    ASSERT_EQ(runCli({"import", "xml", xmlOf("Many.xml", 2000), "--into", large}).status, 0);
    const auto json = runCli({"library", "show", large});
    ASSERT_EQ(json.status, 0);
    const auto before = read(library);
    const std::vector<std::vector<std::string>> cases = {
        {"import", "xml", path("Many.xml"), "--into", library},
        {"library", "build", write("large.json", json.out), library},
        {"export", "html", large, "--palette", "0", "-o", library},
        {"export", "gpl", large, "--palette", "0", "-o", library},
    };
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a signal
    struct rlimit small = saved;
    small.rlim_cur = 16 << 10; // the library as it is takes less
    std::vector<tw::testing::CliResult> results;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    for (const auto& args : cases) {
        results.push_back(runCli(args));
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& result = results[i];
        const std::string what = cases[i][0] + " " + cases[i][1];
        EXPECT_EQ(result.status, 1) << what << ": " << result.err;
        EXPECT_NE(result.err.find("File too large"), std::string::npos)
            << what << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_TRUE(read(library) == before) << "the library was changed";
}

// Saves keep the library's permissions and group; a new library follows the umask.
TEST_F(ExchangeCli, WritesKeepTheFilesModeAndGroup) {
    const auto library = path("private.tintwell");
    const mode_t umask = ::umask(027);
    const auto made = runCli({"import", "xml", springXML(), "--into", library});
    ::umask(umask);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(fs::status(library).permissions(), fs::perms(0640));

    ASSERT_EQ(::chmod(library.c_str(), 0600), 0);
    // The group can be changed where the run may: as the file's owner to a group of the user's,
    // as root to any.
    const gid_t group = ::geteuid() == 0 ? 4242 : ::getegid();
    ASSERT_EQ(::chown(library.c_str(), static_cast<uid_t>(-1), group), 0);
    const auto added = runCli({"import", "xml", springXML(), "--into", library});
    ASSERT_EQ(added.status, 0) << added.err;
    struct stat after {};
    ASSERT_EQ(::stat(library.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(runCli({"library", "check", library}).out, "library file: 2 palettes, 4 entries\n");
}

// Runs killed while they wrote leave ".NAME.tmp-N" files: the next run that writes the library
// removes those of its name that no run can still be writing (older than ten seconds).
TEST_F(ExchangeCli, LeftTemporaryFilesAreRemoved) {
    const auto library = path("lib.tintwell");
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", library}).status, 0);
    const auto old = fs::file_time_type::clock::now() - std::chrono::seconds(60);
    for (const char* name :
         {".lib.tintwell.tmp-1234", ".other.tintwell.tmp-99", ".lib.tintwell.tmp-x"}) {
        write(name, "left by a killed run");
        fs::last_write_time(path(name), old);
    }
    write(".lib.tintwell.tmp-777", "a run writing now");
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", library}).status, 0);
    EXPECT_FALSE(fs::exists(path(".lib.tintwell.tmp-1234")));
    EXPECT_TRUE(fs::exists(path(".lib.tintwell.tmp-777")));
    EXPECT_TRUE(fs::exists(path(".other.tintwell.tmp-99")));
    EXPECT_TRUE(fs::exists(path(".lib.tintwell.tmp-x")));

    fs::last_write_time(path(".lib.tintwell.tmp-777"), old);
    ASSERT_EQ(runCli({"library", "build",
                      write("j.json", "{\"root\": \"palettes\", \"value\": []}"), library})
                  .status,
              0);
    EXPECT_FALSE(fs::exists(path(".lib.tintwell.tmp-777")));
}

// Eight imports into one library at once: each waits for the one before it, none is lost. The
// library is large enough that each run's read-modify-write takes a while, so that without the
// lock they overlap. On a slow machine (a sanitizer build under load) the last ones may wait longer
// than the lock's few seconds: such a run must say so (status 2) and add nothing, and every run
// that says it imported must have its palette in the file.
TEST_F(ExchangeCli, ConcurrentImportsIntoOneLibraryKeepEveryPalette) {
    const auto library = path("same.tintwell");
    ASSERT_EQ(runCli({"import", "xml", xmlOf("Base.xml", 500), "--into", library}).status, 0);
    constexpr int kWriters = 8;
    const auto xml = xmlOf("Writer.xml", 10);
    std::barrier start(kWriters);
    std::vector<std::thread> writers;
    std::vector<int> statuses(kWriters, -1);
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back([&, i] {
            start.arrive_and_wait();
            statuses[static_cast<std::size_t>(i)] =
                runCli({"import", "xml", xml, "--into", library, "--title", std::to_string(i)})
                    .status;
        });
    }
    for (auto& w : writers) {
        w.join();
    }
    int imported = 0;
    for (int status : statuses) {
        EXPECT_TRUE(status == 0 || status == 2) << status;
        imported += status == 0 ? 1 : 0;
    }
    EXPECT_GE(imported, 2) << "most runs gave up waiting for the lock";
    const auto check = runCli({"library", "check", library});
    EXPECT_EQ(check.out, "library file: " + std::to_string(1 + imported) + " palettes, " +
                             std::to_string(500 + 10 * imported) + " entries\n")
        << check.err;
}

// A writer that cannot get the lock within a few seconds says so, exits 2 and writes nothing.
TEST_F(ExchangeCli, ImportRefusesWhileAnotherWriterHoldsTheLibrary) {
    const auto library = path("held.tintwell");
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", library}).status, 0);
    const auto before = read(library);
    const int fd = ::open(path(".held.tintwell.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const auto result = runCli({"import", "xml", springXML(), "--into", library});
    ::close(fd);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("another program"), std::string::npos) << result.err;
    EXPECT_EQ(read(library), before);
}

// A library reached through a symbolic link is changed in its target; the link stays a link.
TEST_F(ExchangeCli, ImportThroughASymbolicLinkWritesTheTarget) {
    fs::create_directories(dir / "real");
    const auto target = path("real/lib.tintwell");
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", target}).status, 0);
    fs::create_symlink("real/lib.tintwell", dir / "link.tintwell");
    ASSERT_EQ(runCli({"import", "xml", springXML(), "--into", path("link.tintwell")}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.tintwell"));
    EXPECT_EQ(runCli({"library", "check", target}).out, "library file: 2 palettes, 4 entries\n");
    // Nothing was left in the link's folder but the link.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Spring.xml", "link.tintwell", "real"}));
}

} // namespace
