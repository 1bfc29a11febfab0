// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandaloneColorPanel.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::qt {

StandaloneColorPanel::StandaloneColorPanel(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Colors"));
    setObjectName(QStringLiteral("standaloneColorPanel"));
    // Parented to the dialog, which owns and deletes it.
    panel_ = new ColorPanel(this);
    // Inside this window, not a tool window of its own.
    panel_->setWindowFlags(Qt::Widget);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Making OK the default button is what lets Enter accept.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    // The panel reaches the window edges; only the button row gets side margins and a 12-pixel gap
    // below.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(panel_, 1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(buttons);
    layout->addLayout(row);
    // accept and reject end exec() with Accepted or Rejected, which main tests.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(300, 520);
}

} // namespace tw::qt
