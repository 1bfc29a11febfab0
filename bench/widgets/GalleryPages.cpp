#include "GalleryPages.h"

#include "preview/PreviewResources.h"
#include "preview/PreviewSettings.h"
#include "qt/ColorPanel.h"
#include "qt/TemplateEditor.h"
#include "widgets/ColorWellButton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tw::gallery {

namespace {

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
    const ColorValue colors[] = {ColorValue::colorWithCalibratedRed(0.2, 0.5, 0.9, 1),
                                 ColorValue::colorWithCalibratedRed(0.9, 0.2, 0.3, 0.5),
                                 ColorValue::colorWithCalibratedWhite(1, 1)};
    for (int i = 0; i < 3; ++i) {
        auto* well = new widgets::ColorWellButton(box);
        well->setColor(colors[i]);
        well->setActive(i == 1);
        layout->addWidget(well);
    }
    return box;
}

QWidget* templateEditor() {
    static MemoryPreviewSettings settings;
    auto* editor = new qt::TemplateEditor(settings);
    editor->resize(640, 420);
    const auto page = previewResource("Web.html").value_or(std::string_view());
    editor->setTemplateText(QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size())));
    return editor;
}

} // namespace

std::vector<Page> pages() {
    return {
        {QStringLiteral("color-panel-wheel"), [] { return colorPanel(0, qt::SliderModel::rgb); }},
        {QStringLiteral("color-panel-rgb"), [] { return colorPanel(1, qt::SliderModel::rgb); }},
        {QStringLiteral("color-panel-hsb"), [] { return colorPanel(1, qt::SliderModel::hsb); }},
        {QStringLiteral("color-panel-cmyk"), [] { return colorPanel(1, qt::SliderModel::cmyk); }},
        {QStringLiteral("color-panel-gray"), [] { return colorPanel(1, qt::SliderModel::gray); }},
        {QStringLiteral("color-wells"), colorWells},
        {QStringLiteral("template-editor"), templateEditor},
    };
}

} // namespace tw::gallery
