// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/preview/PdfPageExporter.h"

#include "exchange/PaletteHTMLPage.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tw {
namespace {

// Exports HTML pages to PDF with qt::PdfPageExporter and inspects the results with poppler's
// command-line tools, which run() starts and whose standard output it returns. paletteOf builds a
// palette long enough to test fitting onto one sheet. LoopbackServer serves a loopback port from a
// background thread and counts connections, so a test can show the renderer fetched no outside
// resource. The PdfExport fixture skips when pdfinfo is missing and gives each test a temporary
// folder; the PaperSize test uses neither. The checks cover page count, sheet size, vector text,
// exact colors, placement, file mode, and failing without leaving a file.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // Waits at most 60 seconds. If the program is still running or never started, run returns
    // whatever output was read, possibly empty, and the caller's content checks then fail.
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every entry has the same orange main color (1, 128/255, 0 as calibrated RGB) and differs only by
// its title "Color i". Finding "Color 99" in a 100-entry export therefore shows the whole list
// reached the page.
PagePalette paletteOf(int entries) {
    PagePalette palette{"Hundred", "Every color & more", {}};
    for (int i = 0; i < entries; ++i) {
        PageEntry e;
        e.title = "Color " + std::to_string(i);
        e.main = {"Orange", "#ff8000", "255, 128, 000",
                  ColorValue::colorWithCalibratedRed(1.0, 128.0 / 255.0, 0.0, 1.0)};
        palette.entries.push_back(e);
    }
    return palette;
}

// A loopback HTTP server that answers every request with an empty style sheet and counts the
// connections it accepted.
class LoopbackServer {
public:
    LoopbackServer() {
        // If any setup step fails, port_ stays 0 and no thread starts; the test checks for this
        // with ASSERT_NE.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The zeroed address has port 0, so bind takes any free port and getsockname reads back
        // which one was chosen.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        // The thread starts only after every socket call succeeded, so serve always polls a
        // listening socket.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // serve sees stop_ within one 50 ms poll timeout, so join returns. The listener is closed
        // only after the thread is gone.
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (listener_ >= 0) {
            ::close(listener_);
        }
    }
    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    void serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 50 ms timeout makes the loop recheck stop_ regularly instead of blocking in
            // accept.
            if (::poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            // The count is taken before reading, so a connection that sends nothing still counts.
            ++connections_;
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            // Sending sizeof response - 1 bytes drops the terminating NUL. MSG_NOSIGNAL stops a
            // client that closed early from raising SIGPIPE.
            const char response[] = "HTTP/1.0 200 OK\r\nContent-Type: text/css\r\n\r\nbody{}";
            (void)::send(client, response, sizeof response - 1, MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    // The server thread writes this count and the test thread reads it, hence atomic.
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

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

TEST_F(PdfExport, HundredEntriesFitOnePageOfTheSheetGiven) {
    // The points strings are as pdfinfo prints them. Letter is 8.5 × 11 in × 72 = 612 × 792, and
    // A4 is 210 × 297 mm / 25.4 × 72 ≈ 595.276 × 841.89.
    const struct {
        const char* sheet;
        QPageSize size;
        const char* points;
    } cases[] = {
        {"US Letter", QPageSize(QPageSize::Letter), "612 x 792 pts"},
        {"A4", QPageSize(QPageSize::A4), "595.276 x 841.89 pts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const QString path = dir.filePath("hundred.pdf");
        QString error;
        const auto html = htmlString(paletteOf(100), defaultExportPageSkeleton());
        ASSERT_TRUE(
            qt::PdfPageExporter::exportPage(QString::fromStdString(html), path, &error, c.size))
            << error.toStdString();
        const QString info = run("pdfinfo", {path});
        // The trailing \n stops "Pages: 10" or similar from matching.
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(c.points)) << info.toStdString();
        const QString text = run("pdftotext", {path, "-"});
        // pdftotext finds these titles only if they were drawn as text rather than as a picture.
        EXPECT_TRUE(text.contains("Color 99")) << "text is vector, not an image";
        EXPECT_TRUE(text.contains("Every color & more"));
    }
}

// The arguments are width and height in millimetres. 216 × 279 maps to Letter and 210 × 297 to A4.
// The unknown 0 × 0 falls back to A4, and any other size becomes a sheet of exactly those
// dimensions.
TEST(PaperSize, TheLocalesPaperNamesItsSheet) {
    EXPECT_EQ(qt::paperSizeOf(216, 279).id(), QPageSize::Letter); // en_US, en_CA, es_MX
    EXPECT_EQ(qt::paperSizeOf(210, 297).id(), QPageSize::A4);     // de_DE, fr_FR, en_GB
    EXPECT_EQ(qt::paperSizeOf(0, 0).id(), QPageSize::A4);         // unknown
    EXPECT_EQ(qt::paperSizeOf(216, 356).size(QPageSize::Millimeter), QSizeF(216, 356));
}

TEST_F(PdfExport, AShortPageStartsAtTheTopOfTheSheet) {
    const QString path = dir.filePath("short.pdf");
    const QString html = "<html><body style='margin:0'><div style='height:100px;"
                         "background:#ff8000'></div></body></html>";
    ASSERT_TRUE(qt::PdfPageExporter::exportPage(html, path, nullptr, QPageSize(QPageSize::A4)));
    // At 72 dpi one pixel is one point. The 100 CSS px strip is 100 × 0.75 = 75 points tall and
    // begins after the 36-point margin, so row 66 lies inside it.
    run("pdftoppm", {"-png", "-r", "72", "-singlefile", path, dir.filePath("short")});
    const QImage image(dir.filePath("short.png"));
    ASSERT_FALSE(image.isNull());
    // 36 points of margin, then the 75-point strip; the middle of the sheet is empty.
    EXPECT_EQ(image.pixelColor(image.width() / 2, 36 + 30), QColor(255, 128, 0));
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(255, 255, 255));
}

TEST_F(PdfExport, ColorsAreExact) {
    const QString path = dir.filePath("swatch.pdf");
    const QString html = "<html><body style='margin:0'><div style='width:720px;height:960px;"
                         "background:#ff8000'></div></body></html>";
    ASSERT_TRUE(qt::PdfPageExporter::exportPage(html, path, nullptr));
    // The sheet is rendered at 36 dpi. Its centre falls inside the orange box, and pixel (2, 2)
    // falls in the margin.
    run("pdftoppm", {"-png", "-r", "36", "-singlefile", path, dir.filePath("swatch")});
    const QImage image(dir.filePath("swatch.png"));
    ASSERT_FALSE(image.isNull());
    const QColor center = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_EQ(center, QColor(255, 128, 0)) << center.name().toStdString();
    // The margins stay white.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255));
}

// A page that asks for outside resources every way it can; the renderer must fetch none of
// them. Served by a loopback server that counts the connections it is offered.
TEST_F(PdfExport, FetchesNothingButThePage) {
    LoopbackServer server;
    ASSERT_NE(server.port(), 0);
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
    const QString html =
        "<html><head><link rel='stylesheet' href='" + base + "sheet.css'><style>@import url('" +
        base + "import.css'); h1{background-image:url('" + base +
        "style.png')}</style></head><body><h1>Hostile</h1><img src='" + base +
        "image.png'><div style='width:10px;height:10px;background-image:url(" + base +
        "inline.png)'></div><iframe src='" + base + "frame.html'></iframe><img src='file:///" +
        "etc/hostname'><script>fetch('" + base + "fetch');</script></body></html>";
    // Small pages are handed over inline, large ones through a file: both ways are covered.
    const QString padding = "<!-- " + QString(1'200'000, QChar('x')) + " -->";
    // The padding is a comment, so it adds no visible text and the "Hostile" heading check holds
    // for both pages.
    for (const QString& page : {html, QString(html).replace("</body>", padding + "</body>")}) {
        const QString path = dir.filePath("hostile.pdf");
        QString error;
        ASSERT_TRUE(qt::PdfPageExporter::exportPage(page, path, &error)) << error.toStdString();
        // The count is cumulative, so the second, larger page must also add no connections.
        EXPECT_EQ(server.connections(), 0) << "page of " << page.size() << " characters";
        EXPECT_TRUE(run("pdftotext", {path, "-"}).contains("Hostile"));
    }
}

// The document's mode follows the umask like every other file the user saves, not the
// engine's owner-only mode.
TEST_F(PdfExport, TheFileFollowsTheUmask) {
    // A umask of 027 turns a file created with mode 0666 into 0640, which the check expects. The
    // old mask is restored before any assertion can return early.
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
    // The parent folder does not exist, so the write must fail, set an error message and leave no
    // file behind.
    const QString path = dir.filePath("missing-folder/out.pdf");
    QString error;
    EXPECT_FALSE(qt::PdfPageExporter::exportPage("<p>x</p>", path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace tw
