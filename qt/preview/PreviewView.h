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

    // A load that has not finished after this long no longer holds back the next page.
    static constexpr qint64 kLoadWaitMilliseconds = 5000;

private:
    void startLoading(const QString& html);

    std::unique_ptr<QTemporaryFile> pageFile_;
    bool loading_ = false;
    QElapsedTimer loadStarted_;
    std::optional<QString> waiting_;
};

} // namespace tw::qt
