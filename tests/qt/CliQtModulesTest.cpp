// SPDX-License-Identifier: GPL-3.0-or-later
// The tintwell-cli commands that load a Qt module when they run: PDF printing (web engine).
// Image decoding is run end to end by the image command's tests.

#include "support/CliRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using tw::testing::runCli;

std::string read(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CliQtModules, ExportPdfPrintsThroughTheWebEngineModule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string xml = dir.filePath("Spring.xml").toStdString();
    std::ofstream(xml) << "<palette><color><component>1</component><component>0.5</component>"
                          "<component>0</component></color></palette>";
    const std::string library = dir.filePath("lib.tintwell").toStdString();
    ASSERT_EQ(runCli({"import", "xml", xml, "--into", library}).status, 0);

    // Quiet when it works: nothing of what the web engine says on the way.
    const QString pdf = dir.filePath("out.pdf");
    const auto printed =
        runCli({"export", "pdf", library, "--palette", "0", "-o", pdf.toStdString()});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.err, "");
    EXPECT_EQ(printed.out, "");
    EXPECT_EQ(read(pdf).substr(0, 5), "%PDF-");

    // A path no file can be written at is refused before the engine starts; nothing is written.
    const QString unwritable = dir.filePath("no-such-folder/out.pdf");
    const auto refused =
        runCli({"export", "pdf", library, "--palette", "0", "-o", unwritable.toStdString()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "tintwell-cli export: " + unwritable.toStdString() +
                               ": its folder does not exist; nothing was written\n");
    EXPECT_FALSE(QFile::exists(unwritable));
}

} // namespace
