// SPDX-License-Identifier: GPL-3.0-or-later
// tintwell-cli with the palette formats of other programs: gpl/ase/aco in, gpl/css out.

#include "support/CliFolderTest.h"
#include "support/CliRunner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tw::testing::runCli;

using PaletteFormatsCli = tw::testsupport::CliFolderTest;

// The sample uses CRLF line ends, a header block with a hand-written '#' comment, both tab and
// space separators between the numbers and the name, and the same color twice; the import is
// expected to count all three lines, so repeated colors are kept.
const std::string kBrand = "GIMP Palette\r\nName: Brand\r\nColumns: 2\r\n# made by hand\r\n"
                           "255 128   0\tSignal Orange\r\n"
                           " 12  34  56 Night Sky\r\n"
                           "255 128   0\tSignal Orange\r\n";

TEST_F(PaletteFormatsCli, GimpPaletteRoundTripAndStyleSheet) {
    const auto library = path("lib.tintwell");
    // write() creates the named file in the test folder and returns its path. The library file
    // does not exist yet and is created by this import.
    const auto imported = runCli({"import", "gpl", write("brand.gpl", kBrand), "--into", library});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The palette takes its name from the "Name:" header, and each color line counts toward the
    // total.
    EXPECT_EQ(imported.out, "Imported the palette 'Brand' (3 colors) into " + library + "\n");

    ASSERT_EQ(
        runCli({"export", "gpl", library, "--palette", "Brand", "-o", path("out.gpl")}).status, 0);
    // Export does not reproduce the input byte for byte: lines end in LF, Columns becomes 0
    // instead of the imported 2, a bare '#' replaces the hand-written comment, each number is
    // right-aligned in three places, and a tab always precedes the name.
    EXPECT_EQ(read(path("out.gpl")), "GIMP Palette\nName: Brand\nColumns: 0\n#\n"
                                     "255 128   0\tSignal Orange\n"
                                     " 12  34  56\tNight Sky\n"
                                     "255 128   0\tSignal Orange\n");

    // The palette is chosen here by index 0 rather than by the name "Brand"; the output shows that
    // both pick the same palette.
    ASSERT_EQ(runCli({"export", "css", library, "--palette", "0", "-o", path("out.css")}).status,
              0);
    // Variable names are the color names in lower case with spaces turned into hyphens. The second
    // "Signal Orange" becomes "--signal-orange-2", so each name stays unique. Worked example: 12,
    // 34, 56 gives #0c2238.
    EXPECT_EQ(read(path("out.css")), "/* Brand */\n:root {\n"
                                     "  --signal-orange: #ff8000;\n"
                                     "  --night-sky: #0c2238;\n"
                                     "  --signal-orange-2: #ff8000;\n}\n");
}

TEST_F(PaletteFormatsCli, SwatchFilesWithGroupsAndTitles) {
    // Two groups of one RGB color each, laid out by hand.
    std::string ase = std::string("ASEF\0\1\0\0\0\0\0\4", 12);
    for (char group : {'A', 'B'}) {
        ase += std::string("\xC0\x01\0\0\0\x06\0\x02\0", 9) + group + std::string("\0\0", 2);
        ase += std::string("\0\x01\0\0\0\x18\0\x02\0R\0\0RGB \x3F\x80\0\0\0\0\0\0\0\0\0\0\0\0", 30);
    }
    const auto library = path("lib.tintwell");
    // With --title, each group of the swatch file becomes its own palette, named after the title
    // and the group and joined by an en dash.
    const auto result =
        runCli({"import", "ase", write("groups.ase", ase), "--into", library, "--title", "Kit"});
    ASSERT_EQ(result.status, 0) << result.err;
    // A count of one is written in the singular, as "(1 color)".
    EXPECT_NE(result.out.find("'Kit \u2013 A' (1 color)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("'Kit \u2013 B'"), std::string::npos);

    const std::string aco("\0\1\0\1\0\0\xFF\xFF\0\0\0\0\0\0", 14);
    // This is the third import into the same library. The export below selects palette "2", which
    // is expected to hold this file's color after the two group palettes.
    ASSERT_EQ(runCli({"import", "aco", write("red.aco", aco), "--into", library}).status, 0);
    const auto shown = runCli({"library", "show", library, "--json"});
    EXPECT_NE(shown.out.find("\"red\""), std::string::npos);
    ASSERT_EQ(runCli({"export", "gpl", library, "--palette", "2", "-o", path("red.gpl")}).status,
              0);
    // Only the color line's numbers are checked; the name that follows the tab is not.
    EXPECT_NE(read(path("red.gpl")).find("255   0   0\t"), std::string::npos);
}

TEST_F(PaletteFormatsCli, BadInputExitsTwoAndWritesNothing) {
    const auto library = path("lib.tintwell");
    ASSERT_EQ(runCli({"import", "gpl", write("ok.gpl", kBrand), "--into", library}).status, 0);
    // This snapshot of the library's bytes, taken after one good import, is compared after all the
    // failing commands have run.
    const std::string before = read(library);
    const std::string truncatedASE("ASEF\0\1\0\0\0\0\0\x09", 12);
    const std::string oversizedACO("\0\1\xFF\xFF\0\0", 6);
    // Each case pairs the arguments with a piece of the expected error text. The cases are a GIMP
    // value above 255, reported with its line number; short ASE and ACO inputs, whose messages
    // report the count they claim; GIMP text given to the ase importer; unknown format names on
    // both import and export; and a missing input file, named in the message.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"import", "gpl", write("bad.gpl", "GIMP Palette\n1 2 300 x\n"), "--into", library},
         "line 2: the value 300"},
        {{"import", "ase", write("bad.ase", truncatedASE), "--into", library}, "claims 9 blocks"},
        {{"import", "aco", write("bad.aco", oversizedACO), "--into", library},
         "claims 65535 colors"},
        {{"import", "ase", write("gimp.ase", kBrand), "--into", library},
         "not in the Adobe Swatch Exchange format"},
        {{"import", "pal", write("x.pal", "x"), "--into", library}, "unknown format 'pal'"},
        {{"import", "gpl", path("missing.gpl"), "--into", library}, "missing.gpl"},
        {{"export", "svg", library, "--palette", "0", "-o", path("x")}, "unknown format 'svg'"},
    };
    for (const auto& [args, message] : cases) {
        const auto result = runCli(args);
        // Every one of these failures must exit with status 2, not just a nonzero status.
        EXPECT_EQ(result.status, 2) << message;
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    }
    // An unchanged library shows that no failing import wrote part of its data before giving up.
    EXPECT_EQ(read(library), before);
    // The rejected svg export must not leave an empty or partial file at its -o path.
    EXPECT_FALSE(fs::exists(path("x")));
}

} // namespace
