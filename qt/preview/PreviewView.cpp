// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewView.h"

#include "InPlacePageUpdate.h"

#include <QDir>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryFile>
#include <QWebEngineScript>

namespace tw::qt {

PreviewView::PreviewView(QWidget* parent) : QWebEngineView(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QWebEngineView::loadStarted, this, [this] { documentReady_ = false; });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        documentReady_ = ok && pageFile_ == nullptr;
        Q_EMIT pageShown(ok, false);
        finished();
    });
}

PreviewView::~PreviewView() {
    alive_.reset();
}

QWidget* PreviewView::softwareDrawingSurface() const {
    auto* surface = qobject_cast<QQuickWidget*>(focusProxy());
    if (surface == nullptr || surface->quickWindow() == nullptr) {
        return nullptr;
    }
    const QSGRendererInterface* renderer = surface->quickWindow()->rendererInterface();
    return renderer != nullptr && renderer->graphicsApi() == QSGRendererInterface::Software
               ? surface
               : nullptr;
}

void PreviewView::showPage(const QString& html) {
    if (busy_ && busySince_.elapsed() < kLoadWaitMilliseconds) {
        waiting_ = html; // replaces any page that was waiting
        return;
    }
    waiting_.reset();
    present(html);
}

void PreviewView::finished() {
    busy_ = false;
    if (waiting_) {
        present(*std::exchange(waiting_, std::nullopt));
    }
}

void PreviewView::present(const QString& html) {
    // A page above the direct limit is loaded from its file, where it has the file's address.
    if (updatesInPlace_ && documentReady_ && html.toUtf8().size() <= kDirectLoadLimit) {
        updateInPlace(html);
    } else {
        startLoading(html);
    }
}

void PreviewView::updateInPlace(const QString& html) {
    busy_ = true;
    busySince_.start();
    const quint64 number = ++updates_;
    page()->runJavaScript(
        inPlacePageUpdateScript(html), QWebEngineScript::ApplicationWorld,
        [this, alive = std::weak_ptr<int>(alive_), number, html](const QVariant& result) {
            if (alive.expired() || number != updates_ || !busy_) {
                return; // the view is gone, or a newer page took over
            }
            if (result.toBool()) {
                Q_EMIT pageShown(true, true);
                finished();
            } else {
                startLoading(html);
            }
        });
}

void PreviewView::startLoading(const QString& html) {
    busy_ = true;
    busySince_.start();
    ++updates_; // an update in place still under way no longer counts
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
