// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtWindows.h"

#include "MainWindow.h"
#include "QtColors.h"
#include "preview/PreviewTemplates.h"
#include "qt/picking/ScreenEyedropper.h"
#include "qt/preview/WebEngineServices.h"
#include "qt/widgets/ColorVisionEffect.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace tw::qt {

// Serves the controller's window interface with the main window and a preview window made on
// demand, plus a color-panel port that makes its panel on first use. The main window is attached
// after construction and held by a QPointer, so main-window calls do nothing before it is attached
// or after it is destroyed. The first previewWindow call builds a frame with a template switcher
// and shortcuts, then loads the web engine and adds its view. If loading fails, the frame is
// deleted and a warning shown, and the next call tries again. loadHTML shows each page, puts any
// pixel transform back on the engine's current software surface and makes the switcher name the
// shown template. PanelColorPort keeps the current color and plug-in folders until its panel
// exists, then applies them to it.
QtWindows::~QtWindows() {
    delete previewFrame_.data(); // its switcher calls back into this object
}

double QtWindows::mainWindowWidth() const {
    // 0.0 while no main window is attached.
    return main_ ? main_->requestedWidth() : 0.0;
}

// The animate flag is ignored, and the width is truncated to whole pixels.
void QtWindows::setMainWindowWidth(double width, bool) {
    if (main_) {
        main_->applyWidth(static_cast<int>(width));
    }
}

void QtWindows::centerWindows() {
    if (!main_) {
        return;
    }
    if (const QScreen* screen = main_->screen()) {
        const QRect available = screen->availableGeometry();
        // Subtracting the window's own center from the available area's center gives its top-left.
        // For example, a 400×300 window on an area centered at (960, 540) moves to about (761,
        // 391).
        main_->move(available.center() - main_->rect().center());
    }
}

bool QtWindows::isPreviewWindowVisible() const {
    // The QPointer turns null once the frame is deleted, so this is then false.
    return previewFrame_ && previewFrame_->isVisible();
}

void QtWindows::showMainWindow() {
    if (main_) {
        main_->show();
        main_->raise();
        main_->activateWindow();
    }
}

void QtWindows::closeMainWindow() {
    if (main_) {
        main_->close();
    }
}

void QtWindows::activateApplication() {
    showMainWindow();
}

void QtWindows::hideApplication() {
    hideApplicationWindows(main_);
}

void QtWindows::showPreviewWindow() {
    // This may build the window first; it returns null when the web engine cannot be loaded.
    QWidget* window = previewWindow();
    if (window == nullptr) {
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* QtWindows::previewWindow() {
    if (!preview_) {
        // The page with a switcher of the three templates above it; the template shortcuts
        // and closing work while the window has the focus.
        auto* frame = new QWidget(nullptr, Qt::Window);
        // Closing only hides the frame, so the preview and its loaded engine stay for the next
        // show.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        frame->setWindowTitle(QObject::tr("Preview"));
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 6, 0, 0);
        layout->setSpacing(6);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(10, 0, 10, 0);
        auto* choice = new QComboBox(frame);
        choice->setAccessibleName(QObject::tr("Preview template"));
        for (const auto& shown : kPreviewTemplates) {
            // The same tag is the item data and the shortcut digit: tag 2 gives Ctrl+2.
            const int tag = static_cast<int>(storedPreviewTag(shown.tag));
            choice->addItem(QObject::tr(shown.name), tag);
            auto* shortcut = new QAction(frame);
            shortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(tag)));
            // Works only while the preview frame is the active window, not from the main window.
            shortcut->setShortcutContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QAction::triggered, frame, [this, tag] {
                if (choosePreview_) {
                    choosePreview_(tag);
                }
            });
            frame->addAction(shortcut);
        }
        auto* close = new QAction(frame);
        close->setShortcuts({QKeySequence::Close, QKeySequence(Qt::Key_Escape)});
        QObject::connect(close, &QAction::triggered, frame, &QWidget::close);
        frame->addAction(close);
        // The item data carries the tag, so the handler gets the tag and not the 0-based index.
        QObject::connect(choice, &QComboBox::activated, frame, [this, choice](int index) {
            if (choosePreview_) {
                choosePreview_(choice->itemData(index).toInt());
            }
        });
        bar->addWidget(new QLabel(QObject::tr("Template"), frame));
        bar->addWidget(choice);
        bar->addStretch(1);
        layout->addLayout(bar);
        placeOnScreen(frame, QSize(900, 700), main_);
        // The web engine is loaded with the first preview, which takes seconds on a busy
        // machine: the window says so meanwhile.
        auto* loading = new QLabel(QObject::tr("Loading the preview…"), frame);
        loading->setObjectName(QStringLiteral("previewLoading"));
        loading->setAlignment(Qt::AlignCenter);
        layout->addWidget(loading, 1);
        // The frame is shown and pending paint events are processed, excluding user input, so the
        // loading label is drawn before webEngineServices blocks the thread.
        frame->show();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // Drawn before the engine blocks this thread.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QString error;
        WebEngineServices* webEngine = webEngineServices(&error);
        QApplication::restoreOverrideCursor();
        // The label is removed on both outcomes, and the cursor has already been restored.
        delete loading;
        if (webEngine == nullptr) {
            // preview_ is still null, so the next previewWindow call retries the whole build.
            delete frame;
            QMessageBox::warning(main_, QObject::tr("Preview"),
                                 QObject::tr("The preview cannot be shown: %1").arg(error));
            return nullptr;
        }
        preview_ = webEngine->createPreviewWindow();
        // The engine's view becomes a child widget inside the frame instead of its own window.
        preview_->setParent(frame, Qt::Widget);
        layout->addWidget(preview_, 1);
        preview_->show(); // the window is on screen already
        // The frame is stored only after success, so isPreviewWindowVisible stays false until
        // then.
        previewFrame_ = frame;
        previewChoice_ = choice;
    }
    return previewFrame_;
}

void QtWindows::loadHTML(std::string_view html) {
    if (previewWindow() == nullptr) {
        return;
    }
    webEngineServices(nullptr)->showPage(preview_, qs(html));
    // The web engine may have made a new drawing surface for the view since the last page.
    if (previewTransform_) {
        attachPreviewTransform();
    }
    if (currentPreview_) {
        // The switcher names the template of the page shown.
        const QSignalBlocker quiet(previewChoice_.data());
        // The current tag is clamped to 1..3 and made 0-based: 0 selects index 0, 5 selects index
        // 2. The blocker keeps the switcher's signals quiet while it follows the page.
        previewChoice_->setCurrentIndex(std::clamp(currentPreview_(), 1, 3) - 1);
    }
}

bool QtWindows::drawThrough(PixelTransform transform) {
    // The transform is stored even when there is no surface yet, so a later loadHTML attaches it.
    previewTransform_ = std::move(transform);
    if (previewEffect_) {
        previewEffect_->setTransform(previewTransform_); // drawn anew
    }
    // False when there is no preview yet, or when the engine does not draw the view in software.
    return attachPreviewTransform();
}

bool QtWindows::attachPreviewTransform() {
    QWidget* surface =
        preview_ ? webEngineServices(nullptr)->softwareDrawingSurface(preview_) : nullptr;
    if (surface == nullptr) {
        return false;
    }
    // A new effect is made only when a transform is set and there is no effect yet or it sits on
    // an older surface. Otherwise the existing effect is kept.
    if (previewTransform_ && (!previewEffect_ || previewEffect_->parent() != surface)) {
        previewEffect_ = new ColorVisionEffect(surface);
        surface->setGraphicsEffect(previewEffect_); // replaces (and deletes) an earlier one
        previewEffect_->setTransform(previewTransform_);
    }
    return true;
}

qt::ColorPanel* PanelColorPort::panel() {
    // The panel is made on first use, as a top-level window with no parent.
    if (!panel_) {
        panel_ = new qt::ColorPanel();
        // The panel is the connection's context, so the connection ends with it; current_ follows
        // every reported change.
        QObject::connect(panel_, &qt::ColorPanel::colorChanged, panel_,
                         [this](const ColorValue& color) {
                             current_ = color;
                             if (handler_) {
                                 handler_(color);
                             }
                         });
        // A color set before the panel existed is applied now.
        if (current_) {
            panel_->setColor(*current_);
        }
        if (pickerServices_) {
            // Plug-ins load only when hostPickerPlugins ran before the panel was made; later calls
            // only store the folders.
            panel_->loadPickerPlugins(pickerFolders_, *pickerServices_);
        }
    }
    return panel_;
}

void PanelColorPort::hostPickerPlugins(std::vector<std::filesystem::path> folders,
                                       qt::PickerServices services) {
    pickerFolders_ = std::move(folders);
    pickerServices_.emplace(services);
}

void PanelColorPort::setCurrentColor(const ColorValue& color) {
    current_ = color;
    if (panel_) {
        panel_->setColor(color);
    }
}

void PanelColorPort::pickFromScreen() {
    qt::ColorPanel* p = panel();
    // Connected once, so repeated picks do not add handlers that would each show the panel.
    if (!unavailableShowsPanel_) {
        unavailableShowsPanel_ = QObject::connect(p->eyedropper(), &ScreenEyedropper::unavailable,
                                                  p, [this] { showForCurrentColor(); });
    }
    p->startEyedropper();
}

void PanelColorPort::configureForCurrentColor() {
    // Configuring only makes sure the panel exists, with the current color and plug-ins applied.
    panel();
}

void PanelColorPort::showForCurrentColor() {
    qt::ColorPanel* p = panel();
    p->show();
    p->raise();
    p->activateWindow();
}

void PanelColorPort::close() {
    if (panel_) {
        // The panel is hidden but not destroyed, so its state and plug-ins stay for the next show.
        panel_->hide();
    }
}

} // namespace tw::qt
