// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"
#include "preview/PreviewTemplates.h"

#include <QWidget>
#include <array>

namespace tw::qt {

class TemplateEditor;

// The template editor window: one syntax-colored editor per stored template, each edit stored
// at once, and the restore of the shipped templates.
class TemplatesWindow : public QWidget {
    Q_OBJECT
public:
    TemplatesWindow(app::AppDelegate& app, PreviewSettings& settings);

    // Shows the stored templates again (after a restore).
    void reload();

private:
    app::AppDelegate& app_;
    PreviewSettings& settings_;
    std::array<TemplateEditor*, std::size(kPreviewTemplates)> editors_{};
    bool reloading_ = false;
};

} // namespace tw::qt
