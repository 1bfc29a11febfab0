// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordSheets.h"

#include "QtColors.h"
#include "library/RecordKeys.h"
#include "qt/support/QtText.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tw::qt {

// Runs a modal dialog for the palette or color sheet the controller has open, filled from the
// selected record's title, description and tags, plus the save-with-scheme flag for colors only.
// It returns at once when the given sheet is none or is not the open one; with no selected record
// it cancels the add instead. On OK the edited texts are written into the record before
// closeAddPalette or closeAddColor runs, so the controller sees them when closing. On Cancel, or
// when the dialog is closed, the matching cancel call runs and the record is not written. Window
// modality blocks only the given window, and exec runs a nested event loop until the dialog ends.
void runRecordSheet(app::AppDelegate& app, app::Sheet sheet, QWidget* window) {
    if (app.openSheet() != sheet || sheet == app::Sheet::none) {
        return;
    }
    const bool palette = sheet == app::Sheet::palette;
    const library::RecordRef record = palette ? app.selectedPalette() : app.selectedColorEntry();
    if (!record) {
        palette ? app.cancelAddPalette() : app.cancelAddColor();
        return;
    }
    QDialog dialog(window);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowTitle(
        palette ? (app.isEditAction() ? QObject::tr("Edit Palette") : QObject::tr("New Palette"))
                : (app.isEditAction() ? QObject::tr("Edit Color") : QObject::tr("New Color")));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* title = new QLineEdit(qs(record->textOf(library::keys::kTitle)), &dialog);
    auto* description =
        new QPlainTextEdit(qs(record->textOf(library::keys::kDescription)), &dialog);
    description->setTabChangesFocus(true);
    description->setMaximumHeight(90);
    auto* tags = new QLineEdit(qs(record->textOf(library::keys::kTags)), &dialog);
    form->addRow(QObject::tr("Title"), title);
    form->addRow(QObject::tr("Description"), description);
    form->addRow(QObject::tr("Tags"), tags);
    QCheckBox* scheme = nullptr;
    if (!palette) {
        scheme = new QCheckBox(QObject::tr("Save with its scheme"), &dialog);
        const auto* value = record->find(library::keys::kSaveAsScheme);
        scheme->setChecked(value && value->boolean().value_or(false));
        form->addRow(QString(), scheme);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    title->setFocus();
    dialog.resize(380, dialog.sizeHint().height());

    if (dialog.exec() == QDialog::Accepted) {
        record->set(library::keys::kTitle, ss(title->text()));
        record->set(library::keys::kDescription, ss(description->toPlainText()));
        record->set(library::keys::kTags, ss(tags->text()));
        if (scheme) {
            record->set(library::keys::kSaveAsScheme, library::Boolean{scheme->isChecked()});
        }
        palette ? app.closeAddPalette() : app.closeAddColor();
    } else {
        palette ? app.cancelAddPalette() : app.cancelAddColor();
    }
}

} // namespace tw::qt
