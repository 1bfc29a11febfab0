// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfPageExporter.h"

#include "qt/support/QtText.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <filesystem>
#include <sys/stat.h>

namespace tw::qt {

namespace {

// The printable area of a US Letter sheet inside 36-point margins, in CSS pixels (96 per inch).
constexpr double kPrintableWidthPx = (8.5 * 72 - 72) * 96 / 72;   // 720
constexpr double kPrintableHeightPx = (11.0 * 72 - 72) * 96 / 72; // 960

// Pages above this size are loaded from a file: the engine refuses large data addresses.
constexpr qsizetype kLargestInlinePage = 1'000'000;

constexpr int kTimeoutMs = 60'000;

// Measures the laid-out page at the printable width, then scales it to fit the sheet and
// centers it, all with CSS before printing.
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
  var top = (height - contentHeight * zoom) / 2 / zoom;
  html.style.marginLeft = Math.max(0, left) + 'px';
  html.style.marginTop = Math.max(0, top) + 'px';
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

bool PdfPageExporter::exportPage(const QString& html, const QString& path, QString* errorMessage) {
    const auto fail = [&](const QString& reason) {
        if (errorMessage) {
            *errorMessage = reason;
        }
        return false;
    };

    PageOnlyInterceptor interceptor; // outlives the profile that uses it
    QWebEngineProfile profile;       // off the record: nothing is kept on disk
    profile.setUrlRequestInterceptor(&interceptor);
    QWebEnginePage page(&profile);
    page.settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
    page.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);

    QEventLoop loop;
    QTimer timeout;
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

    page.runJavaScript(
        QString::fromLatin1(kFitScript).arg(kPrintableWidthPx).arg(kPrintableHeightPx),
        [&loop](const QVariant&) { loop.exit(0); });
    timeout.start(kTimeoutMs);
    if (loop.exec() != 0) {
        return fail(QStringLiteral("the page could not be fitted to the sheet"));
    }

    // Print into a temporary file beside the target, then move it into place.
    const QFileInfo target(path);
    const QString partial = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                            QStringLiteral(".partial");
    QFile::remove(partial);
    bool printed = false;
    QObject::connect(&page, &QWebEnginePage::pdfPrintingFinished, &loop,
                     [&](const QString&, bool ok) {
                         printed = ok;
                         loop.exit(0);
                     });
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                             QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    page.printToPdf(partial, layout);
    timeout.start(kTimeoutMs);
    if (loop.exec() != 0 || !printed || !QFileInfo(partial).isFile()) {
        QFile::remove(partial);
        return fail(QStringLiteral("the engine could not print the page"));
    }
    // The engine writes its file for the owner only; a document follows the umask, as every
    // other export does.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(partial).constData(), 0666 & ~mask);
    std::error_code error;
    std::filesystem::rename(ss(partial), ss(path), error);
    if (error) {
        QFile::remove(partial);
        return fail(QStringLiteral("could not write %1: %2").arg(path, qs(error.message())));
    }
    return true;
}

} // namespace tw::qt
