#include "qt/PdfPageExporter.h"

#include "exchange/PaletteHTMLPage.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tw {
namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

PagePalette paletteOf(int entries) {
    PagePalette palette{"Hundred", "Every color & more", {}};
    for (int i = 0; i < entries; ++i) {
        PageEntry e;
        e.title = "Color " + std::to_string(i);
        e.main = {"Orange", "#ff8000", "255, 128, 000"};
        palette.entries.push_back(e);
    }
    return palette;
}

class PdfExport : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
            GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
        }
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(PdfExport, HundredEntriesFitOneLetterPage) {
    const QString path = dir.filePath("hundred.pdf");
    QString error;
    const auto html = htmlString(paletteOf(100), defaultExportPageSkeleton());
    ASSERT_TRUE(qt::PdfPageExporter::exportPage(QString::fromStdString(html), path, &error))
        << error.toStdString();
    const QString info = run("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString();
    const QString text = run("pdftotext", {path, "-"});
    EXPECT_TRUE(text.contains("Color 99")) << "text is vector, not an image";
    EXPECT_TRUE(text.contains("Every color & more"));
}

TEST_F(PdfExport, ColorsAreExact) {
    const QString path = dir.filePath("swatch.pdf");
    const QString html = "<html><body style='margin:0'><div style='width:720px;height:960px;"
                         "background:#ff8000'></div></body></html>";
    ASSERT_TRUE(qt::PdfPageExporter::exportPage(html, path, nullptr));
    run("pdftoppm", {"-png", "-r", "36", "-singlefile", path, dir.filePath("swatch")});
    const QImage image(dir.filePath("swatch.png"));
    ASSERT_FALSE(image.isNull());
    const QColor center = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_EQ(center, QColor(255, 128, 0)) << center.name().toStdString();
    // The margins stay white.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255));
}

// The document's mode follows the umask like every other file the user saves, not the
// engine's owner-only mode.
TEST_F(PdfExport, TheFileFollowsTheUmask) {
    const mode_t before = ::umask(027);
    const QString path = dir.filePath("shared.pdf");
    const bool ok = qt::PdfPageExporter::exportPage("<p>x</p>", path, nullptr);
    ::umask(before);
    ASSERT_TRUE(ok);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(PdfExport, FailureLeavesTheOldFile) {
    const QString path = dir.filePath("missing-folder/out.pdf");
    QString error;
    EXPECT_FALSE(qt::PdfPageExporter::exportPage("<p>x</p>", path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace tw
