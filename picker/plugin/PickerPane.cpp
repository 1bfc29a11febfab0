// SPDX-License-Identifier: GPL-3.0-or-later
#include "PickerPane.h"

#include "colormodel/ColorNotation.h"
#include "library/RecordKeys.h"
#include "qt/support/QtText.h"
#include "qt/support/RecordText.h"
#include "widgets/AdobeSendRow.h"
#include "widgets/QtColor.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw::pickerui {

namespace keys = library::keys;
using qt::qs;
using qt::qsShown;
using qt::shownTextOf;
using qt::ss;

namespace {

// Gives the color stored under the key. A missing key and a value that holds no color both give no
// color.
std::optional<ColorValue> colorOf(const library::Record& record, std::string_view key) {
    if (const auto* value = record.find(key)) {
        if (const auto* stored = value->color()) {
            return stored->color;
        }
    }
    return std::nullopt;
}

// Draws a rounded square with a faint outline. It is filled with the color, or left transparent
// when there is none, so an entry without a main color still gets an icon of the same size. The
// rect is inset by half a pixel so the one-pixel pen falls on whole pixels.
QIcon swatch(const std::optional<ColorValue>& color, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(color ? widgets::toQColor(*color) : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), 3, 3);
    return QIcon(pixmap);
}

// A scheme entry's icon: its main color above its five scheme colors.
QIcon schemeSwatch(const library::Record& entry, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    // The main color fills the top three fifths. For size 22, top is 13, which leaves a 9-pixel
    // strip for the scheme colors.
    const int top = size * 3 / 5;
    if (const auto main = colorOf(entry, keys::kMainColor)) {
        p.fillRect(0, 0, size, top, widgets::toQColor(*main));
    }
    for (int i = 0; i < 5; ++i) {
        if (const auto c = colorOf(entry, "color" + std::to_string(i + 1))) {
            // Each strip runs from i*size/5 to (i+1)*size/5, so integer rounding leaves no gap.
            // For size 22 the edges are 0, 4, 8, 13, 17 and 22, giving widths 4, 4, 5, 4 and 5. A
            // missing color leaves its strip transparent.
            p.fillRect(i * size / 5, top, (i + 1) * size / 5 - i * size / 5, size - top,
                       widgets::toQColor(*c));
        }
    }
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    return QIcon(pixmap);
}

// An entry counts as a scheme only when its save-as-scheme value holds a true boolean. A missing
// key or a value of another kind both mean a plain color.
bool isScheme(const library::Record& entry) {
    const auto* value = entry.find(keys::kSaveAsScheme);
    return value && value->boolean().value_or(false);
}

// The tooltip also serves as the accessible name, which gives the symbol-only and icon-only
// buttons a readable name.
QToolButton* textButton(const QString& text, const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(false);
    return button;
}

} // namespace

// The palette list sits above the color list, which takes the stretch, followed by the button row.
// Each list's signal forwards the user's choice to the picker. While the pane itself rebuilds or
// reselects a list, filling_ is set, so those programmatic changes are not sent back to the picker
// as choices.
PickerPane::PickerPane(picker::TintwellApplicationPicker& picker, QWidget* parent)
    : QWidget(parent), picker_(picker) {
    setObjectName(QStringLiteral("TintwellApplicationPicker"));
    paletteList_ = new QListWidget(this);
    paletteList_->setObjectName(QStringLiteral("paletteList"));
    paletteList_->setAccessibleName(tr("Palettes"));
    // The palette list is capped at 96 pixels, so extra height goes to the color list.
    paletteList_->setMaximumHeight(96);
    colorList_ = new QListWidget(this);
    colorList_->setObjectName(QStringLiteral("colorList"));
    colorList_->setAccessibleName(tr("Colors"));
    colorList_->setIconSize({22, 22});
    colorList_->setUniformItemSizes(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(paletteList_);
    layout->addWidget(colorList_, 1);
    layout->addWidget(buildButtonRow());
    // Sending needs a script runner; where none exists the rows are not shown.
    if (picker_.canSendToAdobe()) {
        layout->addWidget(buildAdobeRow(integration::AdobeTarget::photoshop));
        layout->addWidget(buildAdobeRow(integration::AdobeTarget::illustrator));
    }

    // A row of -1, reported when the list is cleared or loses its current row, becomes no palette
    // selection.
    connect(paletteList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) {
            picker_.selectPalette(row >= 0 ? std::optional<std::size_t>(row) : std::nullopt);
        }
    });
    // Only the first selected row counts. An empty selection clears the picker's color selection,
    // which also closes the scheme popover.
    connect(colorList_, &QListWidget::itemSelectionChanged, this, [this] {
        if (filling_) {
            return;
        }
        const auto selected = colorList_->selectedItems();
        picker_.selectColor(selected.isEmpty()
                                ? std::nullopt
                                : std::optional<std::size_t>(colorList_->row(selected.first())));
    });
}

PickerPane::~PickerPane() = default;

// Search and Copy share the spare width and also answer the platform's Find and Copy shortcuts.
// The search and info buttons are kept in members because their popovers are anchored to them.
QWidget* PickerPane::buildButtonRow() {
    auto* row = new QWidget(this);
    auto* reload = textButton(QStringLiteral("↻"), tr("Reload the library"), row);
    reload->setObjectName(QStringLiteral("reloadButton"));
    searchButton_ = textButton(tr("Search"), tr("Search every color of the library"), row);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchButton_->setShortcut(QKeySequence::Find);
    infoButton_ = textButton(QString(), tr("Color information"), row);
    infoButton_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    infoButton_->setObjectName(QStringLiteral("infoButton"));
    auto* copy = textButton(tr("Copy"), tr("Copy the color as code"), row);
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setShortcut(QKeySequence::Copy);
    auto* prefs = textButton(QStringLiteral("⚙"), tr("Settings"), row);
    prefs->setObjectName(QStringLiteral("settingsButton"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(reload);
    layout->addWidget(searchButton_, 1);
    layout->addWidget(copy, 1);
    layout->addWidget(infoButton_);
    layout->addWidget(prefs);
    connect(reload, &QToolButton::clicked, this, [this] { picker_.reloadData(); });
    connect(searchButton_, &QToolButton::clicked, this, [this] { picker_.searchColor(); });
    connect(infoButton_, &QToolButton::clicked, this, &PickerPane::showInfo);
    connect(copy, &QToolButton::clicked, this, [this] { picker_.copyAction(); });
    connect(prefs, &QToolButton::clicked, this, &PickerPane::showPrefs);
    return row;
}

// The shared row builder makes the buttons and the application menu. The picker supplies the
// remembered application and is told when another one is chosen. The send callback routes the
// button's tag to psAction or aiAction.
QWidget* PickerPane::buildAdobeRow(integration::AdobeTarget target) {
    const bool photoshop = target == integration::AdobeTarget::photoshop;
    widgets::AdobeSendRowSetup setup;
    setup.makeButton = [](const QString& title, const QString& toolTip, QWidget* row) {
        return textButton(title, toolTip, row);
    };
    setup.firstToolTip = photoshop ? tr("Send the color to Photoshop as the foreground color")
                                   : tr("Send the color to Illustrator as the fill color");
    setup.secondToolTip = photoshop ? tr("Send the color to Photoshop as the background color")
                                    : tr("Send the color to Illustrator as the stroke color");
    setup.chosenApplication = picker_.adobeApplication(target);
    setup.chooseApplication = [this, target](const std::string& name) {
        picker_.chooseAdobeApplication(target, name);
    };
    // Tag 1 picks the foreground (fill), tag 2 the background (stroke).
    setup.send = [this, photoshop](long long tag) {
        if (photoshop) {
            picker_.psAction(tag);
        } else {
            picker_.aiAction(tag);
        }
    };
    const widgets::AdobeSendRow built = widgets::buildAdobeSendRow(target, setup, this);
    // With a minimum contents length of 8 characters and this policy, the menu sizes to that
    // minimum rather than to its longest application name.
    built.menu->setMinimumContentsLength(8);
    built.menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return built.row;
}

// ---- Lists --------------------------------------------------------------------------------------

void PickerPane::libraryChanged() {
    // Both lists are rebuilt because entry texts may change even when the palette stays the same.
    fillPalettes();
    fillColors();
}

void PickerPane::fillPalettes() {
    // filling_ keeps clear() and setCurrentRow from reporting row changes to the picker, which
    // would change its selection during the rebuild.
    filling_ = true;
    paletteList_->clear();
    // There is one row per palette, in order, so a row number equals the palette's index. A value
    // that is not a record still gets an "Untitled" row to keep that match.
    for (const auto& value : picker_.palettes().items()) {
        const auto palette = value.record();
        QString title = palette ? shownTextOf(*palette, keys::kTitle) : QString();
        paletteList_->addItem(title.isEmpty() ? tr("Untitled") : title);
    }
    const auto selected = picker_.paletteSelection();
    paletteList_->setCurrentRow(selected ? static_cast<int>(*selected) : -1);
    filling_ = false;
}

void PickerPane::fillColors() {
    filling_ = true;
    colorList_->clear();
    // Records which palette these rows belong to, so selectionChanged can tell whether the list
    // needs a rebuild.
    shownPalette_ = picker_.paletteSelection();
    // With no palette selected, paletteColors gives nothing and the list stays empty.
    if (const auto colors = picker_.paletteColors()) {
        for (const auto& value : colors->items()) {
            const auto entry = value.record();
            // The item is created before the record check, so a value that is not a record still
            // takes a blank row and row numbers keep matching entry indexes.
            auto* item = new QListWidgetItem(colorList_);
            if (!entry) {
                continue;
            }
            item->setText(qsShown(picker_.entryText(entry.get())));
            item->setIcon(isScheme(*entry) ? schemeSwatch(*entry, 22)
                                           : swatch(colorOf(*entry, keys::kMainColor), 22));
            item->setToolTip(shownTextOf(*entry, "hex"));
        }
    }
    // filling_ is reset here because showColorSelection sets and clears it itself.
    filling_ = false;
    showColorSelection();
}

void PickerPane::showColorSelection() {
    filling_ = true;
    const auto selected = picker_.colorSelection();
    // A selection past the last row, for example index 5 with 3 rows, is shown as no selection
    // instead of being passed to setCurrentRow.
    if (selected && static_cast<int>(*selected) < colorList_->count()) {
        colorList_->setCurrentRow(static_cast<int>(*selected));
        colorList_->scrollToItem(colorList_->currentItem());
    } else {
        colorList_->clearSelection();
        // Both the selection and the current item are cleared, so no row stays highlighted or
        // focused.
        colorList_->setCurrentItem(nullptr);
    }
    filling_ = false;
}

// Brings both lists in line with the picker's selection, with filling_ set so the changes are not
// echoed back.
void PickerPane::selectionChanged() {
    const auto palette = picker_.paletteSelection();
    const int paletteRow = palette ? static_cast<int>(*palette) : -1;
    // The palette row is moved only when it differs from the selection.
    if (paletteList_->currentRow() != paletteRow) {
        filling_ = true;
        paletteList_->setCurrentRow(paletteRow);
        filling_ = false;
    }
    // The color list is made again only for another palette; this may run while the list
    // reports its own selection.
    if (shownPalette_ != palette) {
        fillColors();
    } else {
        showColorSelection();
    }
}

// ---- Popovers -----------------------------------------------------------------------------------

QFrame* PickerPane::newPopover() {
    // A Qt::Popup frame closes when the user clicks outside it. WA_DeleteOnClose then deletes it,
    // so each popover is built anew every time it is shown.
    auto* frame = new QFrame(this, Qt::Popup);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    return frame;
}

// Centers the popover horizontally on the anchor and places it 2 pixels below or above it, then
// clamps it into the screen's available area. Example: an anchor centered at x 100 with a
// 300-pixel popover gives x -50, which the clamp moves to the area's left edge. The max keeps the
// upper bound from falling below the lower one when the popover is larger than the area; it then
// sticks to the left or top edge.
void PickerPane::present(QFrame* popover, const QRect& anchor, bool below) {
    // adjustSize runs first so the width and height used below are the laid-out size.
    popover->adjustSize();
    QPoint at(anchor.center().x() - popover->width() / 2,
              below ? anchor.bottom() + 2 : anchor.top() - popover->height() - 2);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(),
                           std::max(area.left(), area.right() - popover->width())));
        at.setY(std::clamp(at.y(), area.top(),
                           std::max(area.top(), area.bottom() - popover->height())));
    }
    popover->move(at);
    popover->show();
}

void PickerPane::showSchemePopover() {
    const auto entry = picker_.selectedEntry();
    auto* item = colorList_->currentItem();
    // Nothing is shown without both a selected entry and a current row to anchor the popover to.
    if (!entry || !item) {
        return;
    }
    // Any open scheme popover is closed first so that only one exists.
    closeSchemePopover();
    schemePopover_ = newPopover();
    schemePopover_->setObjectName(QStringLiteral("schemePopover"));
    auto* layout = new QHBoxLayout(schemePopover_);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    // The main color (tag 0), then the five scheme colors (tags 1 to 5).
    for (int tag = 0; tag <= 5; ++tag) {
        const std::string key = tag == 0 ? keys::kMainColor : "color" + std::to_string(tag);
        const auto color = colorOf(*entry, key);
        auto* button = new QToolButton(schemePopover_);
        button->setObjectName(QStringLiteral("schemeColor%1").arg(tag));
        button->setIcon(swatch(color, 28));
        button->setIconSize({28, 28});
        button->setAutoRaise(true);
        // A button for a missing color stays in its slot but is disabled, so tags keep matching
        // their positions.
        button->setEnabled(color.has_value());
        const QString name = tag == 0 ? tr("Main color") : tr("Scheme color %1").arg(tag);
        button->setToolTip(color ? name + QStringLiteral(" ") +
                                       widgets::toQColor(*color).name(QColor::HexRgb)
                                 : name);
        button->setAccessibleName(name);
        layout->addWidget(button);
        // The tag goes to the picker: tags 1 to 5 choose color1 to color5, and tag 0 the main
        // color.
        connect(button, &QToolButton::clicked, this,
                [this, tag] { picker_.selectSchemeColor(tag); });
        // Extra space after the main color sets it apart from the five scheme colors.
        if (tag == 0) {
            layout->addSpacing(6);
        }
    }
    // Anchored below the selected row, which is scrolled into view first.
    colorList_->scrollToItem(item);
    const QRect row = colorList_->visualItemRect(item);
    // visualItemRect is in viewport coordinates, so the row is mapped to global coordinates from
    // the viewport, not from the list.
    present(schemePopover_, QRect(colorList_->viewport()->mapToGlobal(row.topLeft()), row.size()),
            true);
}

void PickerPane::closeSchemePopover() {
    if (schemePopover_) {
        schemePopover_->close();
    }
}

void PickerPane::showSearchPopover() {
    // Any earlier search popover is closed, and a fresh field and list are built.
    closeSearchPopover();
    searchPopover_ = newPopover();
    searchPopover_->setObjectName(QStringLiteral("searchPopover"));
    auto* layout = new QVBoxLayout(searchPopover_);
    searchField_ = new QLineEdit(searchPopover_);
    searchField_->setObjectName(QStringLiteral("searchField"));
    searchField_->setPlaceholderText(tr("Name, title, HEX, RGB or palette"));
    searchField_->setClearButtonEnabled(true);
    searchList_ = new QListWidget(searchPopover_);
    searchList_->setObjectName(QStringLiteral("searchResults"));
    searchList_->setIconSize({18, 18});
    searchList_->setUniformItemSizes(true);
    searchList_->setMinimumSize(260, 300);
    layout->addWidget(searchField_);
    layout->addWidget(searchList_);
    // The list is first filled with every result, since empty text matches all of them; after that
    // it is refilled on each edit.
    fillSearchResults(QString());
    connect(searchField_, &QLineEdit::textChanged, this, &PickerPane::fillSearchResults);
    // Each row stores its index in the picker's full result list under UserRole, because filtered
    // rows no longer line up with result positions. An index past the current results is ignored.
    auto go = [this](QListWidgetItem* item) {
        const auto index = item->data(Qt::UserRole).toULongLong();
        const auto& results = picker_.searchResults().items();
        if (index < results.size()) {
            const auto result = results[index].record();
            picker_.showSearchResult(result.get());
        }
    };
    // Both activation and a single click open the result.
    connect(searchList_, &QListWidget::itemActivated, this, go);
    connect(searchList_, &QListWidget::itemClicked, this, go);
    // Return opens the current row, or the first shown row when none is current. Nothing happens
    // when no result matches.
    connect(searchField_, &QLineEdit::returnPressed, this, [this, go] {
        if (searchList_->count() > 0) {
            go(searchList_->currentItem() ? searchList_->currentItem() : searchList_->item(0));
        }
    });
    // The popover is anchored above the search button.
    present(searchPopover_, QRect(searchButton_->mapToGlobal(QPoint(0, 0)), searchButton_->size()),
            false);
    // Focus goes to the field so typing filters at once.
    searchField_->setFocus();
}

void PickerPane::fillSearchResults(const QString& text) {
    // Does nothing before the search popover has built its list.
    if (!searchList_) {
        return;
    }
    searchList_->clear();
    const std::string words = ss(text);
    const auto& results = picker_.searchResults().items();
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto entry = results[i].record();
        // Entries that are not records, and entries that do not match, are skipped. Matching rows
        // keep their original index i. For example, when results 0 and 2 match, rows 0 and 1 store
        // 0 and 2.
        if (!entry || !picker::TintwellApplicationPicker::matchesSearch(*entry, words)) {
            continue;
        }
        QString label = qsShown(picker_.entryText(entry.get()));
        // misc1 holds the palette title that searchColor stamped on each result, and it is
        // appended after a dash.
        const QString palette = shownTextOf(*entry, keys::kMisc1);
        if (!palette.isEmpty()) {
            label += QStringLiteral("  —  ") + palette;
        }
        auto* item = new QListWidgetItem(label, searchList_);
        item->setIcon(swatch(colorOf(*entry, keys::kMainColor), 18));
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
    }
}

void PickerPane::closeSearchPopover() {
    if (searchPopover_) {
        searchPopover_->close();
    }
}

// Replaces any open information popover with a new grid of nine caption and value rows. It fills
// the values from the picker, then anchors the popover above the info button.
void PickerPane::showInfo() {
    if (infoPopover_) {
        infoPopover_->close();
    }
    infoPopover_ = newPopover();
    infoPopover_->setObjectName(QStringLiteral("infoPopover"));
    auto* grid = new QGridLayout(infoPopover_);
    grid->setHorizontalSpacing(12);
    // The captions follow the field order of PickerInformation, and informationChanged relies on
    // that order.
    const QStringList captions{tr("RGB"),        tr("RGB %"), tr("HEX"),
                               tr("HEX"),        tr("Hue"),   tr("Saturation"),
                               tr("Brightness"), tr("Alpha"), tr("CMYK")};
    // The old labels belonged to the popover just closed, so the list is refilled with the new
    // ones.
    infoValues_.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto* caption = new QLabel(captions[i], infoPopover_);
        caption->setForegroundRole(QPalette::PlaceholderText);
        auto* value = new QLabel(infoPopover_);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setObjectName(QStringLiteral("info%1").arg(i));
        grid->addWidget(caption, i, 0, Qt::AlignRight);
        grid->addWidget(value, i, 1);
        infoValues_.push_back(value);
    }
    informationChanged();
    present(infoPopover_, QRect(infoButton_->mapToGlobal(QPoint(0, 0)), infoButton_->size()),
            false);
}

void PickerPane::informationChanged() {
    // The update is skipped until showInfo has built the popover with exactly nine value labels.
    if (!infoPopover_ || infoValues_.size() != 9) {
        return;
    }
    const auto& info = picker_.information();
    const std::string* texts[] = {&info.rgb,        &info.rgbPercent, &info.hex,
                                  &info.hex2,       &info.hue,        &info.saturation,
                                  &info.brightness, &info.alpha,      &info.cmyk};
    for (std::size_t i = 0; i < 9; ++i) {
        infoValues_[i]->setText(qs(*texts[i]));
    }
}

// ---- Settings sheet -----------------------------------------------------------------------------

void PickerPane::showPrefs() {
    // The sheet is a window-modal dialog on the pane's window and is deleted when closed.
    auto* sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("pickerSettings"));
    sheet->setWindowTitle(tr("Tintwell Picker Settings"));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* display = new QComboBox(sheet);
    display->setObjectName(QStringLiteral("displayKind"));
    // Each choice carries the number stored under displayKind. A stored number that is not in the
    // table selects the first choice, Color name.
    for (const auto& choice : picker::kListTexts) {
        display->addItem(tr(choice.name), static_cast<int>(choice.text));
    }
    const int displayIndex = display->findData(static_cast<int>(picker_.displayKind()));
    display->setCurrentIndex(displayIndex >= 0 ? displayIndex : 0);
    // Each notation shown with an orange written in it.
    auto* notation = new QComboBox(sheet);
    notation->setObjectName(QStringLiteral("kindTag"));
    const ColorValue sample = ColorValue::colorWithCalibratedRed(1.0, 128.0 / 255.0, 0.0, 1.0);
    // Each item's data is the notation's stored number, so findData can match the picker's
    // kindTag. An unknown stored tag selects the hex notation.
    for (const ColorNotation each : colorNotationsByNumber()) {
        notation->addItem(qs(colorStringForNotation(sample, each)),
                          static_cast<qlonglong>(storedColorNotation(each)));
    }
    const int notationIndex = notation->findData(static_cast<qlonglong>(picker_.kindTag()));
    notation->setCurrentIndex(notationIndex >= 0 ? notationIndex
                                                 : notation->findData(static_cast<qlonglong>(
                                                       storedColorNotation(ColorNotation::hex))));
    auto* form = new QFormLayout;
    form->addRow(tr("Color list shows:"), display);
    form->addRow(tr("Copy as:"), notation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, sheet);
    auto* layout = new QVBoxLayout(sheet);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Both choices are written, and savePrefs is called, only when OK is pressed. Closing the
    // sheet any other way leaves the settings unchanged.
    connect(buttons, &QDialogButtonBox::accepted, sheet, [this, sheet, display, notation] {
        picker_.setDisplayKind(display->currentData().toInt());
        picker_.setKindTag(notation->currentData().toLongLong());
        picker_.savePrefs();
        sheet->accept();
    });
    // open() shows the sheet without blocking; the accepted handler does the rest.
    sheet->open();
}

} // namespace tw::pickerui
