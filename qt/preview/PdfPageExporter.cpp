// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfPageExporter.h"

#include "qt/support/QtText.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <langinfo.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tw::qt {

namespace {

// The margins around the page, in points.
constexpr double kMarginPt = 36;

// Pages above this size are loaded from a file: the engine refuses large data addresses.
constexpr qsizetype kLargestInlinePage = 1'000'000;

constexpr int kTimeoutMs = 60'000;

// Measures the laid-out page at the printable width, then scales it to fit the sheet and
// centers it across, the top at the top, all with CSS before printing.
const char* kFitScript = R"JS(
(function () {
  var html = document.documentElement;
  var body = document.body || html;
  var width = %1, height = %2;
  html.style.width = width + 'px';
  var contentHeight = Math.max(html.scrollHeight, body.scrollHeight, 1);
  var contentWidth = Math.max(html.scrollWidth, body.scrollWidth, 1);
  var zoom = Math.min(1, width / contentWidth, height / contentHeight);
  html.style.zoom = zoom;
  var left = (width - contentWidth * zoom) / 2 / zoom;
  html.style.marginLeft = Math.max(0, left) + 'px';
  html.style.marginTop = '0px';
  html.style.overflow = 'hidden';
  return zoom;
})();
)JS";

// Lets the engine load the page itself and nothing else: a page whose texts came from a file
// must not make the export reach the network or read local files.
class PageOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    // The page is loaded from this file.
    void allowOnly(const QUrl& page) { page_ = page; }
    // The page is handed over inline: the engine loads it as one data address.
    void allowInlinePage() { inlinePagePending_ = true; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const bool inlinePage =
            inlinePagePending_ &&
            info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
            info.requestUrl().scheme() == QLatin1String("data");
        if (inlinePage) {
            inlinePagePending_ = false;
            return;
        }
        if (page_.isEmpty() || info.requestUrl() != page_) {
            info.block(true);
        }
    }

private:
    QUrl page_;
    bool inlinePagePending_ = false;
};

} // namespace

QPageSize paperSizeOf(int widthMm, int heightMm) {
    if (widthMm == 216 && heightMm == 279) {
        return QPageSize(QPageSize::Letter);
    }
    if (widthMm <= 0 || heightMm <= 0 || (widthMm == 210 && heightMm == 297)) {
        return QPageSize(QPageSize::A4);
    }
    return QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter);
}

QPageSize userPaperSize() {
    // The paper category of the user's locale (the rest of the program's locale is untouched).
    static const bool paperLocaleRead = std::setlocale(LC_PAPER, "") != nullptr;
    (void)paperLocaleRead;
    const auto number = [](nl_item item) {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(item)));
    };
    return paperSizeOf(number(_NL_PAPER_WIDTH), number(_NL_PAPER_HEIGHT));
}

bool PdfPageExporter::printPage(const QString& html, QByteArray* pdf, QString* errorMessage,
                                const QPageSize& sheet) {
    // The printable area inside the margins, in CSS pixels (96 per inch).
    const QSizeF points = sheet.size(QPageSize::Point);
    const double printableWidthPx = (points.width() - 2 * kMarginPt) * 96 / 72;
    const double printableHeightPx = (points.height() - 2 * kMarginPt) * 96 / 72;
    const auto fail = [&](const QString& reason) {
        if (errorMessage) {
            *errorMessage = reason;
        }
        return false;
    };

    // What the engine's calls answer into outlives the page, which may answer as it goes.
    QEventLoop loop;
    QTimer timeout;
    bool printed = false;
    PageOnlyInterceptor interceptor; // outlives the profile that uses it
    QWebEngineProfile profile;       // off the record: nothing is kept on disk
    profile.setUrlRequestInterceptor(&interceptor);
    QWebEnginePage page(&profile);
    page.settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
    page.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);

    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(2); });

    // Load without a base address; a large page goes through a temporary file.
    QTemporaryDir scratch;
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.exit(0);
    });
    const QByteArray utf8 = html.toUtf8();
    if (utf8.size() > kLargestInlinePage) {
        if (!scratch.isValid()) {
            return fail(QStringLiteral("no temporary folder for the page"));
        }
        const QString pagePath = scratch.filePath(QStringLiteral("page.html"));
        QFile file(pagePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(utf8) != utf8.size()) {
            return fail(QStringLiteral("could not write the page to a temporary file"));
        }
        file.close();
        interceptor.allowOnly(QUrl::fromLocalFile(pagePath));
        page.load(QUrl::fromLocalFile(pagePath));
    } else {
        interceptor.allowInlinePage();
        page.setHtml(html);
    }
    timeout.start(kTimeoutMs);
    if (loop.exec() != 0 || !loaded) {
        return fail(QStringLiteral("the page could not be laid out"));
    }

    page.runJavaScript(QString::fromLatin1(kFitScript).arg(printableWidthPx).arg(printableHeightPx),
                       [&loop](const QVariant&) { loop.exit(0); });
    timeout.start(kTimeoutMs);
    if (loop.exec() != 0) {
        return fail(QStringLiteral("the page could not be fitted to the sheet"));
    }

    const QPageLayout layout(sheet, QPageLayout::Portrait,
                             QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt),
                             QPageLayout::Point);
    page.printToPdf(
        [&](const QByteArray& bytes) {
            printed = !bytes.isEmpty();
            if (pdf && printed) {
                *pdf = bytes;
            }
            loop.exit(0);
        },
        layout);
    timeout.start(kTimeoutMs);
    if (loop.exec() != 0 || !printed) {
        return fail(QStringLiteral("the engine could not print the page"));
    }
    return true;
}

bool PdfPageExporter::exportPage(const QString& html, const QString& path, QString* errorMessage,
                                 const QPageSize& sheet) {
    QByteArray pdf;
    if (!printPage(html, &pdf, errorMessage, sheet)) {
        return false;
    }
    const auto fail = [&](const QString& reason) {
        if (errorMessage) {
            *errorMessage = QStringLiteral("could not write %1: %2").arg(path, reason);
        }
        return false;
    };
    // Written to a temporary file beside the target, then moved into place.
    const QFileInfo target(path);
    const QString partial = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                            QStringLiteral(".partial");
    QFile::remove(partial);
    QFile file(partial);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() &&
                         file.flush() && ::fsync(file.handle()) == 0;
    if (!written) {
        const int code = errno;
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : qs(std::generic_category().message(code));
        file.close();
        QFile::remove(partial);
        return fail(reason);
    }
    file.close();
    // A document follows the umask, as every other export does.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(partial).constData(), 0666 & ~mask);
    std::error_code error;
    std::filesystem::rename(ss(partial), ss(path), error);
    if (error) {
        QFile::remove(partial);
        return fail(qs(error.message()));
    }
    return true;
}

} // namespace tw::qt
