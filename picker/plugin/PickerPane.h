// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picker/core/TintwellApplicationPicker.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace tw::pickerui {

// The library pane: the palette list above the colors of the selected palette, the buttons
// for reloading, searching, the information, copying and the settings, and the Photoshop and
// Illustrator buttons with their menus. Read-only: it shows what the picker loaded.
class PickerPane final : public QWidget, public picker::PickerView {
    Q_OBJECT

public:
    explicit PickerPane(picker::TintwellApplicationPicker& picker, QWidget* parent = nullptr);
    ~PickerPane() override;

    void libraryChanged() override;
    void selectionChanged() override;
    void informationChanged() override;
    void showSchemePopover() override;
    void closeSchemePopover() override;
    void showSearchPopover() override;
    void closeSearchPopover() override;

    // The parts, for keyboard access and tests.
    QListWidget* paletteList() const { return paletteList_; }
    QListWidget* colorList() const { return colorList_; }
    QFrame* schemePopover() const { return schemePopover_; }
    QFrame* searchPopover() const { return searchPopover_; }
    QFrame* infoPopover() const { return infoPopover_; }

    // Opens the information popover and the settings sheet.
    void showInfo();
    void showPrefs();

private:
    QWidget* buildButtonRow();
    QWidget* buildAdobeRow(integration::AdobeTarget target);
    QFrame* newPopover();
    void present(QFrame* popover, const QRect& anchorOnScreen, bool below);
    void fillPalettes();
    void fillColors();
    void showColorSelection();
    void fillSearchResults(const QString& text);

    picker::TintwellApplicationPicker& picker_;
    QListWidget* paletteList_ = nullptr;
    QListWidget* colorList_ = nullptr;
    QToolButton* searchButton_ = nullptr;
    QToolButton* infoButton_ = nullptr;
    QPointer<QFrame> schemePopover_;
    QPointer<QFrame> searchPopover_;
    QPointer<QFrame> infoPopover_;
    QListWidget* searchList_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    std::vector<QLabel*> infoValues_;
    std::optional<std::size_t> shownPalette_;
    bool filling_ = false;
};

} // namespace tw::pickerui
