// SPDX-License-Identifier: GPL-3.0-or-later
#include "GalleryPages.h"

#include "preview/PreviewResources.h"
#include "preview/PreviewSettings.h"
#include "qt/panel/ColorPanel.h"
#include "qt/preview/TemplateEditor.h"
#include "widgets/ColorWellButton.h"
#include "widgets/TWBackgroundBoxes.h"
#include "widgets/TWDMSeperator.h"
#include "widgets/TWGrayBox.h"
#include "widgets/TWLinkButton.h"
#include "widgets/TWLinkTextField.h"
#include "widgets/TWSplitView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tw::gallery {

namespace {

// Every panel page shows the same orange with 0.8 alpha, so only the tab and slider model differ
// between pictures. pages() calls this with tab 0 for the wheel page and tab 1 with each slider
// model.
QWidget* colorPanel(int tab, qt::SliderModel model) {
    auto* panel = new qt::ColorPanel;
    panel->setColor(ColorValue::colorWithCalibratedRed(0.95, 0.45, 0.2, 0.8));
    panel->setCurrentTab(tab);
    panel->setSliderModel(model);
    return panel;
}

QWidget* colorWells() {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    // An opaque blue, a half-transparent red and an opaque white. The loop below walks exactly
    // these three.
    const ColorValue colors[] = {ColorValue::colorWithCalibratedRed(0.2, 0.5, 0.9, 1),
                                 ColorValue::colorWithCalibratedRed(0.9, 0.2, 0.3, 0.5),
                                 ColorValue::colorWithCalibratedWhite(1, 1)};
    for (int i = 0; i < 3; ++i) {
        auto* well = new widgets::ColorWellButton(box);
        well->setColor(colors[i]);
        // Only the middle well is active, so one picture shows both the active and the inactive
        // look.
        well->setActive(i == 1);
        layout->addWidget(well);
    }
    return box;
}

QWidget* templateEditor() {
    // The settings are a function-local static: one object, shared by every editor built here in
    // both palette passes and alive until the program ends.
    static MemoryPreviewSettings settings;
    auto* editor = new qt::TemplateEditor(settings);
    editor->resize(640, 420);
    // A missing resource gives an empty text instead of an empty optional.
    const auto page = previewResource("Web.html").value_or(std::string_view());
    editor->setTemplateText(QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size())));
    return editor;
}

// The label goes into a new vertical layout on box, and box itself is returned so that the call
// can be passed straight to addWidget.
QWidget* labeled(QWidget* box, const QString& text) {
    auto* layout = new QVBoxLayout(box);
    auto* label = new QLabel(text, box);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return box;
}

QWidget* twControls() {
    auto* page = new widgets::TWDMControlBackgroundBox;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(12);
    grid->addWidget(labeled(new widgets::TWDMLightGrayBox, QStringLiteral("TWDMLightGrayBox")), 0,
                    0);
    grid->addWidget(
        labeled(new widgets::TWPopoverBackgroundView, QStringLiteral("TWPopoverBackgroundView")), 0,
        1);
    grid->addWidget(labeled(new widgets::TWDMGrayBox, QStringLiteral("TWDMGrayBox")), 1, 0);
    grid->addWidget(labeled(new widgets::TWDMDarkGrayBox, QStringLiteral("TWDMDarkGrayBox")), 1, 1);
    auto* separator = new widgets::TWDMSeperator;
    // The separator spans both columns of row 2, under the four boxes of rows 0 and 1.
    grid->addWidget(separator, 2, 0, 1, 2);
    // The gray box spans rows 3 and 4 across both columns, which makes it taller than the boxes
    // above.
    grid->addWidget(labeled(new widgets::TWGrayBox, QStringLiteral("TWGrayBox")), 3, 0, 2, 2);
    auto* link = new widgets::TWLinkButton(QStringLiteral("Open the manual"));
    link->setToolTip(QStringLiteral("https://example.com/manual"));
    grid->addWidget(link, 5, 0);
    auto* field = new widgets::TWLinkTextField(QStringLiteral("example.com/support"));
    field->setToolTip(QStringLiteral("example.com/support"));
    grid->addWidget(field, 5, 1);
    auto* split = new widgets::TWSplitView(Qt::Horizontal);
    split->setHandleWidth(3);
    split->addWidget(labeled(new widgets::TWDMLightGrayBox, QStringLiteral("left")));
    split->addWidget(labeled(new widgets::TWDMLightGrayBox, QStringLiteral("right")));
    // The split view spans both columns of row 7, with two labeled boxes and a 3-pixel handle
    // between them.
    grid->addWidget(split, 7, 0, 1, 2);
    // A fixed size, so that every picture of this page has the same dimensions.
    page->resize(420, 460);
    return page;
}

} // namespace

// Each make builds a new parentless widget on every call; the gallery program shows it, grabs it
// and deletes it. Each name becomes the start of a file name, and the order here is the order the
// pictures are written.
std::vector<Page> pages() {
    return {
        {QStringLiteral("color-panel-wheel"), [] { return colorPanel(0, qt::SliderModel::rgb); }},
        {QStringLiteral("color-panel-rgb"), [] { return colorPanel(1, qt::SliderModel::rgb); }},
        {QStringLiteral("color-panel-hsb"), [] { return colorPanel(1, qt::SliderModel::hsb); }},
        {QStringLiteral("color-panel-cmyk"), [] { return colorPanel(1, qt::SliderModel::cmyk); }},
        {QStringLiteral("color-panel-gray"), [] { return colorPanel(1, qt::SliderModel::gray); }},
        {QStringLiteral("color-wells"), colorWells},
        {QStringLiteral("template-editor"), templateEditor},
        {QStringLiteral("tw-controls"), twControls},
    };
}

} // namespace tw::gallery
