#include "QtWindows.h"

#include "MainWindow.h"
#include "QtColors.h"

#include <QApplication>
#include <QColorDialog>
#include <QScreen>
#include <QWebEngineView>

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

QWebEngineView* QtWindows::previewWindow() {
    if (!preview_) {
        preview_ = new QWebEngineView();
        preview_->setAttribute(Qt::WA_DeleteOnClose, false);
        preview_->setWindowTitle(QObject::tr("Preview"));
        preview_->resize(900, 700);
    }
    return preview_;
}

void QtWindows::loadHTML(std::string_view html) {
    previewWindow()->setHtml(qs(html));
}

QColorDialog* DialogColorPanel::dialog() {
    if (!dialog_) {
        dialog_ = new QColorDialog();
        dialog_->setWindowTitle(QObject::tr("Colors"));
        dialog_->setOption(QColorDialog::ShowAlphaChannel, true);
        dialog_->setOption(QColorDialog::NoButtons, true);
        dialog_->setWindowFlag(Qt::Tool, true);
        QObject::connect(dialog_, &QColorDialog::currentColorChanged, dialog_,
                         [this](const QColor& color) {
                             if (!settingColor_ && handler_) {
                                 handler_(color);
                             }
                         });
    }
    return dialog_;
}

void DialogColorPanel::setCurrentColor(const QColor& color) {
    if (!dialog_ || dialog_->currentColor() == color) {
        return;
    }
    settingColor_ = true;
    dialog_->setCurrentColor(color);
    settingColor_ = false;
}

void DialogColorPanel::configureForCurrentColor() {
    dialog();
}

void DialogColorPanel::showForCurrentColor() {
    QColorDialog* d = dialog();
    d->show();
    d->raise();
    d->activateWindow();
}

void DialogColorPanel::close() {
    if (dialog_) {
        dialog_->hide();
    }
}

} // namespace tw::qt
