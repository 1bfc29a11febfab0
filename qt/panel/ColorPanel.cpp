// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorPanel.h"

#include "ColorWheel.h"
#include "GradientSlider.h"
#include "PanelIcons.h"
#include "qt/picking/ScreenEyedropper.h"
#include "widgets/ColorSwatch.h"
#include "widgets/ColorWellButton.h"
#include "widgets/QtColor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tw::qt {

namespace {

// setSliderModel uses indexOf(model) as the combo and stack index, while the combo's handler uses
// kModels[index]. Each model's enum value therefore has to equal its place here and in the combo's
// item list.
constexpr std::array kModels{SliderModel::rgb, SliderModel::hsb, SliderModel::cmyk,
                             SliderModel::gray};

std::size_t indexOf(SliderModel model) {
    return static_cast<std::size_t>(model);
}

// The opaque end of the opacity slider's gradient.
QColor opaqueOf(const ColorValue& color) {
    QColor c = widgets::toQColor(color);
    c.setAlpha(255);
    return c;
}

} // namespace

// Qt::Tool makes the panel a floating tool window.
ColorPanel::ColorPanel(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(tr("Colors"));
    setObjectName(QStringLiteral("colorPanel"));

    swatch_ = new widgets::ColorSwatch(this);
    swatch_->setMinimumHeight(30);
    swatch_->setToolTip(tr("The current color"));
    eyedropperButton_ = new QToolButton(this);
    eyedropperButton_->setIcon(eyedropperIcon(palette().color(QPalette::ButtonText)));
    eyedropperButton_->setIconSize({20, 20});
    eyedropperButton_->setAutoRaise(true);
    eyedropperButton_->setToolTip(tr("Pick a color from the screen (Esc cancels)"));
    eyedropperButton_->setAccessibleName(tr("Eyedropper"));
    // Ctrl+D clicks the button, which starts the eyedropper.
    eyedropperButton_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    eyedropper_ = new ScreenEyedropper(this);
    pickingMessage_ = new QLabel(this);
    pickingMessage_->setObjectName(QStringLiteral("pickingMessage"));
    pickingMessage_->setWordWrap(true);
    // Stays hidden until the eyedropper reports that picking is unavailable. It is hidden again
    // when picking starts.
    pickingMessage_->hide();

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(eyedropperButton_);
    top->addWidget(swatch_, 1);

    tabs_ = new QTabWidget(this);
    tabs_->setDocumentMode(true);
    tabs_->setIconSize({22, 22});
    // The wheel becomes tab 0 and the sliders tab 1. Plug-in tabs are added after them.
    wheelPage_ = buildWheelPage();
    slidersPage_ = buildSlidersPage();
    tabs_->addTab(wheelPage_, colorWheelIcon(), QString());
    tabs_->setTabToolTip(0, tr("Color Wheel"));
    tabs_->addTab(slidersPage_, colorSlidersIcon(), QString());
    tabs_->setTabToolTip(1, tr("Color Sliders"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(pickingMessage_);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildOpacityRow());

    // Each refresh works only on its current page, so this brings the newly shown page up to date.
    // A plug-in tab gets its view the first time it is chosen.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        refreshWheelPage(Source::external);
        refreshSlidersPage(Source::external);
        showPickerView(tab);
    });
    connect(eyedropperButton_, &QToolButton::clicked, this, &ColorPanel::startEyedropper);
    connect(eyedropper_, &ScreenEyedropper::picked, this, &ColorPanel::onScreenColorPicked);
    connect(eyedropper_, &ScreenEyedropper::unavailable, pickingMessage_, [this](const QString& m) {
        pickingMessage_->setText(m);
        pickingMessage_->show();
    });
    // While the desktop's picker has the pick (it may take a while to appear), the title says
    // so: the panel's content stays as it is, since the pick may be over it.
    connect(eyedropper_, &ScreenEyedropper::waitingForDesktop, this,
            [this] { setWindowTitle(tr("Colors — picking from the screen (Esc cancels)")); });
    // The title goes back to normal on each way picking can end.
    const auto ended = [this] { setWindowTitle(tr("Colors")); };
    connect(eyedropper_, &ScreenEyedropper::picked, this, ended);
    connect(eyedropper_, &ScreenEyedropper::cancelled, this, ended);
    connect(eyedropper_, &ScreenEyedropper::unavailable, this, ended);
    // Every reported change also goes to the active well.
    connect(this, &ColorPanel::colorChanged, this, [this](const ColorValue& color) {
        if (activeWell_) {
            activeWell_->setColor(color);
        }
    });

    setTabOrder(eyedropperButton_, tabs_);
    setMinimumSize(260, 380);
    resize(280, 440);
    // Starts at opaque white without reporting it.
    change(ColorValue::colorWithCalibratedWhite(1.0, 1.0), Source::external, false);
}

ColorPanel::~ColorPanel() {
    // The pickers delete their views while the tabs still hold them.
    pickers_.clear();
}

QWidget* ColorPanel::buildWheelPage() {
    auto* page = new QWidget;
    wheel_ = new ColorWheel(page);
    brightnessSlider_ = new GradientSlider(Qt::Vertical, page);
    brightnessSlider_->setAccessibleName(tr("Brightness"));
    brightnessSlider_->setToolTip(tr("Brightness"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(wheel_, 1);
    layout->addWidget(brightnessSlider_, 0, Qt::AlignVCenter);
    // The brightness slider is as tall as the wheel it darkens.
    wheel_->installEventFilter(this);
    // The wheel reports hue and saturation, and the slider reports brightness. Both end up in
    // change.
    connect(wheel_, &ColorWheel::picked, this, &ColorPanel::onWheelPicked);
    connect(brightnessSlider_, &GradientSlider::valueEdited, this, &ColorPanel::onBrightnessEdited);
    return page;
}

QWidget* ColorPanel::buildSlidersPage() {
    auto* page = new QWidget;
    modeChooser_ = new QComboBox(page);
    modeChooser_->addItems(
        {tr("RGB Sliders"), tr("HSB Sliders"), tr("CMYK Sliders"), tr("Gray Scale Slider")});
    modeChooser_->setAccessibleName(tr("Slider mode"));
    modeStack_ = new QStackedWidget(page);
    // One slider group per model. The model is captured by value, so each group's edits are read
    // in its own model.
    for (SliderModel model : kModels) {
        auto* group = new ComponentSliders(model, modeStack_);
        sliderGroups_[indexOf(model)] = group;
        modeStack_->addWidget(group);
        connect(group, &ComponentSliders::componentsEdited, this,
                [this, model](const ComponentSliders::Components& components) {
                    onComponentsEdited(model, components);
                });
    }
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(modeChooser_);
    layout->addWidget(modeStack_, 1);
    connect(modeChooser_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setSliderModel(kModels[static_cast<std::size_t>(index)]); });
    return page;
}

QWidget* ColorPanel::buildOpacityRow() {
    auto* row = new QWidget(this);
    opacitySlider_ = new GradientSlider(Qt::Horizontal, row);
    opacitySlider_->setCheckerboard(true);
    opacityField_ = new QSpinBox(row);
    opacityField_->setRange(0, 100);
    opacityField_->setSuffix(QStringLiteral(" %"));
    opacityField_->setAlignment(Qt::AlignRight);
    // With keyboard tracking off, typing "50" emits once on commit and not first for "5".
    opacityField_->setKeyboardTracking(false);
    auto* label = new QLabel(tr("&Opacity"), row);
    label->setBuddy(opacityField_);
    opacitySlider_->setAccessibleName(tr("Opacity"));
    opacityField_->setAccessibleName(tr("Opacity"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(label);
    layout->addWidget(opacitySlider_, 1);
    layout->addWidget(opacityField_);
    connect(opacitySlider_, &GradientSlider::valueEdited, this, &ColorPanel::onOpacityEdited);
    connect(opacityField_, &QSpinBox::valueChanged, this,
            [this](int percent) { onOpacityEdited(percent / 100.0); });
    return row;
}

int ColorPanel::addPickerTab(QWidget* page, const QIcon& icon, const QString& toolTip) {
    // The tab shows the tooltip as its text only when the icon is null.
    const int index = tabs_->addTab(page, icon, icon.isNull() ? toolTip : QString());
    tabs_->setTabToolTip(index, toolTip);
    page->setAccessibleName(toolTip);
    return index;
}

int ColorPanel::tabCount() const {
    return tabs_->count();
}

void ColorPanel::setCurrentTab(int index) {
    tabs_->setCurrentIndex(index);
}

int ColorPanel::currentTab() const {
    return tabs_->currentIndex();
}

// ---- Picker plug-ins ----------------------------------------------------------------------------

// The panel as its pickers see it.
class ColorPanel::PickerHost final : public ColorPickerHost {
public:
    PickerHost(ColorPanel& panel, const PickerServices& services)
        : panel_(panel), services_(services) {}
    ColorValue color() const override { return panel_.color_; }
    void setColor(const ColorValue& color) override {
        // Changes from a picker are reported and count as external, so hue, saturation and
        // brightness are taken again from the new color.
        panel_.change(color, Source::external, true);
    }
    platform::SettingsStore& settings() override { return services_.settings; }
    platform::Scheduler& scheduler() override { return services_.scheduler; }
    platform::Clock& clock() override { return services_.clock; }
    platform::Clipboard& clipboard() override { return services_.clipboard; }
    platform::Log& log() override { return services_.log; }
    platform::Alerts& alerts() override { return services_.alerts; }
    platform::ScriptRunner& scripts() override { return services_.scripts; }

private:
    ColorPanel& panel_;
    PickerServices services_;
};

// Each loaded plug-in gets its own host. One whose createPicker gives null is skipped, and that
// host is dropped with it. Returns how many tabs were added.
int ColorPanel::loadPickerPlugins(const std::vector<std::filesystem::path>& folders,
                                  const PickerServices& services) {
    int added = 0;
    for (const auto& loaded : tw::qt::loadPickerPlugins(folders, services.log)) {
        HostedPicker hosted;
        hosted.host = std::make_unique<PickerHost>(*this, services);
        hosted.picker = loaded.plugin->createPicker(*hosted.host);
        if (!hosted.picker) {
            continue;
        }
        // The picker learns the current color before it is asked for any view.
        hosted.picker->setColor(color_);
        // The view is asked for when the tab is first chosen; till then the tab is empty.
        hosted.page = new QWidget;
        auto* layout = new QVBoxLayout(hosted.page);
        layout->setContentsMargins(0, 10, 0, 0);
        const QSize minimum = hosted.picker->minContentSize();
        hosted.page->setMinimumSize(minimum);
        addPickerTab(hosted.page, hosted.picker->provideNewButtonImage(),
                     hosted.picker->buttonToolTip());
        pickers_.push_back(std::move(hosted));
        ++added;
    }
    if (added > 0) {
        // Grows the panel's minimum size to fit the added tabs.
        setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    }
    return added;
}

int ColorPanel::pickerTab(std::size_t index) const {
    // at throws for an index past the end. indexOf gives −1 when the page is not in the tabs.
    return tabs_->indexOf(pickers_.at(index).page);
}

void ColorPanel::showPickerView(int tab) {
    for (auto& hosted : pickers_) {
        if (tabs_->indexOf(hosted.page) != tab) {
            continue;
        }
        // The first request passes true, and its view is added to the page. Later calls still ask,
        // with false, but their result is not used.
        QWidget* view = hosted.picker->provideNewView(!hosted.viewProvided);
        if (!hosted.viewProvided && view) {
            hosted.page->layout()->addWidget(view);
        }
        hosted.viewProvided = true;
    }
}

ComponentSliders* ColorPanel::sliders(SliderModel model) const {
    return sliderGroups_[indexOf(model)];
}

void ColorPanel::setSliderModel(SliderModel model) {
    sliderModel_ = model;
    {
        // Blocked so that setting the index does not call this method again through
        // currentIndexChanged.
        const QSignalBlocker blocker(modeChooser_);
        modeChooser_->setCurrentIndex(static_cast<int>(indexOf(model)));
    }
    modeStack_->setCurrentIndex(static_cast<int>(indexOf(model)));
    refreshSlidersPage(Source::external);
}

void ColorPanel::attachWell(widgets::ColorWellButton* well) {
    connect(well, &widgets::ColorWellButton::activated, this, [this, well] { activateWell(well); });
    // Deactivation clears activeWell_ only when it is this well.
    connect(well, &widgets::ColorWellButton::activeChanged, this, [this, well](bool active) {
        if (!active && activeWell_ == well) {
            activeWell_ = nullptr;
        }
    });
    connect(well, &widgets::ColorWellButton::colorChanged, this,
            [this, well](const ColorValue& color) {
                // Only the active well's changes are taken, and only when they differ. The panel's
                // own colorChanged pushed into the well and echoed back therefore stops here.
                if (activeWell_ == well && !(color == color_)) {
                    setColor(color);
                }
            });
}

void ColorPanel::activateWell(widgets::ColorWellButton* well) {
    // Only one well is active at a time. Choosing another deactivates the previous one, and
    // setColor does not report, so the new well's color is not written back to it.
    if (activeWell_ != well) {
        deactivateWell();
        activeWell_ = well;
    }
    well->setActive(true);
    setColor(well->color());
    show();
    raise();
    activateWindow();
}

void ColorPanel::deactivateWell() {
    if (activeWell_) {
        auto* well = activeWell_.data();
        // Cleared before setActive(false), so the activeChanged handler finds no match and does
        // nothing.
        activeWell_ = nullptr;
        well->setActive(false);
    }
}

void ColorPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        eyedropperButton_->setIcon(eyedropperIcon(palette().color(QPalette::ButtonText)));
    }
    QWidget::changeEvent(event);
}

bool ColorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == wheel_ && event->type() == QEvent::Resize) {
        // The brightness slider is 16 pixels taller than the wheel's diameter.
        brightnessSlider_->setFixedHeight(static_cast<int>(wheel_->wheelDiameter()) + 16);
    }
    return QWidget::eventFilter(watched, event);
}

void ColorPanel::hideEvent(QHideEvent* event) {
    // Hides that the window system causes, such as minimizing, keep the active well and a running
    // pick.
    if (!event->spontaneous()) {
        deactivateWell();
        eyedropper_->cancel();
    }
    QWidget::hideEvent(event);
}

void ColorPanel::setColor(const ColorValue& color) {
    // An equal color is ignored, and any other color is applied without a report.
    if (color == color_) {
        return;
    }
    change(color, Source::external, false);
}

void ColorPanel::keyPressEvent(QKeyEvent* event) {
    // Esc cancels a running pick; otherwise the key gets the default handling.
    if (event->key() == Qt::Key_Escape && eyedropper_->isPicking()) {
        eyedropper_->cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ColorPanel::startEyedropper() {
    pickingMessage_->hide();
    eyedropper_->start();
}

void ColorPanel::onWheelPicked(double hue, double saturation) {
    hue_ = hue;
    saturation_ = saturation;
    // Brightness and alpha stay as they were; only hue and saturation come from the wheel.
    change(ColorValue::colorWithCalibratedHue(hue_, saturation_, brightness_, color_.alpha()),
           Source::wheel, true);
}

void ColorPanel::onBrightnessEdited(double brightness) {
    brightness_ = brightness;
    change(ColorValue::colorWithCalibratedHue(hue_, saturation_, brightness_, color_.alpha()),
           Source::brightness, true);
}

void ColorPanel::onComponentsEdited(SliderModel model, const ComponentSliders::Components& c) {
    const double alpha = color_.alpha();
    switch (model) {
    case SliderModel::rgb:
        change(ColorValue::colorWithCalibratedRed(c[0], c[1], c[2], alpha), Source::sliders, true);
        break;
    case SliderModel::hsb:
        // A hue of 1.0 is the same angle as 0, so it is stored as 0.
        hue_ = c[0] >= 1.0 ? 0.0 : c[0];
        saturation_ = c[1];
        brightness_ = c[2];
        change(ColorValue::colorWithCalibratedHue(hue_, saturation_, brightness_, alpha),
               Source::sliders, true);
        break;
    case SliderModel::cmyk:
        change(ColorValue::colorWithDeviceCyan(c[0], c[1], c[2], c[3], alpha), Source::sliders,
               true);
        break;
    case SliderModel::gray:
        change(ColorValue::colorWithCalibratedWhite(c[0], alpha), Source::sliders, true);
        break;
    }
}

void ColorPanel::onOpacityEdited(double alpha) {
    // An equal alpha is ignored. The new alpha keeps the color's space and components.
    if (alpha == color_.alpha()) {
        return;
    }
    change(ColorValue::colorWithComponents(color_.space(), color_.components().data(),
                                           color_.numberOfComponents(), alpha),
           Source::opacity, true);
}

void ColorPanel::onScreenColorPicked(const QColor& color) {
    // Screen pixels are 8-bit sRGB and opaque.
    const QColor rgb = color.toRgb();
    // For example, a channel of 128 becomes about 0.502. The alpha is always 1.
    change(ColorValue::colorWithCalibratedRed(rgb.red() / 255.0, rgb.green() / 255.0,
                                              rgb.blue() / 255.0, 1.0),
           Source::external, true);
}

// Hue, saturation and brightness are taken again from the color, except when the edit came from
// them (the wheel, the brightness slider or the HSB sliders), so those keep the exact values the
// user set. Each refresh skips the control the edit came from. Every picker is told, and the
// change is emitted only when report is true.
void ColorPanel::change(const ColorValue& color, Source source, bool report) {
    color_ = color;
    if (source != Source::wheel && source != Source::brightness &&
        !(source == Source::sliders && sliderModel_ == SliderModel::hsb)) {
        takeHueSaturationBrightness();
    }
    refreshWheelPage(source);
    refreshSlidersPage(source);
    refreshOpacity();
    swatch_->setColor(widgets::toQColor(color_));
    for (auto& hosted : pickers_) {
        hosted.picker->setColor(color_);
    }
    if (report) {
        Q_EMIT colorChanged(color_);
    }
}

// When the color cannot be converted to RGB, the earlier values stay. For example, black keeps
// both hue and saturation, and a gray keeps its hue while its saturation becomes 0.
void ColorPanel::takeHueSaturationBrightness() {
    const auto rgb = color_.colorUsingColorSpace(ColorSpace::calibratedRGB);
    if (!rgb) {
        return;
    }
    const auto hsb = hsbFromRGB(rgb->component(0), rgb->component(1), rgb->component(2));
    // Hue means nothing without saturation, saturation nothing without brightness: keep the
    // ones the user last set so that the wheel does not jump.
    if (hsb[2] > 0.0 && hsb[1] > 0.0) {
        hue_ = hsb[0];
    }
    if (hsb[2] > 0.0) {
        saturation_ = hsb[1];
    }
    brightness_ = hsb[2];
}

void ColorPanel::refreshWheelPage(Source source) {
    // Only the visible page is refreshed; switching tabs brings the other up to date.
    if (tabs_->currentWidget() != wheelPage_) {
        return;
    }
    if (source != Source::wheel) {
        wheel_->setHueSaturation(hue_, saturation_);
    }
    wheel_->setBrightness(brightness_);
    if (source != Source::brightness) {
        brightnessSlider_->setValue(brightness_);
    }
    // The brightness gradient runs from black to the current hue and saturation at full
    // brightness.
    const auto top = rgbFromHSB(hue_, saturation_, 1.0);
    brightnessSlider_->setStops(
        {{0.0, Qt::black},
         {1.0, QColor::fromRgbF(static_cast<float>(top[0]), static_cast<float>(top[1]),
                                static_cast<float>(top[2]))}});
}

void ColorPanel::refreshSlidersPage(Source source) {
    // Skipped when the sliders made the edit, so the slider being dragged is never overwritten.
    if (tabs_->currentWidget() != slidersPage_ || source == Source::sliders) {
        return;
    }
    sliderGroups_[indexOf(sliderModel_)]->setComponents(componentsFor(sliderModel_));
}

void ColorPanel::refreshOpacity() {
    // Neither setter reports back: the slider's setValue is silent, the field is blocked.
    opacitySlider_->setValue(color_.alpha());
    // lround rounds halves away from zero, so 0.375 shows as 38. The field is set only when its
    // value differs.
    const int percent = static_cast<int>(std::lround(color_.alpha() * 100));
    if (opacityField_->value() != percent) {
        const QSignalBlocker blocker(opacityField_);
        opacityField_->setValue(percent);
    }
    // The opacity gradient runs from the color fully transparent to the color fully opaque.
    QColor clear = opaqueOf(color_);
    clear.setAlpha(0);
    opacitySlider_->setStops({{0.0, clear}, {1.0, opaqueOf(color_)}});
}

// A color that cannot be converted gives all zeros. HSB uses the stored values instead of a
// conversion, so the hue survives grays and black. Gray is handled after the switch.
ComponentSliders::Components ColorPanel::componentsFor(SliderModel model) const {
    auto componentsIn = [this](ColorSpace space) {
        ComponentSliders::Components c{};
        if (const auto converted = color_.colorUsingColorSpace(space)) {
            c = converted->components();
        }
        return c;
    };
    switch (model) {
    case SliderModel::rgb:
        return componentsIn(ColorSpace::calibratedRGB);
    case SliderModel::hsb:
        return {hue_, saturation_, brightness_, 0.0};
    case SliderModel::cmyk:
        return componentsIn(ColorSpace::deviceCMYK);
    case SliderModel::gray:
        break;
    }
    return componentsIn(ColorSpace::calibratedWhite);
}

} // namespace tw::qt
