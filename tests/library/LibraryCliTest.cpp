// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LibraryJson.h"
#include "library/ArchiveFiles.h"
#include "library/KeyedArchive.h"
#include "support/LibraryFixtures.h"
#include "support/TempFolder.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tw;
using namespace tw::library;
namespace fs = std::filesystem;

namespace {

// Exit code, plus stdout and stderr merged into one text, from one shell run of tintwell-cli.
struct CliRun {
    int status;
    std::string out;
};

// Runs the CLI through the shell with stderr folded into the pipe by 2>&1 and reads until end of
// file. It reports the exit code, or -1 when the process did not exit normally, for example when a
// signal killed it.
CliRun runCli(const std::string& arguments) {
    const std::string command = std::string(TINTWELL_CLI_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Single quotes keep a temporary path that has spaces in it as one shell word.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A run of tintwell-cli whose standard output is read and counted as it comes, with the peak
// memory the run took.
struct CountedRun {
    int status = -1;
    std::size_t outputBytes = 0;
    long peakKilobytes = 0;
};

// Forks and execs the CLI directly, with no shell, so each argument reaches it unchanged. If the
// pipe cannot be made, the default run with status -1 is returned.
CountedRun runCliCounted(const std::vector<std::string>& arguments) {
    int out[2];
    if (::pipe(out) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        // Only standard output is counted, so stderr is thrown away; if execv fails, the child
        // exits with 127.
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDERR_FILENO);
        // argv starts with the program path as argv[0] and ends with the nullptr that execv needs.
        std::vector<char*> argv{const_cast<char*>(TINTWELL_CLI_PATH)};
        for (const auto& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(TINTWELL_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    CountedRun run;
    std::vector<char> buffer(1 << 16);
    // The parent has closed its write end, so read returns 0 once the child exits. Bytes are only
    // counted, never kept, so this process stays small whatever the child prints. A read that a
    // signal interrupts (EINTR) is retried.
    for (ssize_t n; (n = ::read(out[0], buffer.data(), buffer.size())) != 0;) {
        if (n > 0) {
            run.outputBytes += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    // wait4 both reaps the child and fills in its resource usage; ru_maxrss is the child's peak
    // resident size, which Linux reports in kilobytes.
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

} // namespace

// Dates count seconds from 2001-01-01T00:00:00Z, so -0.5 prints as half a second before that,
// 2000-12-31T23:59:59.5Z. The raw seconds are kept beside the text under "time".
TEST(LibraryJson, DatesAndColorsHaveTheirShapes) {
    Record root;
    auto entry = makeRecord();
    entry->set("date", Date{-0.5});
    entry->set("when", Date{787000000.25});
    StoredColor named{
        ColorValue::colorWithCalibratedRed(0.2, 0.4, 0.6, 1), nullptr,
        std::make_shared<const CatalogName>(CatalogName{"System", "controlAccentColor"})};
    entry->set("mainColor", named);
    root.set("history", std::make_shared<List>(std::vector<Value>{Value(entry)}));
    const auto json = cli::libraryFileToJson(root);
    EXPECT_EQ(json["root"], "history");
    const auto& e = json["value"][0];
    EXPECT_EQ(e["date"]["date"], "2000-12-31T23:59:59.5Z");
    EXPECT_EQ(e["date"]["time"], -0.5);
    EXPECT_EQ(e["when"]["date"], "2025-12-09T19:06:40.25Z");
    EXPECT_EQ(e["mainColor"]["space"], "calibratedRGB");
    EXPECT_EQ(e["mainColor"]["name"], "controlAccentColor");

    // Converting the JSON back must give a graph equal to the original, and the color's catalog
    // name must survive as well.
    const auto back = cli::libraryFileFromJson(json);
    EXPECT_TRUE(deepEqual(root, *back));
    EXPECT_EQ(
        back->listOf("history")->items()[0].record()->find("mainColor")->color()->catalogName->name,
        named.catalogName->name);
}

// A color the JSON cannot represent is written as a label naming its kind, while other colors in
// the same list keep their usual form.
TEST(LibraryJson, UnsupportedColorsSayWhatTheyAre) {
    const auto root =
        readArchiveFile(fs::path(TINTWELL_LIBRARY_FIXTURES) / "pattern-color.tintwell").value();
    const auto json = cli::libraryFileToJson(*root);
    const auto& entries = json["value"][0]["colors"];
    EXPECT_EQ(entries[0]["mainColor"]["unsupportedColor"], "pattern color");
    EXPECT_EQ(entries[2]["mainColor"]["space"], "calibratedRGB");
}

TEST(LibraryJson, RefusesJsonOfAnotherShape) {
    // Each text is wrong in one way: a palettes value that is an object, an unknown root, no root,
    // a palette field holding null, and a color with an unknown space. The streamed text names any
    // case that failed to throw.
    for (
        const char* text :
        {R"({"root": "palettes", "value": {}})", R"({"root": "other", "value": []})",
         R"({"value": []})", R"({"root": "palette", "value": {"a": null}})",
         R"({"root": "palettes", "value": [{"c": {"space": "nope", "model": 1, "components": [], "alpha": 1}}]})"}) {
        EXPECT_THROW(cli::libraryFileFromJson(nlohmann::json::parse(text)), cli::JsonShapeError)
            << text;
    }
}

TEST(LibraryCli, ShowThenBuildGivesAnEqualGraph) {
    testsupport::TempFolder temp;
    const fs::path json = temp.path() / "library.json";
    const fs::path rebuilt = temp.path() / "rebuilt.tintwell";
    const fs::path fixture = fs::path(TINTWELL_LIBRARY_FIXTURES) / "platform-library.tintwell";

    // This is a round trip through the real binary: show the fixture as JSON, build a new archive
    // from that JSON, then compare the two graphs.
    const CliRun shown = runCli("library show " + quoted(fixture) + " --json");
    ASSERT_EQ(shown.status, 0) << shown.out;
    // Written as it is made, laid out as nlohmann::json lays it out.
    EXPECT_EQ(nlohmann::json::parse(shown.out).dump(2) + "\n", shown.out);
    std::ofstream(json) << shown.out;
    const CliRun built = runCli("library build " + quoted(json) + " " + quoted(rebuilt));
    ASSERT_EQ(built.status, 0) << built.out;
    EXPECT_TRUE(deepEqual(*readArchiveFile(fixture).value(), *readArchiveFile(rebuilt).value()));

    const CliRun checked = runCli("library check " + quoted(rebuilt));
    EXPECT_EQ(checked.status, 0);
    // The rebuilt archive passes check and reports the fixture's counts.
    EXPECT_EQ(checked.out, "library file: 1 palette, 2 entries\n");
}

// A noun is singular only for exactly one; zero takes the plural, as in "0 entries".
TEST(LibraryCli, CheckCountsInTheRightNumber) {
    testsupport::TempFolder temp;
    const struct {
        std::size_t palettes, entries;
        const char* said;
    } cases[] = {
        {1, 1, "library file: 1 palette, 1 entry\n"},
        {2, 0, "library file: 2 palettes, 0 entries\n"},
        {0, 0, "library file: 0 palettes, 0 entries\n"},
        {1, 3, "library file: 1 palette, 3 entries\n"},
    };
    for (const auto& c : cases) {
        // Every case rewrites the same file, so each check sees only its own library.
        const fs::path file = temp.path() / "counted.tintwell";
        testsupport::writeArchive(file, "palettes",
                                  testsupport::sampleLibrary(c.palettes, c.entries));
        EXPECT_EQ(runCli("library check " + quoted(file)).out, c.said);
    }
}

TEST(LibraryCli, CheckReportsDamageWithExitOne) {
    testsupport::TempFolder temp;
    const fs::path good = temp.path() / "good.tintwell";
    // sampleLibrary(3, 4) gives 3 palettes of 4 entries each, so check reports 12 entries in all.
    // The damaged copy keeps only the first 100 bytes.
    testsupport::writeArchive(good, "palettes", testsupport::sampleLibrary(3, 4));
    auto bytes = testsupport::fileBytes(good);
    const fs::path truncated = temp.path() / "truncated.tintwell";
    testsupport::writeBytes(truncated,
                            std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 100));

    EXPECT_EQ(runCli("library check " + quoted(good)).out,
              "library file: 3 palettes, 12 entries\n");
    const CliRun damaged = runCli("library check " + quoted(truncated));
    // A damaged file gives exit code 1 and a message naming the file, while bad input gives 2.
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("truncated.tintwell"), std::string::npos) << damaged.out;
    // A file that is not there is not damaged: bad input, as for every command.
    EXPECT_EQ(runCli("library check " + quoted(temp.path() / "missing")).status, 2);
    EXPECT_EQ(runCli("library frobnicate").status, 2);
}

// A small library whose one long title is shared by many palettes prints that title for each of
// them, as it goes: the run never holds the whole output (about 500 MB here).
TEST(LibraryCli, ShowOfASharedLongTextIsWrittenAsItGoes) {
    testsupport::TempFolder temp;
    const fs::path bomb = temp.path() / "bomb.tintwell";
    constexpr std::size_t kPalettes = 2000;
    // kTitle is 256 << 10 = 262,144 bytes. Over 2000 palettes that makes 524,288,000 bytes of
    // titles in the output, yet the archive stays under 1 MiB because the title is stored once.
    constexpr std::size_t kTitle = 256 << 10;
    testsupport::writeArchive(bomb, "palettes",
                              testsupport::palettesSharingOneTitle(kPalettes, kTitle));
    ASSERT_LT(fs::file_size(bomb), std::uintmax_t{1} << 20);

    // runCliCounted is used instead of runCli so that this test process does not hold the half
    // gigabyte itself.
    const CountedRun run = runCliCounted({"library", "show", bomb.string(), "--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_GT(run.outputBytes, kPalettes * kTitle);
    // 200 * 1024 kilobytes is 200 MiB, far below the size of the output.
    EXPECT_LT(run.peakKilobytes, 200 * 1024) << "the output was held";
}

// Dates of the first centuries print with four-digit years.
TEST(LibraryJson, YearsHaveFourDigits) {
    // -63113904000 seconds is 730,485 days, the 2000 years from 0001-01-01 up to the 2001
    // reference date. 252423993599 is the last second of the year 9999.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {-63113904000.0, "0001-01-01T00:00:00Z"},
        {-60589296000.5, "0080-12-31T23:59:59.5Z"},
        {-31557081600.0, "1000-12-31T00:00:00Z"},
        {252423993599.0, "9999-12-31T23:59:59Z"},
    };
    for (const auto& c : cases) {
        // isoDateText gives no value outside the years 1 to 9999; "none" stands in for that here
        // so a miss shows up in the failure text.
        EXPECT_EQ(cli::isoDateText(c.seconds).value_or("none"), c.text) << c.seconds;
    }
    EXPECT_FALSE(cli::isoDateText(-63113904000.5)); // before the year 1
    EXPECT_FALSE(cli::isoDateText(252423993600.0)); // the year 10000
}
