// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContrastPane.h"

#include "QtColors.h"
#include "library/RecordKeys.h"
#include "qt/picking/ScreenEyedropper.h"
#include "qt/widgets/EntryIcons.h"
#include "qt/widgets/HeadingLabel.h"
#include "qt/widgets/SwatchButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw::qt {

namespace {

// The most colors the history menu offers.
constexpr std::size_t kHistoryMenuLength = 24;

// Formats a CSS rgba() value with 0–255 channels and the alpha to three decimals, so the style
// sheets in showReport keep translucency; opaque red, for example, gives "rgba(255,0,0,1.000)".
QString cssColor(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// Uses #AARRGGBB only when the color is translucent (alpha below 255), so an opaque color reads as
// a plain six-digit #RRGGBB.
QString hexName(const ColorValue& color) {
    const QColor shown = toQColor(color);
    return shown.alpha() < 255 ? shown.name(QColor::HexArgb) : shown.name(QColor::HexRgb);
}

} // namespace

// Builds the pane as a tool window in three parts, top to bottom: the colors, the sources of the
// second color, then the verdicts and the nearest passing colors. Every change goes to the
// controller, and the pane redraws only through the change signals connected at the end.
ContrastPane::ContrastPane(app::AppDelegate& app, app::ContrastPaneController& contrast,
                           QWidget* parent)
    : QWidget(parent, Qt::Tool), app_(app), contrast_(contrast) {
    setWindowTitle(tr("Contrast"));
    setObjectName(QStringLiteral("contrastPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    // The colors: the sample, and the two swatches with the swap between them.
    colorArea_ = new QWidget(this);
    // colorArea_ holds the sample and the swatch row together, so that colorArea() can hand them
    // to the simulate choice as one widget.
    auto* colors = new QVBoxLayout(colorArea_);
    colors->setContentsMargins(0, 0, 0, 0);
    sample_ = new QWidget(colorArea_);
    // This name is the #contrastSample selector in the style sheet that showReport sets.
    sample_->setObjectName(QStringLiteral("contrastSample"));
    // A plain QWidget paints no style-sheet background without this attribute, so the background
    // colour set in showReport would not be drawn.
    sample_->setAttribute(Qt::WA_StyledBackground, true);
    sample_->setMinimumHeight(96);
    auto* sampleLayout = new QVBoxLayout(sample_);
    normalSample_ =
        new QLabel(tr("Normal text: the quick brown fox jumps over the lazy dog."), sample_);
    normalSample_->setWordWrap(true);
    largeSample_ = new QLabel(tr("Large text Aa"), sample_);
    QFont large = largeSample_->font();
    // 18 points is the size WCAG counts as large text, so this row shows the looser large-text
    // case beside the normal-text row.
    large.setPointSizeF(18);
    largeSample_->setFont(large);
    graphicsSample_ = new QLabel(QStringLiteral("\u25CF \u25B2 \u25A0 \u2714"), sample_);
    QFont shapes = graphicsSample_->font();
    shapes.setPointSizeF(16);
    graphicsSample_->setFont(shapes);
    graphicsSample_->setAccessibleName(tr("Graphics sample"));
    sampleLayout->addWidget(largeSample_);
    sampleLayout->addWidget(normalSample_);
    sampleLayout->addWidget(graphicsSample_);
    colors->addWidget(sample_);

    auto* pair = new QHBoxLayout;
    currentSwatch_ = new SwatchButton(colorArea_);
    currentSwatch_->setAccessibleName(tr("Current color"));
    currentSwatch_->setToolTip(tr("The current color, as the text"));
    currentText_ = new QLabel(colorArea_);
    auto* swap = new QToolButton(colorArea_);
    swap->setObjectName(QStringLiteral("contrastSwap"));
    swap->setText(QStringLiteral("\u21C4"));
    swap->setToolTip(tr("Swap: the second color becomes the current color"));
    swap->setAccessibleName(tr("Swap"));
    secondSwatch_ = new SwatchButton(colorArea_);
    secondSwatch_->setAccessibleName(tr("Second color"));
    secondSwatch_->setToolTip(tr("The second color, as the background"));
    secondText_ = new QLabel(colorArea_);
    pair->addWidget(currentSwatch_);
    pair->addWidget(currentText_, 1);
    pair->addWidget(swap);
    pair->addWidget(secondText_, 1, Qt::AlignRight);
    pair->addWidget(secondSwatch_);
    colors->addLayout(pair);
    layout->addWidget(colorArea_);
    // The swap only asks the controller; the swatches and the ratio update when its signals fire.
    connect(swap, &QToolButton::clicked, this, [this] { contrast_.swap(); });
    // The current color is not edited here: clicking its swatch brings the main window forward
    // through the app.
    connect(currentSwatch_, &SwatchButton::clicked, this, [this] { app_.showWindow(); });

    // Where the second color comes from.
    auto* sources = new QHBoxLayout;
    secondField_ = new QLineEdit(this);
    secondField_->setObjectName(QStringLiteral("contrastSecondField"));
    secondField_->setPlaceholderText(tr("Second color: any CSS color"));
    secondField_->setAccessibleName(tr("Second color"));
    auto* white = new QPushButton(tr("White"), this);
    auto* black = new QPushButton(tr("Black"), this);
    for (QPushButton* b : {white, black}) {
        b->setAutoDefault(false);
    }
    auto* history = new QToolButton(this);
    history->setText(tr("History"));
    // InstantPopup opens the menu on a plain click. Both menus are empty until shown, because they
    // are filled at aboutToShow (below) from the history and palette of that moment.
    history->setPopupMode(QToolButton::InstantPopup);
    historyMenu_ = new QMenu(history);
    history->setMenu(historyMenu_);
    auto* palette = new QToolButton(this);
    palette->setText(tr("Palette"));
    palette->setPopupMode(QToolButton::InstantPopup);
    paletteMenu_ = new QMenu(palette);
    palette->setMenu(paletteMenu_);
    auto* pick = new QToolButton(this);
    pick->setText(tr("Pick"));
    pick->setToolTip(tr("Pick the second color from the screen"));
    sources->addWidget(white);
    sources->addWidget(black);
    sources->addWidget(history);
    sources->addWidget(palette);
    sources->addWidget(pick);
    layout->addWidget(secondField_);
    layout->addLayout(sources);
    pickMessage_ = new QLabel(this);
    pickMessage_->setWordWrap(true);
    pickMessage_->hide();
    layout->addWidget(pickMessage_);
    connect(white, &QPushButton::clicked, this,
            [this] { contrast_.setSecondColor(ColorValue::colorWithDeviceRed(1, 1, 1, 1)); });
    connect(black, &QPushButton::clicked, this,
            [this] { contrast_.setSecondColor(ColorValue::colorWithDeviceRed(0, 0, 0, 1)); });
    // The field is cleared only when the controller accepts the text; text it cannot read stays in
    // the field for correcting.
    connect(secondField_, &QLineEdit::returnPressed, this, [this] {
        if (contrast_.setSecondColorText(ss(secondField_->text()))) {
            secondField_->clear();
        }
    });
    connect(historyMenu_, &QMenu::aboutToShow, this, [this] { fillHistoryMenu(); });
    connect(paletteMenu_, &QMenu::aboutToShow, this, [this] { fillPaletteMenu(); });
    connect(pick, &QToolButton::clicked, this, [this] { pickFromScreen(); });

    // The verdicts.
    ratio_ = new QLabel(this);
    ratio_->setObjectName(QStringLiteral("contrastRatio"));
    QFont ratioFont = ratio_->font();
    // The ratio is drawn at twice the default point size and in bold, as the pane's main figure.
    ratioFont.setPointSizeF(ratioFont.pointSizeF() * 2);
    ratioFont.setBold(true);
    ratio_->setFont(ratioFont);
    ratio_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(ratio_, 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    // Each of the five rows shows the criterion's name, its minimum as "N:1" (for example "4.5:1")
    // and a badge label named contrastBadge0 to contrastBadge4. The report must therefore hold at
    // least badges_.size() badges when the pane is built.
    for (std::size_t i = 0; i < badges_.size(); ++i) {
        const auto& badge = contrast_.report().badges[i];
        grid->addWidget(new QLabel(tr(badge.name), this), static_cast<int>(i), 0);
        grid->addWidget(new QLabel(QStringLiteral("%1:1").arg(badge.minimum), this),
                        static_cast<int>(i), 1);
        badges_[i] = new QLabel(this);
        badges_[i]->setObjectName(QStringLiteral("contrastBadge%1").arg(i));
        badges_[i]->setAlignment(Qt::AlignCenter);
        badges_[i]->setMinimumWidth(64);
        grid->addWidget(badges_[i], static_cast<int>(i), 2);
    }
    layout->addLayout(grid);

    // The nearest passing colors.
    layout->addWidget(headingLabel(tr("Nearest passing colors for normal text"), this));
    auto* nearest = new QGridLayout;
    const QString levels[2] = {tr("AA"), tr("AAA")};
    for (std::size_t i = 0; i < nearest_.size(); ++i) {
        nearest_[i] = new SwatchButton(this);
        nearest_[i]->setObjectName(i == 0 ? QStringLiteral("nearestAA")
                                          : QStringLiteral("nearestAAA"));
        nearest_[i]->setToolTip(tr("Make this the current color"));
        nearestText_[i] = new QLabel(this);
        nearest->addWidget(new QLabel(levels[i], this), static_cast<int>(i), 0);
        nearest->addWidget(nearest_[i], static_cast<int>(i), 1);
        nearest->addWidget(nearestText_[i], static_cast<int>(i), 2);
        // Row 0 is AA and row 1 is AAA; the level is captured by value, so each swatch asks the
        // controller for its own level.
        const auto level = i == 0 ? app::ContrastLevel::AA : app::ContrastLevel::AAA;
        connect(nearest_[i], &SwatchButton::clicked, this,
                [this, level] { contrast_.takeNearest(level); });
    }
    nearest->setColumnStretch(2, 1);
    layout->addLayout(nearest);
    layout->addStretch(1);

    // Any change to the report, the second color or the main color redraws the whole pane. The
    // connections are kept in connections_, which belongs to the pane. The direct call below fills
    // the pane before any change arrives.
    connections_.push_back(contrast_.report.changed().connectScoped([this] { showReport(); }));
    connections_.push_back(contrast_.secondColor.changed().connectScoped([this] { showReport(); }));
    connections_.push_back(app_.mainColor.changed().connectScoped([this] { showReport(); }));
    showReport();
    resize(360, 520);
}

ContrastPane::~ContrastPane() = default;

// Rebuilds every shown value from the controller's report and the two colors. The sample's style
// sheet paints the second color as the background and the current color as the text of every
// QLabel inside it, as text on a background would look.
void ContrastPane::showReport() {
    const auto& report = contrast_.report();
    const QColor current = toQColor(app_.mainColor());
    const QColor second = toQColor(contrast_.secondColor());
    sample_->setStyleSheet(QStringLiteral("#contrastSample { background: %1; border-radius: 6px; }"
                                          " QLabel { color: %2; }")
                               .arg(cssColor(second), cssColor(current)));
    currentSwatch_->setColor(current);
    secondSwatch_->setColor(second);
    currentText_->setText(tr("Text %1").arg(hexName(app_.mainColor())));
    secondText_->setText(tr("on %1").arg(hexName(contrast_.secondColor())));
    ratio_->setText(qs(report.ratioText));
    for (std::size_t i = 0; i < badges_.size(); ++i) {
        // The badge text and colour follow the report's verdict: a green "Pass" or a red "Fail".
        const bool passes = report.badges[i].passes;
        badges_[i]->setText(passes ? tr("\u2713 Pass") : tr("\u2717 Fail"));
        badges_[i]->setStyleSheet(
            passes ? QStringLiteral("color: white; background: #1a7f37; border-radius: 4px;")
                   : QStringLiteral("color: white; background: #cf222e; border-radius: 4px;"));
    }
    // Pointers let one loop walk the AA and AAA results, in the same order as the nearest_
    // swatches.
    const std::optional<ColorValue>* nearest[2] = {&report.nearestAA, &report.nearestAAA};
    for (std::size_t i = 0; i < nearest_.size(); ++i) {
        const auto& color = *nearest[i];
        // With no passing color, the swatch is disabled, shown as transparent and labelled "none
        // of this hue".
        nearest_[i]->setEnabled(color.has_value());
        nearest_[i]->setColor(color ? toQColor(*color) : QColor(Qt::transparent));
        nearestText_[i]->setText(color ? hexName(*color) : tr("none of this hue"));
    }
}

// Lists at most kHistoryMenuLength entries, in the order historyEntries returns them. Each action
// passes its position to takeSecondFromHistory, so menu item i is history entry i; with 30
// entries, the items carry indexes 0 to 23. An empty history shows one disabled item.
void ContrastPane::fillHistoryMenu() {
    historyMenu_->clear();
    const auto entries = app_.historyEntries();
    const std::size_t shown = std::min(entries.size(), kHistoryMenuLength);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto color = mainColorOf(*entries[i]);
        historyMenu_->addAction(swatchIcon(color, 16), qs(entries[i]->textOf("hex")), this,
                                [this, i] { contrast_.takeSecondFromHistory(i); });
    }
    if (shown == 0) {
        historyMenu_->addAction(tr("No colors yet"))->setEnabled(false);
    }
}

// Without a selected palette, without a color list or with an empty list, the menu shows a single
// disabled hint instead of colors.
void ContrastPane::fillPaletteMenu() {
    paletteMenu_->clear();
    const auto palette = app_.selectedPalette();
    const auto list = palette ? palette->listOf(library::keys::kColors) : nullptr;
    if (!list || list->size() == 0) {
        paletteMenu_->addAction(tr("Select a palette with colors in the library"))
            ->setEnabled(false);
        return;
    }
    // The index i is the position in the palette's list, not in the menu. An entry without a
    // record is skipped but still uses up its index, so takeSecondFromPalette receives the list
    // position.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto entry = list->items()[i].record();
        if (!entry) {
            continue;
        }
        QString text = qs(entry->textOf(library::keys::kTitle));
        // An untitled color is labelled by its colorAsText instead. Either way the hex is appended
        // after two spaces.
        if (text.isEmpty()) {
            text = qs(entry->textOf("colorAsText"));
        }
        paletteMenu_->addAction(swatchIcon(mainColorOf(*entry), 16),
                                text + QStringLiteral("  ") + qs(entry->textOf("hex")), this,
                                [this, i] { contrast_.takeSecondFromPalette(i); });
    }
}

// The eyedropper is made on the first click and reused afterwards, so its two connections are made
// only once. A successful pick hides any earlier "unavailable" message.
void ContrastPane::pickFromScreen() {
    if (!eyedropper_) {
        eyedropper_ = new ScreenEyedropper(this);
        connect(eyedropper_, &ScreenEyedropper::picked, this, [this](const QColor& color) {
            pickMessage_->hide();
            contrast_.setSecondColor(widgets::colorValueFromQColor(color));
        });
        connect(eyedropper_, &ScreenEyedropper::unavailable, this, [this](const QString& message) {
            pickMessage_->setText(message);
            pickMessage_->show();
        });
    }
    eyedropper_->start();
}

} // namespace tw::qt
