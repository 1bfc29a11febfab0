// SPDX-License-Identifier: GPL-3.0-or-later
#include "Popovers.h"

#include "QtColors.h"
#include "library/RecordKeys.h"
#include "qt/support/QtText.h"
#include "qt/support/RecordText.h"
#include "qt/widgets/EntryIcons.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace tw::qt {

namespace {

// A frame that closes when the user clicks elsewhere, placed below the anchor.
QFrame* popoverFrame(QWidget* anchor) {
    // Qt::Popup closes the frame on a click outside it. WA_DeleteOnClose then deletes the frame
    // and its child fields, and every connection that uses the frame as its context ends with it.
    auto* frame = new QFrame(anchor->window(), Qt::Popup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// adjustSize runs first so the frame has its final size before it is placed. It is placed 2 pixels
// below the anchor's bottom-left corner in global coordinates, because the popup is a top-level
// window.
void present(QFrame* frame, QWidget* anchor) {
    frame->adjustSize();
    frame->move(anchor->mapToGlobal(QPoint(0, anchor->height() + 2)));
    frame->show();
}

QLineEdit* numberField(QWidget* parent, const std::string& text) {
    auto* field = new QLineEdit(qs(text), parent);
    field->setMaximumWidth(64);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// Return (or Enter) accepts what was typed: the value applies at every keystroke already, so
// accepting closes the popover.
void acceptOnReturn(QLineEdit* field, QFrame* frame) {
    // Because the frame is the receiver, this connection ends when the frame is deleted.
    QObject::connect(field, &QLineEdit::returnPressed, frame, &QWidget::close);
}

} // namespace

// The fields start from typeRGB's texts. Each edit sends all three texts to rgbFieldsDidChange,
// and only the fields whose returned text differs are rewritten, so the field being typed in keeps
// its cursor unless its own text changes.
void showRGBPopover(app::AppDelegate& app, QWidget* anchor) {
    const auto texts = app.typeRGB();
    auto* frame = popoverFrame(anchor);
    auto* form = new QFormLayout(frame);
    std::array<QLineEdit*, 3> fields{};
    const char* names[] = {"Red", "Green", "Blue"};
    for (std::size_t i = 0; i < 3; ++i) {
        fields[i] = numberField(frame, texts[i]);
        form->addRow(QObject::tr(names[i]), fields[i]);
    }
    for (auto* field : fields) {
        acceptOnReturn(field, frame);
        // The lambda copies the array of field pointers, which stay valid as long as the frame
        // lives because the frame is the connection context. app is captured by reference and must
        // outlive the popover.
        QObject::connect(field, &QLineEdit::textEdited, frame, [&app, fields] {
            app::RGBFieldTexts typed;
            for (std::size_t i = 0; i < 3; ++i) {
                typed[i] = ss(fields[i]->text());
            }
            const auto corrected = app.rgbFieldsDidChange(typed);
            for (std::size_t i = 0; i < 3; ++i) {
                if (corrected[i] != typed[i]) {
                    // setText does not emit textEdited, so writing the corrected text back does
                    // not call this handler again.
                    fields[i]->setText(qs(corrected[i]));
                }
            }
        });
    }
    present(frame, anchor);
    fields[0]->setFocus();
    fields[0]->selectAll();
}

// Unlike the RGB popover, nothing is written back here: the controller receives each edit, and the
// field keeps exactly what was typed.
void showHEXPopover(app::AppDelegate& app, QWidget* anchor) {
    const auto text = app.typeHEX();
    auto* frame = popoverFrame(anchor);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral("#"), frame));
    auto* field = new QLineEdit(qs(text), frame);
    field->setMaximumWidth(96);
    row->addWidget(field);
    acceptOnReturn(field, frame);
    QObject::connect(field, &QLineEdit::textEdited, frame,
                     [&app](const QString& typed) { app.hexFieldDidChange(ss(typed)); });
    present(frame, anchor);
    field->setFocus();
    field->selectAll();
}

void showCMYKPopover(app::AppDelegate& app, QWidget* anchor) {
    const auto texts = app.typeCMYK();
    auto* frame = popoverFrame(anchor);
    auto* form = new QFormLayout(frame);
    std::array<QLineEdit*, 4> fields{};
    const char* names[] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (std::size_t i = 0; i < 4; ++i) {
        fields[i] = numberField(frame, texts[i]);
        form->addRow(QObject::tr(names[i]), fields[i]);
    }
    for (auto* field : fields) {
        acceptOnReturn(field, frame);
        QObject::connect(field, &QLineEdit::textEdited, frame, [&app, fields] {
            app::CMYKFieldTexts typed;
            for (std::size_t i = 0; i < 4; ++i) {
                typed[i] = ss(fields[i]->text());
            }
            // The result of cmykFieldsDidChange is not read, so the CMYK fields keep what was
            // typed.
            app.cmykFieldsDidChange(typed);
        });
    }
    present(frame, anchor);
    fields[0]->setFocus();
    fields[0]->selectAll();
}

void showHistoryList(app::AppDelegate& app, QWidget* anchor) {
    auto* frame = popoverFrame(anchor);
    auto* layout = new QVBoxLayout(frame);
    auto* list = new QListWidget(frame);
    list->setMinimumSize(260, 320);
    const auto entries = app.historyEntries();
    for (const auto& entry : entries) {
        // Entries without a main color are listed without an icon.
        const auto color = mainColorOf(*entry);
        auto* item = new QListWidgetItem(shownTextOf(*entry, "hex") + QStringLiteral("   ") +
                                         shownTextOf(*entry, "colorAsText"));
        if (color) {
            item->setIcon(swatchIcon(color, 18));
        }
        list->addItem(item);
    }
    // With no history, a single disabled placeholder row stands in, so no row can be chosen.
    if (entries.empty()) {
        list->addItem(QObject::tr("No recent colors yet"));
        list->setEnabled(false);
    }
    layout->addWidget(list);
    // The list rows follow the order of entries, so the row number is passed directly as the
    // history index. The row is read before the frame closes; a negative row means nothing is
    // current, and nothing is selected in that case.
    auto choose = [&app, list, frame] {
        const int row = list->currentRow();
        frame->close();
        if (row >= 0) {
            app.selectHistoryItem(static_cast<std::size_t>(row));
        }
    };
    QObject::connect(list, &QListWidget::itemActivated, frame, choose);
    QObject::connect(list, &QListWidget::itemClicked, frame, choose);
    present(frame, anchor);
    list->setFocus();
}

void showSearchList(app::AppDelegate& app, QWidget* anchor) {
    auto* frame = popoverFrame(anchor);
    auto* layout = new QVBoxLayout(frame);
    auto* field = new QLineEdit(frame);
    field->setPlaceholderText(QObject::tr("Name, HEX, RGB or title"));
    field->setClearButtonEnabled(true);
    auto* list = new QListWidget(frame);
    list->setMinimumSize(280, 320);
    layout->addWidget(field);
    layout->addWidget(list);
    // Results are fetched once when the popover opens. Typing only filters that fixed set locally,
    // using a case-insensitive substring match over the title, name, hex, rgb, description and
    // tags.
    const auto results = app.searchResults();
    auto refill = [&app, list, results](const QString& text) {
        list->clear();
        if (!results) {
            return;
        }
        for (std::size_t i = 0; i < results->size(); ++i) {
            const auto entry = results->items()[i].record();
            // Entries without a record are skipped, but i still counts them, so each stored index
            // stays an index into results.
            if (!entry) {
                continue;
            }
            const QString title = shownTextOf(*entry, "title");
            const QString name = shownTextOf(*entry, "colorAsText");
            const QString hex = shownTextOf(*entry, "hex");
            const QString rgb = shownTextOf(*entry, "rgb");
            const QString haystack = title + ' ' + name + ' ' + hex + ' ' + rgb + ' ' +
                                     shownTextOf(*entry, "description") + ' ' +
                                     shownTextOf(*entry, "tags");
            if (!text.isEmpty() && !haystack.contains(text, Qt::CaseInsensitive)) {
                continue;
            }
            // Shown as "title — name   hex", or "name   hex" when the entry has no title.
            auto* item = new QListWidgetItem(
                (title.isEmpty() ? name : title + QStringLiteral(" — ") + name) +
                QStringLiteral("   ") + hex);
            if (const auto color = mainColorOf(*entry)) {
                item->setIcon(swatchIcon(color, 18));
            }
            // The results index is stored on the item because filtering makes list rows differ
            // from result positions.
            item->setData(Qt::UserRole, static_cast<qulonglong>(i));
            list->addItem(item);
        }
        (void)app;
    };
    // The first fill uses empty text, which matches every entry, so the whole result set is
    // listed.
    refill(QString());
    QObject::connect(field, &QLineEdit::textChanged, frame, refill);
    auto go = [&app, frame](QListWidgetItem* item) {
        // The index is read from the item before the frame closes, and only then passed to
        // showSearchResult.
        const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
        frame->close();
        app.showSearchResult(index);
    };
    QObject::connect(list, &QListWidget::itemActivated, frame, go);
    QObject::connect(list, &QListWidget::itemClicked, frame, go);
    present(frame, anchor);
    field->setFocus();
}

} // namespace tw::qt
