// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/preview/WebEngineServices.h"

namespace tw::qt {

// The web engine services over PreviewView and PdfPageExporter.
class WebEngineServicesImpl final : public WebEngineServices {
public:
    QWidget* createPreviewWindow() override;
    void showPage(QWidget* previewWindow, const QString& html) override;
    QWidget* softwareDrawingSurface(QWidget* previewWindow) override;
    bool exportPdf(const QString& html, const QString& path, QString* errorMessage) override;
};

} // namespace tw::qt
