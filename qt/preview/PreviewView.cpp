// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewView.h"

#include <QDir>
#include <QTemporaryFile>

namespace tw::qt {

PreviewView::PreviewView(QWidget* parent) : QWebEngineView(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        loading_ = false;
        if (waiting_) {
            startLoading(*std::exchange(waiting_, std::nullopt));
        }
    });
}

PreviewView::~PreviewView() = default;

void PreviewView::showPage(const QString& html) {
    if (loading_ && loadStarted_.elapsed() < kLoadWaitMilliseconds) {
        waiting_ = html; // replaces any page that was waiting
        return;
    }
    waiting_.reset();
    startLoading(html);
}

void PreviewView::startLoading(const QString& html) {
    loading_ = true;
    loadStarted_.start();
    const QByteArray bytes = html.toUtf8();
    if (bytes.size() <= kDirectLoadLimit) {
        setHtml(html, QUrl());
        pageFile_.reset();
        return;
    }
    // The old file stays until the new one is written: the view may still be reading it.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                 QStringLiteral("/tintwell-preview-XXXXXX.html"));
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
        setHtml(tr("<p>The preview could not be shown.</p>"), QUrl());
        pageFile_.reset();
        return;
    }
    file->close();
    load(QUrl::fromLocalFile(file->fileName()));
    pageFile_ = std::move(file);
}

} // namespace tw::qt
