#include "QtWindows.h"

#include "MainWindow.h"
#include "QtColors.h"
#include "qt/WebEngineServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace tw::qt {

double QtWindows::mainWindowWidth() const {
    return main_ ? main_->width() : 0.0;
}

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
        main_->move(available.center() - main_->rect().center());
    }
}

bool QtWindows::isPreviewWindowVisible() const {
    return preview_ && preview_->isVisible();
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
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isWindow() && w->isVisible() && w != main_) {
            w->hide();
        }
    }
}

void QtWindows::showPreviewWindow() {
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
        // The web engine is loaded with the first preview.
        QString error;
        WebEngineServices* webEngine = webEngineServices(&error);
        if (webEngine == nullptr) {
            QMessageBox::warning(main_, QObject::tr("Preview"),
                                 QObject::tr("The preview cannot be shown: %1").arg(error));
            return nullptr;
        }
        preview_ = webEngine->createPreviewWindow();
        preview_->setAttribute(Qt::WA_DeleteOnClose, false);
        preview_->setWindowTitle(QObject::tr("Preview"));
        preview_->resize(900, 700);
    }
    return preview_;
}

void QtWindows::loadHTML(std::string_view html) {
    if (QWidget* window = previewWindow()) {
        webEngineServices(nullptr)->showPage(window, qs(html));
    }
}

qt::ColorPanel* PanelColorPort::panel() {
    if (!panel_) {
        panel_ = new qt::ColorPanel();
        QObject::connect(panel_, &qt::ColorPanel::colorChanged, panel_,
                         [this](const ColorValue& color) {
                             current_ = color;
                             if (handler_) {
                                 handler_(color);
                             }
                         });
        if (current_) {
            panel_->setColor(*current_);
        }
        if (pickerServices_) {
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

void PanelColorPort::configureForCurrentColor() {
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
        panel_->hide();
    }
}

} // namespace tw::qt
