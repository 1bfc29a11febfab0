// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QWebEngineView>
#include <memory>
#include <optional>

class QTemporaryFile;

namespace tw::qt {

// Shows a generated HTML page without a base address. Pages too large to hand to the web engine
// directly are written to a private temporary file and loaded from there. Pages given while one
// is still loading wait for it, and only the newest of them is loaded then: a stream of pages
// (the preview during a color drag) shows page after page instead of breaking off each load
// for the next.
//
// With updates in place, a page that differs from the page shown only in texts and attribute
// values (the same template with other colors) changes the shown document instead of loading
// anew: the document is then the one a load of the page makes, without a navigation, and the
// view keeps its scroll position. Any other page is loaded.
class PreviewView : public QWebEngineView {
    Q_OBJECT

public:
    // Pages above this many bytes of UTF-8 go through a temporary file.
    static constexpr qsizetype kDirectLoadLimit = 1024 * 1024;

    explicit PreviewView(QWidget* parent = nullptr);
    ~PreviewView() override;

    void showPage(const QString& html);
    // Whether the page shown last came from a temporary file.
    bool loadedFromFile() const { return pageFile_ != nullptr; }

    void setUpdatesInPlace(bool inPlace) { updatesInPlace_ = inPlace; }
    bool updatesInPlace() const { return updatesInPlace_; }
    // The widget the pages are drawn into when the web engine draws without a graphics card:
    // then the widget paints the page as an image, and a graphics effect on it sees its pixels.
    // Null when the drawing goes through the graphics card, and before the first page.
    QWidget* softwareDrawingSurface() const;

    // A load or an update in place that is not over after this long no longer holds back the
    // next page.
    static constexpr qint64 kLoadWaitMilliseconds = 5000;

Q_SIGNALS:
    // The page given last was shown: loaded (ok tells whether the load succeeded) or put in
    // place.
    void pageShown(bool ok, bool inPlace);

private:
    void present(const QString& html);
    void startLoading(const QString& html);
    void updateInPlace(const QString& html);
    void finished();

    std::unique_ptr<QTemporaryFile> pageFile_;
    bool updatesInPlace_ = false;
    // A page is being loaded or put in place.
    bool busy_ = false;
    // The document shown is a page given here, loaded completely and without a file.
    bool documentReady_ = false;
    QElapsedTimer busySince_;
    std::optional<QString> waiting_;
    // Counts the updates in place; only the latest one's answer counts.
    quint64 updates_ = 0;
    // Gone when the view is: answers of the web engine that arrive later are dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace tw::qt
