// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteAuditWindow.h"

#include "QtColors.h"
#include "app/PaletteAudit.h"
#include "colormodel/Contrast.h"
#include "qt/widgets/EntryIcons.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tw::qt {

namespace {

// Side in pixels of the square swatch icons; it sets both the tree's icon size and the size each
// swatch icon is drawn at, so the two always match.
constexpr int kSwatchSize = 18;

// Builds a flat, read-only table: no root decoration because rows never nest, no selection, and
// every column sized to its contents instead of stretching the last one, so long labels widen the
// table rather than being cut off.
QTreeWidget* table(const QStringList& headers, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setRootIsDecorated(false);
    tree->setHeaderLabels(headers);
    tree->setIconSize(QSize(kSwatchSize, kSwatchSize));
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tree;
}

QString verdict(double ratio) {
    // Normal text AA at 4.5:1; large text and graphics at 3:1.
    const QString text = qs(contrastRatioText(ratio)) + QStringLiteral(":1");
    if (ratio >= 4.5) {
        return QObject::tr("%1  AA").arg(text);
    }
    if (ratio >= 3.0) {
        return QObject::tr("%1  large text only").arg(text);
    }
    return QObject::tr("%1  fails").arg(text);
}

} // namespace

// Qt::Window makes this a top-level window even when it has a parent. The threshold is limited to
// 0.1–100 with one decimal, and any change rebuilds the tabs at once.
PaletteAuditWindow::PaletteAuditWindow(app::AppDelegate& app, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app) {
    setWindowTitle(tr("Palette Audit"));
    setObjectName(QStringLiteral("paletteAudit"));
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    layout->addWidget(title_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Pairs closer than \u0394E00"), this));
    threshold_ = new QDoubleSpinBox(this);
    threshold_->setObjectName(QStringLiteral("auditThreshold"));
    threshold_->setRange(0.1, 100.0);
    threshold_->setDecimals(1);
    threshold_->setSingleStep(1.0);
    threshold_->setValue(kDefaultAuditThreshold);
    row->addWidget(threshold_);
    row->addStretch(1);
    layout->addLayout(row);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_, 1);
    connect(threshold_, &QDoubleSpinBox::valueChanged, this, [this] { refresh(); });
    // Changes to the library or the palette selection rebuild the tabs only while the window is
    // visible, so while it is hidden nothing is recomputed and whoever shows it must call refresh.
    // The connections are held in connections_ for the window's lifetime.
    const auto follow = [this](app::Signal& signal) {
        connections_.push_back(signal.connectScoped([this] {
            if (isVisible()) {
                refresh();
            }
        }));
    };
    follow(app_.palettesChanged);
    follow(app_.paletteSelection.changed());
    resize(520, 440);
}

PaletteAuditWindow::~PaletteAuditWindow() = default;

void PaletteAuditWindow::refresh() {
    // Remember the shown tab so the rebuild can return to it if that index still exists
    // afterwards.
    const int shownTab = tabs_->currentIndex();
    // Every tab is torn down and built again from a fresh report. removeTab does not delete its
    // page, so each page goes to deleteLater.
    while (tabs_->count() > 0) {
        QWidget* page = tabs_->widget(0);
        tabs_->removeTab(0);
        page->deleteLater();
    }
    // Without a selected palette there is no report, and the window shows only the prompt with no
    // tabs.
    const auto report = app::auditSelectedPalette(app_, threshold_->value());
    if (!report) {
        title_->setText(tr("Select a palette in the library to audit it."));
        return;
    }
    title_->setText(tr("%1: %n color(s)", nullptr, static_cast<int>(report->colors.size()))
                        .arg(qs(report->title)));
    // One tab per vision. A vision with a deficiency shows its swatches through VisionSimulator;
    // one without a deficiency shows the colors unchanged.
    for (const auto& vision : report->visions) {
        // The swatches as this vision sees them.
        const auto seen = [&vision](const ColorValue& color) {
            return vision.deficiency ? VisionSimulator(*vision.deficiency).simulate(color) : color;
        };
        auto* pairs = table({tr("First"), tr("Second"), tr("\u0394E00")}, tabs_);
        for (const auto& pair : vision.closePairs) {
            // pair.first and pair.second index into report->colors, so every tab takes its labels
            // and colors from the same list.
            const auto& a = report->colors[pair.first];
            const auto& b = report->colors[pair.second];
            auto* item = new QTreeWidgetItem(pairs);
            item->setIcon(0, swatchIcon(seen(a.color), kSwatchSize));
            item->setText(0, qs(a.label));
            item->setIcon(1, swatchIcon(seen(b.color), kSwatchSize));
            item->setText(1, qs(b.label));
            item->setText(2, QString::number(pair.deltaE, 'f', 2));
        }
        const QString name = tr(vision.name);
        // The tab title carries the count of close pairs, for example "name (3)" for three pairs,
        // and only the bare name when there are none.
        tabs_->addTab(pairs, vision.closePairs.empty()
                                 ? name
                                 : tr("%1 (%2)").arg(name).arg(vision.closePairs.size()));
        // An empty list gets one placeholder row naming the threshold, so the tab is never blank.
        if (vision.closePairs.empty()) {
            auto* none = new QTreeWidgetItem(pairs);
            none->setText(0, tr("No two colors closer than %1").arg(report->threshold));
        }
    }
    // The contrast tab is always added last, and its swatches are never simulated.
    auto* contrast = table({tr("Color"), tr("On white"), tr("On black")}, tabs_);
    for (const auto& color : report->colors) {
        auto* item = new QTreeWidgetItem(contrast);
        item->setIcon(0, swatchIcon(color.color, kSwatchSize));
        item->setText(0, qs(color.label));
        item->setText(1, verdict(color.againstWhite));
        item->setText(2, verdict(color.againstBlack));
    }
    tabs_->addTab(contrast, tr("Contrast"));
    // The range check matters because the number of tabs depends on the report's visions and can
    // shrink between refreshes.
    if (shownTab >= 0 && shownTab < tabs_->count()) {
        tabs_->setCurrentIndex(shownTab);
    }
}

} // namespace tw::qt
