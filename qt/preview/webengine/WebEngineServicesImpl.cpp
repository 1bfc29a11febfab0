// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebEngineServicesImpl.h"

#include "qt/preview/PdfPageExporter.h"
#include "qt/preview/PreviewView.h"

namespace tw::qt {

QWidget* WebEngineServicesImpl::createPreviewWindow() {
    auto* view = new PreviewView();
    // The preview is given a page per color change: pages of the same template only change
    // the colors of the page shown.
    view->setUpdatesInPlace(true);
    return view;
}

void WebEngineServicesImpl::showPage(QWidget* previewWindow, const QString& html) {
    if (auto* view = qobject_cast<PreviewView*>(previewWindow)) {
        view->showPage(html);
    }
}

QWidget* WebEngineServicesImpl::softwareDrawingSurface(QWidget* previewWindow) {
    auto* view = qobject_cast<PreviewView*>(previewWindow);
    return view ? view->softwareDrawingSurface() : nullptr;
}

bool WebEngineServicesImpl::exportPdf(const QString& html, const QString& path,
                                      QString* errorMessage) {
    return PdfPageExporter::exportPage(html, path, errorMessage);
}

} // namespace tw::qt
