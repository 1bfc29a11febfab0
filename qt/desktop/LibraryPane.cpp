// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryPane.h"

#include "QtColors.h"
#include "app/AppSettingKeys.h"
#include "colormodel/ColorNotation.h"
#include "library/RecordKeys.h"
#include "library/RowMoves.h"
#include "platform/SettingsStore.h"
#include "qt/support/RecordText.h"
#include "qt/widgets/EntryIcons.h"
#include "qt/widgets/HeadingLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw::qt {

namespace {

// A button showing a sign; its accessible name says what it does.
QToolButton* toolButton(const QString& text, const QString& name, const QString& tip,
                        QWidget* parent) {
    // Parented to the pane, so the button is deleted with it; auto-raise keeps it flat until the
    // pointer is over it.
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setAccessibleName(name);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

// The colors list: rows move by dragging, and a dragged entry carries its color and its code
// string to other applications.
class EntryList : public QListWidget {
public:
    // The controller and the settings are held by reference, so both must outlive the list.
    EntryList(app::AppDelegate& app, platform::SettingsStore& settings, QWidget* parent)
        : QListWidget(parent), app_(app), settings_(settings) {}

protected:
    // Starts from the list's own drag data, which the internal move needs, and adds the first
    // dragged row's color on top of it, so one drag serves both a reorder inside the list and a
    // drop into another application.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        QMimeData* data = QListWidget::mimeData(items);
        const auto palette = app_.selectedPalette();
        const auto list = palette ? palette->listOf(library::keys::kColors) : nullptr;
        // With no palette, no colors list or nothing dragged, the plain list data goes out
        // unchanged.
        if (!data || !list || items.isEmpty()) {
            return data;
        }
        const int row = this->row(items.first());
        // The row is used as an index into the palette's colors list; a row at or past its size,
        // say row 5 of three items, gives no entry and adds nothing.
        const auto entry = row >= 0 && static_cast<std::size_t>(row) < list->size()
                               ? list->items()[static_cast<std::size_t>(row)].record()
                               : nullptr;
        const auto* value = entry ? entry->find(library::keys::kMainColor) : nullptr;
        // Only an entry whose main-color value holds a color adds anything; any other entry leaves
        // the internal-move data as it is.
        if (value && value->color()) {
            const ColorValue& color = value->color()->color;
            data->setColorData(toQColor(color));
            // The notation is read from the settings at each drag, so a change of the code choice
            // applies to the next drag at once.
            data->setText(qs(colorStringForNotation(
                color, colorNotationOfKindTag(settings_.integerValue(app::settings::kKindTag)))));
        }
        return data;
    }

private:
    app::AppDelegate& app_;
    platform::SettingsStore& settings_;
};

// The lists are single-selection, so at most one row is selected; an empty selection gives
// nullopt, which reaches the controller as no selection.
std::optional<std::size_t> selectedRow(const QListWidget* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty()
               ? std::nullopt
               : std::optional<std::size_t>(static_cast<std::size_t>(rows.first().row()));
}

void makeReorderable(QListWidget* list) {
    // InternalMove reorders rows only within the same list; each move is reported through the
    // model's rowsMoved, which the constructor hands to moveRows.
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setDragEnabled(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are cut with "…" at the pane's width (the whole text is the row's tool tip) rather
    // than scrolled sideways.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    // All rows share one height, so the view need not measure each row.
    list->setUniformItemSizes(true);
}

// Delete (and Backspace) in the list runs the delete command, which asks first.
class DeleteKey : public QObject {
public:
    // The filter is a child of the list and is deleted with it.
    DeleteKey(QListWidget* list, std::function<void()> remove)
        : QObject(list), remove_(std::move(remove)) {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only the bare key: Shift+Delete and the like reach the list as usual.
            if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
                key->modifiers() == Qt::NoModifier) {
                remove_();
                // Returning true keeps the key from the list, so it is not handled twice.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> remove_;
};

} // namespace

LibraryPane::LibraryPane(app::AppDelegate& app, platform::SettingsStore& settings, QWidget* parent)
    : QWidget(parent), app_(app) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 10, 10, 12);
    layout->setSpacing(6);

    auto* paletteBar = new QHBoxLayout;
    paletteBar->addWidget(headingLabel(tr("Palettes"), this), 1);
    auto* addPalette =
        toolButton(QStringLiteral("+"), tr("New palette"), tr("New palette (Ctrl+N)"), this);
    auto* editPalette =
        toolButton(QStringLiteral("\u270E"), tr("Edit palette"), tr("Edit the palette"), this);
    auto* deletePalette =
        toolButton(QStringLiteral("\u2212"), tr("Delete palette"), tr("Delete the palette"), this);
    paletteBar->addWidget(addPalette);
    paletteBar->addWidget(editPalette);
    paletteBar->addWidget(deletePalette);
    layout->addLayout(paletteBar);
    palettes_ = new QListWidget(this);
    palettes_->setAccessibleName(tr("Palettes"));
    // Of the spare height the palettes get two parts and the colors three.
    layout->addWidget(palettes_, 2);

    auto* colorBar = new QHBoxLayout;
    colorBar->addWidget(headingLabel(tr("Colors"), this), 1);
    auto* addColor = toolButton(QStringLiteral("+"), tr("Add current color"),
                                tr("Add the current color (Ctrl+Shift+N)"), this);
    auto* editColor =
        toolButton(QStringLiteral("\u270E"), tr("Edit color"), tr("Edit the color"), this);
    auto* deleteColor =
        toolButton(QStringLiteral("\u2212"), tr("Delete color"), tr("Delete the color"), this);
    colorBar->addWidget(addColor);
    colorBar->addWidget(editColor);
    colorBar->addWidget(deleteColor);
    layout->addLayout(colorBar);
    colors_ = new EntryList(app_, settings, this);
    colors_->setAccessibleName(tr("Colors of the palette"));
    colors_->setIconSize(QSize(22, 22));
    layout->addWidget(colors_, 3);

    makeReorderable(palettes_);
    makeReorderable(colors_);
    // Delete and Backspace go to the same controller commands as the minus buttons and the context
    // menus.
    new DeleteKey(palettes_, [this] { app_.deletePalette(); });
    new DeleteKey(colors_, [this] { app_.deleteColor(); });
    // Adding a color needs a palette to add it to, so that button follows the palette selection,
    // not the color selection.
    paletteButtons_ = {editPalette, deletePalette, addColor};
    colorButtons_ = {editColor, deleteColor};
    // Both lists report drags the same way; the flag tells moveRows which records to reorder.
    connect(palettes_->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int target) {
                moveRows(true, first, last, target);
            });
    connect(colors_->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int target) {
                moveRows(false, first, last, target);
            });
    connect(addPalette, &QToolButton::clicked, this, [this] { app_.addPalette(); });
    connect(editPalette, &QToolButton::clicked, this, [this] { app_.editPalette(); });
    connect(deletePalette, &QToolButton::clicked, this, [this] { app_.deletePalette(); });
    connect(addColor, &QToolButton::clicked, this, [this] { app_.addColor(); });
    connect(editColor, &QToolButton::clicked, this, [this] { app_.editColor(); });
    connect(deleteColor, &QToolButton::clicked, this, [this] { app_.deleteColor(); });
    // The selection, not the current row: focus entering a list makes its first row current
    // without choosing it, and must change nothing.
    connect(palettes_, &QListWidget::itemSelectionChanged, this, [this] {
        // clear() and setCurrentRow in the reloads also change the selection; the flag keeps those
        // changes from going back to the controller as if the user had chosen a row.
        if (!reloading_) {
            app_.selectPalette(selectedRow(palettes_));
        }
    });
    connect(colors_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!reloading_) {
            app_.selectColorEntry(selectedRow(colors_));
        }
    });
    connect(palettes_, &QListWidget::itemDoubleClicked, this, [this] { app_.editPalette(); });
    connect(colors_, &QListWidget::itemDoubleClicked, this, [this] { app_.editColor(); });
    buildContextMenus();

    // Each connection is stored in connections_, a member of the pane, so it is held for as long
    // as the pane exists.
    const auto follow = [this](app::Signal& signal, std::function<void()> handler) {
        connections_.push_back(signal.connectScoped(std::move(handler)));
    };
    follow(app_.palettesChanged, [this] { reloadPalettes(); });
    // A new selection moves the current row only: rebuilding the list under the mouse would
    // end the press that starts a drag, so an unselected palette could not be dragged.
    follow(app_.paletteSelection.changed(), [this] {
        // The flag is up while the current row follows the controller, so the selection change
        // this causes is not sent back. The colors list is rebuilt afterwards because it shows the
        // newly selected palette.
        reloading_ = true;
        const auto selection = app_.paletteSelection();
        palettes_->setCurrentRow(selection ? static_cast<int>(*selection) : -1);
        reloading_ = false;
        reloadColors();
    });
    follow(app_.colorSelection.changed(), [this] {
        // Same guard as for palettes; only the buttons depend on the chosen entry, so nothing is
        // rebuilt.
        reloading_ = true;
        const auto selection = app_.colorSelection();
        colors_->setCurrentRow(selection ? static_cast<int>(*selection) : -1);
        reloading_ = false;
        refreshButtons();
    });
    // Fills both lists once at start, since the signals fire only on later changes.
    reloadPalettes();
}

void LibraryPane::buildContextMenus() {
    // Both menus are children of the pane and live as long as it does; their actions call the same
    // controller commands as the buttons.
    auto* paletteMenu = new QMenu(this);
    paletteMenu->setObjectName(QStringLiteral("paletteMenu"));
    paletteMenu->addAction(tr("Rename..."), this, [this] { app_.editPalette(); });
    paletteMenu->addAction(tr("Duplicate"), this, [this] { app_.duplicatePalette(); });
    paletteMenu->addAction(tr("Export..."), this, [this] { app_.exportPaletteAs(); });
    paletteMenu->addSeparator();
    paletteMenu->addAction(tr("Delete..."), this, [this] { app_.deletePalette(); });
    auto* colorMenu = new QMenu(this);
    colorMenu->setObjectName(QStringLiteral("colorMenu"));
    colorMenu->addAction(tr("Rename..."), this, [this] { app_.editColor(); });
    colorMenu->addAction(tr("Duplicate"), this, [this] { app_.duplicateColor(); });
    colorMenu->addAction(tr("Copy Code String"), this, [this] { app_.copyColorEntryString(); });
    colorMenu->addSeparator();
    colorMenu->addAction(tr("Delete..."), this, [this] { app_.deleteColor(); });
    // The row under the pointer is chosen first; the menu acts on it.
    const auto offer = [](QListWidget* list, QMenu* menu) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, menu, [list, menu](QPoint at) {
            QListWidgetItem* item = list->itemAt(at);
            // A right click below the last row opens no menu.
            if (!item) {
                return;
            }
            // In a single-selection list this selects the row, and the selection handler tells the
            // controller before any menu command runs.
            list->setCurrentItem(item);
            // The request's position is in viewport coordinates, so it is mapped from the
            // viewport, not from the list.
            menu->popup(list->viewport()->mapToGlobal(at));
        });
    };
    offer(palettes_, paletteMenu);
    offer(colors_, colorMenu);
}

void LibraryPane::moveRows(bool palettes, int first, int last, int target) {
    // Moves the reloads cause are not applied to the records a second time.
    if (reloading_) {
        return;
    }
    const library::ListRef list =
        palettes ? app_.palettes()
                 : (app_.selectedPalette() ? app_.selectedPalette()->listOf(library::keys::kColors)
                                           : nullptr);
    // Without a target list (no palette selected for a colors drag) or with a negative first row
    // there is nothing to reorder.
    if (!list || first < 0) {
        return;
    }
    // The moved rows as a set of indices, e.g. first 2 and last 3 give {2, 3}.
    IndexSet moved;
    for (int row = first; row <= last; ++row) {
        moved.addIndex(static_cast<std::size_t>(row));
    }
    // Qt's target is the row the block is placed before, counted in the old order: dragging row 0
    // below row 2 gives 3. It is clamped at 0, and library::moveRows returns where the moved rows
    // ended up.
    const IndexSet placed =
        library::moveRows(list->items(), moved, static_cast<std::size_t>(std::max(target, 0)));
    const auto selection = placed.firstIndex();
    if (palettes) {
        app_.selectPalette(selection);
    } else {
        app_.selectColorEntry(selection);
    }
    // Saved first, then announced: palettesChanged rebuilds both lists from the records, replacing
    // the order the widget made by itself with the stored one.
    app_.store().saveData();
    app_.palettesChanged.emit();
}

void LibraryPane::reloadPalettes() {
    // The flag is up from clear() to setCurrentRow, so the selection changes of the rebuild reach
    // no handler.
    reloading_ = true;
    palettes_->clear();
    if (const auto list = app_.palettes()) {
        for (const auto& value : list->items()) {
            const auto palette = value.record();
            QString title = palette ? shownTextOf(*palette, library::keys::kTitle) : QString();
            // A value that is not a record, or a record without a title, still gets a row, so row
            // numbers stay equal to indices in the palettes list.
            if (title.isEmpty()) {
                title = tr("Untitled Palette");
            }
            auto* item = new QListWidgetItem(title);
            // Rows are elided at the pane's width, so the tool tip holds the whole title.
            item->setToolTip(title);
            palettes_->addItem(item);
        }
    }
    const auto selection = app_.paletteSelection();
    // The controller's selection decides the current row; -1 leaves none.
    palettes_->setCurrentRow(selection ? static_cast<int>(*selection) : -1);
    reloading_ = false;
    // The colors always follow the palettes, since the selected palette may be another one or
    // gone.
    reloadColors();
}

void LibraryPane::reloadColors() {
    reloading_ = true;
    colors_->clear();
    if (const auto palette = app_.selectedPalette()) {
        if (const auto list = palette->listOf(library::keys::kColors)) {
            for (const auto& value : list->items()) {
                const auto entry = value.record();
                // Values that are not records get no row.
                if (!entry) {
                    continue;
                }
                QString text = shownTextOf(*entry, library::keys::kTitle);
                const QString name = shownTextOf(*entry, "colorAsText");
                // The title and the color's name are joined by a dash, e.g. "Sky" and "Blue" give
                // "Sky — Blue"; an entry with no title shows only "Blue".
                text = text.isEmpty() ? name : text + QStringLiteral(" \u2014 ") + name;
                auto* item = new QListWidgetItem(swatchIcon(mainColorOf(*entry), 22), text);
                // The tool tip repeats the row's text and adds the hex and rgb texts on a second
                // line.
                item->setToolTip(text + QStringLiteral("\n") + shownTextOf(*entry, "hex") +
                                 QStringLiteral("  ") + shownTextOf(*entry, "rgb"));
                colors_->addItem(item);
            }
        }
    }
    const auto selection = app_.colorSelection();
    colors_->setCurrentRow(selection ? static_cast<int>(*selection) : -1);
    reloading_ = false;
    // The buttons follow each rebuild, because the palette or entry they act on may have changed.
    refreshButtons();
}

void LibraryPane::refreshButtons() {
    // The state comes from the controller's selection, not from the widgets, so it holds while the
    // lists are being rebuilt.
    const bool palette = app_.selectedPalette() != nullptr;
    const bool entry = app_.selectedColorEntry() != nullptr;
    for (QToolButton* button : paletteButtons_) {
        button->setEnabled(palette);
    }
    for (QToolButton* button : colorButtons_) {
        button->setEnabled(entry);
    }
}

} // namespace tw::qt
