// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWebEngineView>
#include <memory>

class QTemporaryFile;

namespace tw::qt {

// Shows a generated HTML page without a base address. Pages too large to hand to the web engine
// directly are written to a private temporary file and loaded from there.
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

private:
    std::unique_ptr<QTemporaryFile> pageFile_;
};

} // namespace tw::qt
