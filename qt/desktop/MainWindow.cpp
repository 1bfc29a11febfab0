// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "LibraryPane.h"
#include "Popovers.h"
#include "PreferencesDialog.h"
#include "QtColors.h"
#include "RecordSheets.h"
#include "app/AppSettingKeys.h"
#include "app/WebAddresses.h"
#include "colormodel/ColorNotation.h"
#include "colormodel/CssColorWriting.h"
#include "platform/ColorPanel.h"
#include "platform/SettingsStore.h"
#include "preview/PreviewTemplates.h"
#include "qt/support/QtText.h"
#include "qt/widgets/ColorTextDrop.h"
#include "qt/widgets/ElidingLabel.h"
#include "qt/widgets/SwatchButton.h"
#include "widgets/AdobeSendRow.h"
#include "widgets/TWSplitView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace tw::qt {

namespace {

// The column's width under a short name for the helpers and methods below.
constexpr int kColumnWidth = MainWindow::kColumnWidth;

// Where the window's position and size and the library pane's division are kept.
constexpr const char* kMainWindowGeometryKey = "mainWindowGeometry";
// Both are kept as base64 text, since the store takes strings (see saveWindowState).
constexpr const char* kLibrarySplitterKey = "librarySplitterState";

// Values are selectable by mouse and keyboard so they can be copied by hand; the small minimum
// keeps an empty label from collapsing to nothing.
QLabel* valueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setMinimumWidth(10);
    return label;
}

// The label is never narrower than the widest text it shows, in its font.
void fitWidest(QLabel* label, const QString& widest) {
    // Two pixels over the measured text, e.g. a text 88 pixels wide gives a minimum of 90, so the
    // widest value shows whole.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 2);
}

QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    // Nine tenths of the font's size, in the placeholder color, so captions stay quieter than the
    // values beside them.
    f.setPointSizeF(f.pointSizeF() * 0.9);
    label->setFont(f);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QPushButton* smallButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // Not an automatic default, so Enter in the window does not press it.
    b->setAutoDefault(false);
    // As wide as its text in the font and style in use, no wider.
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return b;
}

// A choice as narrow as a few characters: its long entries do not widen the window.
void keepNarrow(QComboBox* choice) {
    // Twelve characters of width whatever the entries are; the open list still shows them whole.
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setMinimumContentsLength(12);
}

} // namespace

QIcon applicationIcon() {
    // Three overlapping discs of a scheme, drawn at the size asked for.
    QPixmap pixmap(256, 256);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor colors[3] = {QColor(0xf2, 0x8c, 0x28), QColor(0x3a, 0x8d, 0xde),
                              QColor(0x5b, 0xc2, 0x56)};
    const QPointF centers[3] = {{96, 100}, {160, 100}, {128, 156}};
    for (int i = 0; i < 3; ++i) {
        QColor c = colors[i];
        // Each disc is drawn slightly translucent, so where two overlap they blend.
        c.setAlphaF(0.85f);
        p.setBrush(c);
        p.drawEllipse(centers[i], 70, 70);
    }
    p.end();
    return QIcon(pixmap);
}

// The order matters: the column and the pane exist before the menus and the tray, and
// bindToController comes last because each follow runs its handler at once and touches those
// widgets.
MainWindow::MainWindow(app::AppDelegate& app, platform::SettingsStore& settings,
                       platform::ColorPanel& colorPanel)
    : app_(app), settings_(settings), colorPanel_(colorPanel) {
    setWindowTitle(QStringLiteral("Tintwell PRO"));
    setWindowIcon(applicationIcon());
    setAcceptDrops(true);
    // Kept as a function, so the tray host is asked at each close and each opening of the
    // preferences rather than once.
    trayAvailable_ = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    // The color column and the library pane, each with a real minimum: the window cannot be
    // made narrower than both, and the column grows with the window.
    splitter_ = new widgets::TWSplitView(Qt::Horizontal, this);
    column_ = buildColorColumn();
    splitter_->addWidget(column_);
    libraryPane_ = new LibraryPane(app_, settings_, splitter_);
    // The pane's least width plus the column's and the handle's make kOpenWidth.
    libraryPane_->setMinimumWidth(kOpenWidth - kColumnWidth - splitter_->handleWidth());
    splitter_->addWidget(libraryPane_);
    // Equal stretch: extra width is shared between the column and the pane.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);
    buildMenus();
    buildTrayIcon();
    bindToController();
    // The window starts as wide as the column alone; applyWidth below makes that the closed
    // layout, which restoreWindowState may later open.
    resize(kColumnWidth, 640);
    applyWidth(kColumnWidth);
}

MainWindow::~MainWindow() = default;

template <typename T, typename F>
void MainWindow::follow(app::Property<T>& property, F&& onChange) {
    // Each change reads the property again and passes its value; the handler holds the property by
    // reference, so the property must outlive the connection kept in connections_.
    auto handler = [&property, onChange = std::forward<F>(onChange)] { onChange(property.get()); };
    // Run once now, so the widget shows the current value before any change arrives.
    handler();
    connections_.push_back(property.changed().connectScoped(std::move(handler)));
}

void MainWindow::follow(app::Signal& signal, std::function<void()> onChange) {
    // The same as above for a signal without a value: one run now, then one on each emit.
    onChange();
    connections_.push_back(signal.connectScoped(std::move(onChange)));
}

QWidget* MainWindow::buildColorColumn() {
    auto* column = new QWidget(this);
    // The column is never narrower than its fixed width; closedWidth may raise this for wide
    // texts.
    column->setMinimumWidth(kColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);

    // Title-bar accessory: library, search, history.
    auto* bar = new QHBoxLayout;
    inspectorButton_ = new QToolButton(column);
    inspectorButton_->setText(tr("Library"));
    inspectorButton_->setCheckable(true);
    inspectorButton_->setToolTip(tr("Show or hide the library (Ctrl+L)"));
    searchButton_ = new QToolButton(column);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchButton_->setText(tr("Search"));
    searchButton_->setToolTip(tr("Find a color in the library (Ctrl+F)"));
    historyButton_ = new QToolButton(column);
    historyButton_->setText(tr("History"));
    historyButton_->setToolTip(tr("Recent colors (Ctrl+Y)"));
    bar->addWidget(inspectorButton_);
    bar->addStretch(1);
    bar->addWidget(searchButton_);
    bar->addWidget(historyButton_);
    layout->addLayout(bar);
    // The button only asks the controller; its checked state comes back through inspectorOpen in
    // bindToController.
    connect(inspectorButton_, &QToolButton::clicked, this, [this] { app_.toggleInspector(); });
    connect(searchButton_, &QToolButton::clicked, this, [this] { showSearchPopover(); });
    connect(historyButton_, &QToolButton::clicked, this, [this] { showHistoryPopover(); });

    // The current-color well.
    well_ = new SwatchButton(column);
    well_->setCornerRadius(10);
    well_->setMinimumHeight(96);
    well_->setToolTip(tr("The current color: click to open the color panel"));
    well_->setAccessibleName(tr("Current color"));
    // A color text dropped on the well (any CSS color) becomes the current color.
    new ColorTextDrop(well_, [this](const std::string& text) { app_.takeColorText(text); });
    layout->addWidget(well_);
    spinner_ = new QProgressBar(column);
    spinner_->setRange(0, 0); // turns without a known end
    spinner_->setMaximumHeight(6);
    spinner_->setTextVisible(false);
    spinner_->setAccessibleName(tr("Looking for the image's color"));
    // Hidden until setBusy(true).
    spinner_->hide();
    layout->addWidget(spinner_);
    connect(well_, &SwatchButton::clicked, this, [this] {
        // While the start prompt shows, a click on the well starts the pick, like the prompt's
        // link; after that it opens the color panel.
        if (app_.startPrompt() == app::StartPrompt::visible) {
            app_.clickAction();
        } else {
            colorPanel_.showForCurrentColor();
        }
    });

    // The start prompt, or the information view in its place.
    startPrompt_ = new QLabel(tr("<p align=center><b>Pick a color to start.</b><br>"
                                 "Click the well above or <a href=\"pick\">open the color "
                                 "panel</a>, or drop an image on this window.</p>"),
                              column);
    startPrompt_->setWordWrap(true);
    startPrompt_->setMinimumHeight(120);
    // Every link in the prompt runs the same action; the href is not looked at.
    connect(startPrompt_, &QLabel::linkActivated, this, [this] { app_.clickAction(); });
    layout->addWidget(startPrompt_);

    infoView_ = new QWidget(column);
    auto* grid = new QGridLayout(infoView_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // The name can be long, so it is elided and keeps its full text for display elsewhere.
    info_.name = new ElidingLabel(infoView_);
    info_.name->setAccessibleName(tr("Color name"));
    QFont nameFont = info_.name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.25);
    nameFont.setBold(true);
    info_.name->setFont(nameFont);
    grid->addWidget(info_.name, 0, 0, 1, 3);
    info_.rgb = valueLabel(infoView_);
    info_.rgbPercent = valueLabel(infoView_);
    info_.hex = valueLabel(infoView_);
    info_.hsb = valueLabel(infoView_);
    info_.cmyk = valueLabel(infoView_);
    info_.alpha = valueLabel(infoView_);
    // Each value label reserves room for its longest possible text, so the grid does not shift as
    // values change.
    fitWidest(info_.rgb, QStringLiteral("255, 255, 255"));
    fitWidest(info_.rgbPercent, QStringLiteral("rgb(100%,100%,100%)"));
    fitWidest(info_.hex, QStringLiteral("#FFFFFF   #FFFFFF"));
    fitWidest(info_.hsb, QStringLiteral("360°   100%   100%"));
    fitWidest(info_.cmyk, QStringLiteral("100%, 100%, 100%, 100%"));
    auto* rgbButton = smallButton(tr("RGB"), infoView_);
    auto* hexButton = smallButton(tr("HEX"), infoView_);
    auto* cmykButton = smallButton(tr("CMYK"), infoView_);
    rgbButton->setToolTip(tr("Type RGB values"));
    hexButton->setToolTip(tr("Type a HEX value"));
    cmykButton->setToolTip(tr("Type CMYK values"));
    rgbButton->setAccessibleName(tr("Type RGB values"));
    hexButton->setAccessibleName(tr("Type a HEX value"));
    cmykButton->setAccessibleName(tr("Type CMYK values"));
    // The percentages get a line of their own: "rgb(100%,100%,100%)" does not fit beside the
    // bytes at the column's width.
    grid->addWidget(rgbButton, 1, 0);
    grid->addWidget(info_.rgb, 1, 1, 1, 2);
    grid->addWidget(info_.rgbPercent, 2, 1, 1, 2);
    grid->addWidget(hexButton, 3, 0);
    grid->addWidget(info_.hex, 3, 1, 1, 2);
    grid->addWidget(captionLabel(tr("HSB"), infoView_), 4, 0, Qt::AlignCenter);
    grid->addWidget(info_.hsb, 4, 1, 1, 2);
    grid->addWidget(cmykButton, 5, 0);
    grid->addWidget(info_.cmyk, 5, 1, 1, 2);
    grid->addWidget(captionLabel(tr("Alpha"), infoView_), 6, 0, Qt::AlignCenter);
    grid->addWidget(info_.alpha, 6, 1, 1, 2);
    // The notation CSS authors now write, below the other notations.
    info_.oklch = valueLabel(infoView_);
    info_.oklch->setObjectName(QStringLiteral("oklchLine"));
    grid->addWidget(captionLabel(tr("OKLCH"), infoView_), 7, 0, Qt::AlignCenter);
    grid->addWidget(info_.oklch, 7, 1, 1, 2);
    // Only the last value column takes spare width, so the buttons and captions keep their size.
    grid->setColumnStretch(2, 1);
    layout->addWidget(infoView_);
    // The number picks the popover in showTypingPopover: 0 RGB, 1 HEX, 2 CMYK.
    connect(rgbButton, &QPushButton::clicked, this,
            [this, rgbButton] { showTypingPopover(0, rgbButton); });
    connect(hexButton, &QPushButton::clicked, this,
            [this, hexButton] { showTypingPopover(1, hexButton); });
    connect(cmykButton, &QPushButton::clicked, this,
            [this, cmykButton] { showTypingPopover(2, cmykButton); });

    // The scheme: the rule and its five colors.
    layout->addSpacing(4);
    layout->addWidget(captionLabel(tr("Scheme"), column));
    ruleChoice_ = new QComboBox(column);
    for (const auto& rule : schemeKindTable()) {
        // Each entry carries its stored kind number as data, which both the handler below and the
        // schemeKind follow look up.
        ruleChoice_->addItem(tr(rule.menuName),
                             static_cast<qlonglong>(storedSchemeKind(rule.kind)));
    }
    ruleChoice_->setToolTip(tr("The harmony rule of the five scheme colors"));
    ruleChoice_->setAccessibleName(tr("Scheme rule"));
    keepNarrow(ruleChoice_);
    layout->addWidget(ruleChoice_);
    // activated fires only for the user's choices, not for setCurrentIndex in bindToController, so
    // showing the controller's kind sends nothing back.
    connect(ruleChoice_, &QComboBox::activated, this, [this](int index) {
        app_.colorAction(schemeKindCarried(ruleChoice_->itemData(index).toLongLong()));
    });
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(6);
    for (std::size_t i = 0; i < schemeSwatches_.size(); ++i) {
        auto* swatch = new SwatchButton(column);
        swatch->setMinimumHeight(40);
        swatch->setAccessibleName(tr("Scheme color %1").arg(i + 1));
        schemeSwatches_[i] = swatch;
        swatches->addWidget(swatch);
        // The swatches carry tags 1 to 5: swatch i has tag i + 1.
        const int tag = static_cast<int>(i + 1);
        connect(swatch, &SwatchButton::clicked, this, [this, tag] { app_.setSubColorToMain(tag); });
    }
    layout->addLayout(swatches);

    // The code string.
    layout->addSpacing(4);
    layout->addWidget(captionLabel(tr("Code"), column));
    notationChoice_ = new QComboBox(column);
    for (const auto& n : colorNotationTable()) {
        // Each notation's stored number is the item's data, the same number kept under kKindTag.
        notationChoice_->addItem(tr(n.menuName),
                                 static_cast<qlonglong>(storedColorNotation(n.notation)));
    }
    notationChoice_->setToolTip(tr("The notation of the code string"));
    notationChoice_->setAccessibleName(tr("Code string notation"));
    keepNarrow(notationChoice_);
    layout->addWidget(notationChoice_);
    connect(notationChoice_, &QComboBox::activated, this, [this](int index) {
        // The choice is written to the settings, which the code string and dragged library colors
        // both read; the controller is then asked to write the information again.
        settings_.setInteger(app::settings::kKindTag,
                             notationChoice_->itemData(index).toLongLong());
        app_.updateColorInfoAction();
    });
    auto* codeRow = new QHBoxLayout;
    colorString_ = valueLabel(column);
    colorString_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    colorString_->setWordWrap(true);
    colorString_->setFrameShape(QFrame::StyledPanel);
    colorString_->setMargin(4);
    copyButton_ = new QPushButton(tr("Copy"), column);
    copyButton_->setToolTip(tr("Copy the code string (Ctrl+Shift+C)"));
    copyButton_->setAccessibleName(tr("Copy code string"));
    colorString_->setAccessibleName(tr("Code string"));
    copyButton_->setAutoDefault(false);
    codeRow->addWidget(colorString_, 1);
    codeRow->addWidget(copyButton_);
    layout->addLayout(codeRow);
    connect(copyButton_, &QPushButton::clicked, this, [this] { app_.copyToClipboard(); });
    layout->addSpacing(4);
    // Sending needs a script runner; where none exists the row is not shown.
    auto* sendTo = new QWidget(column);
    sendTo->setObjectName(QStringLiteral("sendToRow"));
    auto* sendToLayout = new QVBoxLayout(sendTo);
    sendToLayout->setContentsMargins(0, 0, 0, 0);
    sendToLayout->addWidget(captionLabel(tr("Send to"), sendTo));
    sendToLayout->addWidget(buildAdobeRow(integration::AdobeTarget::photoshop, sendTo));
    sendToLayout->addWidget(buildAdobeRow(integration::AdobeTarget::illustrator, sendTo));
    // Decided once, when the column is built.
    sendTo->setVisible(app_.canSendToAdobe());
    layout->addWidget(sendTo);
    layout->addStretch(1);
    return column;
}

QWidget* MainWindow::buildAdobeRow(integration::AdobeTarget target, QWidget* parent) {
    // The target decides the tool tips and which controller action receives the tag of the pressed
    // button.
    const bool photoshop = target == integration::AdobeTarget::photoshop;
    widgets::AdobeSendRowSetup setup;
    setup.makeButton = [](const QString& title, const QString& toolTip, QWidget* row) {
        QPushButton* button = smallButton(title, row);
        button->setToolTip(toolTip);
        return button;
    };
    setup.firstToolTip = photoshop ? tr("Make the current color Photoshop's foreground color")
                                   : tr("Make the current color Illustrator's fill color");
    setup.secondToolTip = photoshop ? tr("Make the current color Photoshop's background color")
                                    : tr("Make the current color Illustrator's stroke color");
    setup.chosenApplication = app_.adobeApplication(target);
    setup.chooseApplication = [this, target](const std::string& name) {
        app_.chooseAdobeApplication(target, name);
    };
    setup.send = [this, photoshop](long long tag) {
        if (photoshop) {
            app_.psAction(tag);
        } else {
            app_.aiAction(tag);
        }
    };
    // Only the row widget is kept; the row carries its own buttons and connections.
    return widgets::buildAdobeSendRow(target, setup, parent).row;
}

void MainWindow::buildMenus() {
    // An empty key sequence sets no shortcut; each action is returned so it can join the lists
    // that refreshPaletteCommands turns on and off.
    auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto handler) {
        QAction* action = menu->addAction(text);
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
        }
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    add(file, tr("Import ColorSchemer Studio XML..."), {}, [this] { app_.importXML(); });
    paletteCommands_.push_back(
        add(file, tr("Export Palette as Swatches (ASE)..."), {}, [this] { app_.exportASE(); }));
    paletteCommands_.push_back(
        add(file, tr("Export Palette as HTML..."), {}, [this] { app_.exportHTML(); }));
    paletteCommands_.push_back(
        add(file, tr("Export Palette as PDF..."), {}, [this] { app_.exportPDF(); }));
    file->addSeparator();
    add(file, tr("Import Library..."), {}, [this] { app_.importLibrary(); });
    add(file, tr("Export Library..."), {}, [this] { app_.exportLibrary(); });
    file->addSeparator();
    // Import Palette… reads every palette file Tintwell knows (the kind from the content).
    add(file, tr("Import Palette..."), QKeySequence(tr("Ctrl+O")),
        [this] { app_.importAnyPaletteFile(); });
    paletteCommands_.push_back(add(file, tr("Export Palette..."), QKeySequence(tr("Ctrl+E")),
                                   [this] { app_.exportPalette(); }));
    paletteCommands_.push_back(add(file, tr("Export Palette As..."),
                                   QKeySequence(tr("Ctrl+Shift+E")),
                                   [this] { app_.exportPaletteAs(); }));
    paletteCommands_.push_back(add(file, tr("Send Palette to GIMP and Inkscape"), {},
                                   [this] { app_.sendPaletteToGimpAndInkscape(); }));
    file->addSeparator();
    // Ctrl+Q in every style: the style's own Quit keys may be none.
    add(file, tr("Quit"), QKeySequence(tr("Ctrl+Q")), [this] { requestQuit(); });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    add(edit, tr("Copy Code String"), QKeySequence(tr("Ctrl+Shift+C")),
        [this] { app_.copyToClipboard(); });
    add(edit, tr("Paste Color"), QKeySequence(tr("Ctrl+Shift+V")), [this] { app_.pasteColor(); });
    edit->addSeparator();
    add(edit, tr("Preferences..."), QKeySequence(tr("Ctrl+,")), [this] { showPreferences(); });

    QMenu* library = menuBar()->addMenu(tr("&Library"));
    add(library, tr("New Palette"), QKeySequence::New, [this] { app_.addPalette(); });
    paletteCommands_.push_back(
        add(library, tr("Edit Palette..."), {}, [this] { app_.editPalette(); }));
    paletteCommands_.push_back(
        add(library, tr("Delete Palette"), {}, [this] { app_.deletePalette(); }));
    library->addSeparator();
    // Adding a color needs a palette, so this action follows the palette selection.
    paletteCommands_.push_back(add(library, tr("New Color"), QKeySequence(tr("Ctrl+Shift+N")),
                                   [this] { app_.addColor(); }));
    colorCommands_.push_back(add(library, tr("Edit Color..."), {}, [this] { app_.editColor(); }));
    colorCommands_.push_back(add(library, tr("Delete Color"), {}, [this] { app_.deleteColor(); }));
    library->addSeparator();
    add(library, tr("Find..."), QKeySequence::Find, [this] { showSearchPopover(); });
    library->addSeparator();
    add(library, tr("Back Up Library Now"), {}, [this] { app_.store().createBackup(); });
    // The backups as they are when the menu opens, newest as the store lists them.
    QMenu* restore = library->addMenu(tr("Restore Library from Backup"));
    restore->setObjectName(QStringLiteral("restoreMenu"));
    // The list is rebuilt each time the menu opens, so backups made since are shown; each action
    // holds its own copy of the backup it restores.
    connect(restore, &QMenu::aboutToShow, this, [this, restore] {
        restore->clear();
        for (const auto& backup : app_.store().backups()) {
            restore->addAction(qs(backup.title), this,
                               [this, backup] { app_.store().selectBackup(backup); });
        }
        // With no backups the menu shows one disabled line instead of being empty.
        if (restore->isEmpty()) {
            restore->addAction(tr("No Backups Yet"))->setEnabled(false);
        }
    });

    QMenu* view = menuBar()->addMenu(tr("&View"));
    add(view, tr("Show or Hide Library"), QKeySequence(tr("Ctrl+L")),
        [this] { app_.toggleInspector(); });
    add(view, tr("History..."), QKeySequence(tr("Ctrl+Y")), [this] { showHistoryPopover(); });
    view->addSeparator();
    for (const auto& shown : kPreviewTemplates) {
        const int tag = static_cast<int>(storedPreviewTag(shown.tag));
        // The shortcut number is the stored preview tag, e.g. tag 2 gives Ctrl+2.
        add(view, tr("Preview: %1").arg(tr(shown.name)), QKeySequence(tr("Ctrl+%1").arg(tag)),
            [this, tag] { app_.previewAction(tag); });
    }
    add(view, tr("Edit Preview Templates..."), {}, [this] {
        // Without a template editor set, the command does nothing.
        if (editTemplates_) {
            editTemplates_();
        }
    });
    view->addSeparator();
    add(view, tr("Pick a Color..."), QKeySequence(tr("Ctrl+Shift+P")),
        [this] { colorPanel_.showForCurrentColor(); });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    add(help, tr("Tintwell Manual"), QKeySequence::HelpContents, [this] { app_.openManual(); });
    add(help, tr("Color Theory"), {}, [this] { app_.openTheory(); });
    add(help, tr("Tintwell Website"), {}, [this] { app_.openWebsite(); });
    add(help, tr("Support"), {}, [this] { app_.openSupport(); });
    help->addSeparator();
    add(help, tr("About Tintwell"), {}, [this] { showAbout(); });
}

void MainWindow::showAbout() {
    const QString home = qs(app::web::kHomePage);
    const QString support = qs(app::web::kSupportPage);
    // The version is the build's TINTWELL_VERSION; the two web addresses are both the link and its
    // text.
    QMessageBox box(QMessageBox::NoIcon, tr("About Tintwell"),
                    tr("<h3>Tintwell PRO %1</h3>"
                       "<p>A color tool for screen designers and developers.</p>"
                       "<p>Free software under the GNU General Public License, version 3 or "
                       "later: you may share and change it under its terms. It comes with no "
                       "warranty.</p>"
                       "<p><a href=\"%2\">%2</a><br><a href=\"%3\">%3</a></p>")
                        .arg(QStringLiteral(TINTWELL_VERSION), home, support),
                    QMessageBox::Close, this);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setIconPixmap(applicationIcon().pixmap(64, 64));
    box.setTextFormat(Qt::RichText);
    // Rich text with browser interaction makes the links clickable.
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    box.exec();
}

void MainWindow::buildTrayIcon() {
    tray_ = new QSystemTrayIcon(this);
    tray_->setIcon(applicationIcon());
    tray_->setToolTip(QStringLiteral("Tintwell"));
    auto* menu = new QMenu(this);
    // The controller hears of it first, then the window is shown and raised.
    const auto showTintwell = [this] {
        app_.showWindow();
        show();
        raise();
    };
    menu->addAction(tr("Show Tintwell"), this, showTintwell);
    // A left click on the tray item brings the window back, as tray items do on Linux desktops;
    // the menu is on the other button.
    connect(tray_, &QSystemTrayIcon::activated, this,
            [showTintwell](QSystemTrayIcon::ActivationReason reason) {
                // Trigger is the plain click; the context menu set below comes up on the other
                // button by itself.
                if (reason == QSystemTrayIcon::Trigger) {
                    showTintwell();
                }
            });
    menu->addAction(tr("Copy Code String"), this, [this] { app_.copyToClipboard(); });
    menu->addAction(tr("Preferences..."), this, [this] { showPreferences(); });
    menu->addSeparator();
    menu->addAction(tr("Quit"), this, [this] { requestQuit(); });
    tray_->setContextMenu(menu);
}

void MainWindow::bindToController() {
    // Every follow runs its handler once here, so all widgets start with the controller's current
    // state.
    follow(app_.wellColor, [this](const ColorValue& c) { well_->setColor(toQColor(c)); });
    follow(app_.information, [this](const ColorInformation& info) {
        info_.name->setFullText(qs(info.colorAsText));
        info_.rgb->setText(qs(info.rgb));
        info_.rgbPercent->setText(qs(info.rgbPercent));
        info_.hex->setText(qs(info.hex) + QStringLiteral("   ") + qs(info.hex2));
        info_.hsb->setText(qs(info.hue) + QStringLiteral("   ") + qs(info.saturation) +
                           QStringLiteral("   ") + qs(info.brightness));
        info_.cmyk->setText(qs(info.cmyk));
        info_.alpha->setText(qs(info.alpha));
        // The OKLCH text is made from the main color, not taken from the information.
        info_.oklch->setText(qs(oklchText(app_.mainColor())));
    });
    follow(app_.schemeColors, [this](const std::optional<std::array<ColorValue, 5>>& colors) {
        for (std::size_t i = 0; i < schemeSwatches_.size(); ++i) {
            // With no scheme the swatches are disabled and show no color.
            schemeSwatches_[i]->setEnabled(colors.has_value());
            schemeSwatches_[i]->setColor(colors ? toQColor((*colors)[i]) : QColor(Qt::transparent));
        }
    });
    follow(app_.schemeKind, [this](SchemeKind kind) {
        // A kind not in the list gives -1, which leaves the choice empty.
        const int index = ruleChoice_->findData(static_cast<qlonglong>(storedSchemeKind(kind)));
        ruleChoice_->setCurrentIndex(index);
    });
    follow(app_.colorString, [this](const std::string& text) {
        colorString_->setText(qs(text));
        // The choice is set again from the settings with each new code string, so it matches the
        // notation in use.
        refreshNotationChoice();
    });
    // The button stays in the layout and is only disabled.
    follow(app_.copyButtonVisible, [this](bool visible) { copyButton_->setEnabled(visible); });
    follow(app_.startPrompt, [this](app::StartPrompt) { updateStartPrompt(); });
    follow(app_.inspectorOpen, [this](bool open) { inspectorButton_->setChecked(open); });
    // Without a tray host the item is still wanted; it shows nowhere and closing the window
    // quits (closeEvent).
    follow(app_.statusItemPresent, [this](bool present) { tray_->setVisible(present); });
    follow(app_.floatingWindow, [this](bool floating) {
        // Read before the flags change: setting window flags hides a widget, so it is shown again
        // below only if it was visible.
        const bool visible = isVisible();
        const Qt::WindowFlags flags = floating ? windowFlags() | Qt::WindowStaysOnTopHint
                                               : windowFlags() & ~Qt::WindowStaysOnTopHint;
        // Unchanged flags touch nothing.
        if (flags != windowFlags()) {
            if (QWindow* handle = windowHandle()) {
                // Changed in place: a new native window would leave the open dialogs tied to
                // the old one, behind the window and looking frozen.
                overrideWindowFlags(flags);
                handle->setFlags(flags);
            } else {
                // Before a native window exists the ordinary call is enough.
                setWindowFlags(flags);
            }
        }
        // The title is set again after the flags change.
        setWindowTitle(QStringLiteral("Tintwell PRO"));
        if (visible) {
            show();
            keepDialogsAbove();
        }
    });
    // The palette commands depend on the palettes and on both selections, so all three refresh
    // them.
    follow(app_.palettesChanged, [this] { refreshPaletteCommands(); });
    follow(app_.paletteSelection, [this](const auto&) { refreshPaletteCommands(); });
    follow(app_.colorSelection, [this](const auto&) { refreshPaletteCommands(); });
    follow(app_.openSheet, [this](app::Sheet sheet) {
        // No sheet asked for: nothing opens.
        if (sheet == app::Sheet::none) {
            return;
        }
        // Opened after the current event, so that the action that asked for it has finished.
        QMetaObject::invokeMethod(
            this, [this, sheet] { runRecordSheet(app_, sheet, this); }, Qt::QueuedConnection);
    });
}

void MainWindow::refreshPaletteCommands() {
    // The menu counterpart of the library pane's buttons.
    const bool palette = app_.selectedPalette() != nullptr;
    const bool entry = app_.selectedColorEntry() != nullptr;
    for (QAction* action : paletteCommands_) {
        action->setEnabled(palette);
    }
    for (QAction* action : colorCommands_) {
        action->setEnabled(entry);
    }
}

void MainWindow::keepDialogsAbove() {
    // Dialogs open on the window belong above it, whatever layer the window is in now.
    for (auto* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        // Only visible direct child dialogs with native windows, and only while the main window
        // has one.
        if (dialog->isVisible() && dialog->windowHandle() && windowHandle()) {
            dialog->windowHandle()->setTransientParent(windowHandle());
            dialog->raise();
            dialog->activateWindow();
        }
    }
}

void MainWindow::saveWindowState() {
    // The geometry and the splitter are kept as base64 text.
    settings_.setText(kMainWindowGeometryKey, saveGeometry().toBase64().toStdString());
    settings_.setText(kLibrarySplitterKey, splitter_->saveState().toBase64().toStdString());
    // isVisibleTo reports the pane's own state even while the main window is hidden.
    settings_.setBool(app::settings::kInspectorVisible, libraryPane_->isVisibleTo(this));
}

void MainWindow::restoreWindowState() {
    const auto geometry = settings_.textValue(kMainWindowGeometryKey);
    // Without stored geometry nothing else is read.
    if (!geometry) {
        return; // a first start: the window is centered
    }
    const bool open = settings_.boolValue(app::settings::kInspectorVisible);
    // The widths are set first, so the size limits of the stored state let restoreGeometry take
    // the stored width; a closed layout's maximum would cut an open window's width.
    applyWidth(open ? kOpenWidth : kColumnWidth);
    restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*geometry)));
    if (const auto state = settings_.textValue(kLibrarySplitterKey)) {
        // The splitter is restored only when a stored state exists.
        splitter_->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(*state)));
    }
    // The pane follows the width, whatever the stored geometry holds.
    applyWidth(open ? std::max(width(), kOpenWidth) : kColumnWidth);
}

void MainWindow::refreshNotationChoice() {
    // The number is the notation the code string uses.
    const auto number = settings_.integerValue(app::settings::kKindTag);
    int index = notationChoice_->findData(static_cast<qlonglong>(number));
    // A stored number no item carries falls back to the hex notation.
    if (index < 0) {
        index = notationChoice_->findData(
            static_cast<qlonglong>(storedColorNotation(ColorNotation::hex)));
    }
    notationChoice_->setCurrentIndex(index);
}

void MainWindow::updateStartPrompt() {
    const auto state = app_.startPrompt();
    // Only the visible and the dismissed states show a part; a state that is neither shows
    // neither.
    startPrompt_->setVisible(state == app::StartPrompt::visible);
    infoView_->setVisible(state == app::StartPrompt::dismissed);
}

int MainWindow::closedWidth() const {
    // The texts in the font in use decide; the column's own width is the least.
    return std::max({kColumnWidth, column_->minimumSizeHint().width(), column_->minimumWidth()});
}

int MainWindow::openWidth() const {
    // The pane's need is the larger of its size hint and its set minimum.
    const int pane =
        std::max(libraryPane_->minimumSizeHint().width(), libraryPane_->minimumWidth());
    // Never below kOpenWidth, and wider when the column, the handle and the pane need more.
    return std::max(kOpenWidth, closedWidth() + splitter_->handleWidth() + pane);
}

int MainWindow::requestedWidth() const {
    // What the controller's width rule sees: an open library is at least the open width, a
    // closed one the column's width however wide the texts made it.
    return libraryPane_->isVisibleTo(this) ? width() : std::min(width(), kColumnWidth);
}

void MainWindow::applyWidth(int width) {
    // The threshold decides whether the pane shows: a width below it closes the library.
    const bool open = width >= kInspectorThreshold;
    libraryPane_->setVisible(open);
    const int least = open ? openWidth() : closedWidth();
    if (open) {
        // The pane's minimum is what remains of the least open width after the column and the
        // handle.
        libraryPane_->setMinimumWidth(least - closedWidth() - splitter_->handleWidth());
    }
    column_->setMinimumWidth(closedWidth());
    setMinimumWidth(least);
    // Closed, the window cannot be widened: the library would have to open first.
    setMaximumWidth(open ? QWIDGETSIZE_MAX : least);
    // Never below the least width of the chosen layout, whatever width was asked.
    resize(std::max(width, least), height());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    // Handled by QMainWindow alone.
    QMainWindow::resizeEvent(event);
}

void MainWindow::setBusy(bool busy) {
    // The bar turns without end while shown.
    spinner_->setVisible(busy);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying URLs are taken; anything else is ignored.
    if (event->mimeData()->hasUrls()) {
        // The well's pressed look marks the drop target; leave and drop both undo it.
        well_->setDown(true); // the well lights up while an image hovers over the window
        event->acceptProposedAction();
    }
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event) {
    well_->setDown(false);
    QMainWindow::dragLeaveEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    well_->setDown(false);
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Only local files pass; other URLs are dropped.
        if (url.isLocalFile()) {
            paths.push_back(ss(url.toLocalFile()));
        }
    }
    // The drop is taken even when no local file came with it.
    event->acceptProposedAction();
    // The handler is called only when one is set and at least one path exists.
    if (dropHandler_ && !paths.empty()) {
        dropHandler_(paths);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The controller may refuse; then the window stays open.
    if (!app_.windowShouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The tray item brings the window back; without one (hidden, or no tray host) nothing
    // could, so closing the window ends the application as Quit does.
    const bool trayKeepsApplication = tray_->isVisible() && trayAvailable_ && trayAvailable_();
    // The quit is queued so the close finishes before the application ends.
    if (!trayKeepsApplication && quit_) {
        QMetaObject::invokeMethod(this, quit_, Qt::QueuedConnection);
    }
}

void MainWindow::requestQuit() {
    // The quit hook, when set, ends the application; otherwise Qt's own quit does.
    if (quit_) {
        quit_();
    } else {
        QApplication::quit();
    }
}

void MainWindow::showTypingPopover(int which, QWidget* anchor) {
    // 0 is RGB, 1 HEX; every other number opens the CMYK popover.
    switch (which) {
    case 0:
        showRGBPopover(app_, anchor);
        break;
    case 1:
        showHEXPopover(app_, anchor);
        break;
    default:
        showCMYKPopover(app_, anchor);
        break;
    }
}

void MainWindow::showHistoryPopover() {
    // The controller hears of it first, then the list opens anchored to the history button.
    app_.showHistory();
    showHistoryList(app_, historyButton_);
}

void MainWindow::showSearchPopover() {
    // The controller hears of it first, then the list opens anchored to the search button.
    app_.showSearch();
    showSearchList(app_, searchButton_);
}

void MainWindow::showPreferences() {
    app_.showPreferences();
    // The dialog is told whether a tray host exists, or nothing when no check is set; exec keeps
    // it modal until closed.
    PreferencesDialog dialog(app_, settings_, this, preferencesSections_,
                             trayAvailable_ ? std::optional<bool>(trayAvailable_()) : std::nullopt);
    dialog.exec();
}

} // namespace tw::qt
