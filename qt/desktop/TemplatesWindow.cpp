// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplatesWindow.h"

#include "QtColors.h"
#include "preview/PreviewSettings.h"
#include "qt/preview/TemplateEditor.h"
#include "qt/support/QtText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tw::qt {

// Builds one tab per stored template, wires each editor to store its text, then fills every editor
// from the settings through reload().
TemplatesWindow::TemplatesWindow(app::AppDelegate& app, PreviewSettings& settings)
    : QWidget(nullptr, Qt::Window), app_(app), settings_(settings) {
    setWindowTitle(tr("Preview Templates"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    // editors_ has exactly std::size(kPreviewTemplates) slots, so index i picks both the editor
    // and its template entry.
    for (std::size_t i = 0; i < editors_.size(); ++i) {
        auto* editor = new TemplateEditor(settings_, tabs);
        editors_[i] = editor;
        tabs->addTab(editor, tr(kPreviewTemplates[i].name));
        // The document's own signal: the editor quiets its widget signals while it recolors.
        connect(editor->document(), &QTextDocument::contentsChanged, this, [this, i] {
            // reload() sets each editor's text from code, which also fires contentsChanged;
            // without this guard every reload would write the same text back and call
            // templateDidChange once per editor.
            if (!reloading_) {
                settings_.setObjectForKey(kPreviewTemplates[i].settingsKey,
                                          ss(editors_[i]->templateText()));
                app_.templateDidChange();
            }
        });
    }
    layout->addWidget(tabs, 1);
    auto* row = new QHBoxLayout;
    auto* restore = new QPushButton(tr("Restore Default Templates"), this);
    restore->setAutoDefault(false);
    row->addStretch(1);
    row->addWidget(restore);
    layout->addLayout(row);
    connect(restore, &QPushButton::clicked, this, [this] {
        // The editors are refilled only when the restore reports success; otherwise they keep what
        // they show.
        if (app_.restoreDefaultTemplates()) {
            reload();
        }
    });
    // Runs after all connections exist; reloading_ keeps this first fill from being written back
    // as an edit.
    reload();
}

void TemplatesWindow::reload() {
    reloading_ = true;
    for (std::size_t i = 0; i < editors_.size(); ++i) {
        editors_[i]->setTemplateText(
            qs(stringForKey(settings_, kPreviewTemplates[i].settingsKey).value_or("")));
    }
    reloading_ = false;
}

} // namespace tw::qt
