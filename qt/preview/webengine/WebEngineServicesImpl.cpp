// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebEngineServicesImpl.h"

#include "qt/preview/PdfPageExporter.h"
#include "qt/preview/PreviewView.h"

namespace tw::qt {

QWidget* WebEngineServicesImpl::createPreviewWindow() {
    return new PreviewView();
}

void WebEngineServicesImpl::showPage(QWidget* previewWindow, const QString& html) {
    if (auto* view = qobject_cast<PreviewView*>(previewWindow)) {
        view->showPage(html);
    }
}

bool WebEngineServicesImpl::exportPdf(const QString& html, const QString& path,
                                      QString* errorMessage) {
    return PdfPageExporter::exportPage(html, path, errorMessage);
}

} // namespace tw::qt
