// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtHotKeyWindow.h"

#include "qt/support/WindowPlacement.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QUrl>

namespace tw::qt {

// True only while the attached window exists, is shown and holds the active-window state. A
// destroyed window reads as null through the QPointer, so the answer is then false.
bool QtHotKeyWindow::isMainWindowKey() const {
    return window_ && window_->isVisible() && window_->isActiveWindow();
}

void QtHotKeyWindow::activateApplication() {
    // Desktops give the focus to the window that is raised next.
}

void QtHotKeyWindow::hideApplication() {
    hideApplicationWindows(nullptr);
}

// Shows the window first, since a hidden widget can be neither raised nor activated. Activation
// then asks for keyboard focus.
void QtHotKeyWindow::orderFrontMainWindow() {
    if (window_) {
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
}

void QtHotKeyWindow::orderOutMainWindow() {
    if (window_) {
        window_->hide();
    }
}

void QtHotKeyWindow::setMainWindowOpacity(double opacity) {
    // A running fade would keep writing windowOpacity on its next step and undo the value set
    // here, so it is stopped first.
    if (fade_) {
        fade_->stop();
    }
    if (window_) {
        window_->setWindowOpacity(opacity);
    }
}

// With no window, done runs at once so that callers waiting on it still go on. A fade that is
// already running is stopped. QAbstractAnimation::stop does not emit finished, so that fade's done
// never runs. The new fade starts from the current opacity, so one cut off halfway goes on from
// where it stood. For example, 0.4 to 1.0 over 0.25 s takes 250 ms.
void QtHotKeyWindow::fadeMainWindow(double toOpacity, double seconds, std::function<void()> done) {
    if (!window_) {
        done();
        return;
    }
    if (fade_) {
        fade_->stop(); // deletes itself
    }
    fade_ = new QPropertyAnimation(window_, "windowOpacity", window_);
    fade_->setDuration(static_cast<int>(seconds * 1000));
    fade_->setStartValue(window_->windowOpacity());
    fade_->setEndValue(toOpacity);
    // The window is the context of the connection, so done is dropped together with the window.
    QObject::connect(fade_, &QPropertyAnimation::finished, window_, std::move(done));
    fade_->start(QAbstractAnimation::DeleteWhenStopped);
}

void QtHotKeyWindow::focusSearchField() {
    if (!window_) {
        return;
    }
    // Falls back to a tool button named searchButton when there is no line edit. selectAll lets
    // the next typing replace the earlier query.
    if (auto* field = window_->findChild<QLineEdit*>(QStringLiteral("searchField"))) {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    } else if (auto* button = window_->findChild<QToolButton*>(QStringLiteral("searchButton"))) {
        button->setFocus(Qt::ShortcutFocusReason);
    }
}

void QtHotKeyWindow::showFileManager() {
    // The desktop's file manager through its common interface; xdg-open of the home folder
    // where there is none.
    const QString home = QUrl::fromLocalFile(QDir::homePath()).toString();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
    // ShowFolders takes a list of folder URIs and a startup id, which is left empty here.
    call << QStringList{home} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto openHome = [] { QProcess::startDetached(QStringLiteral("xdg-open"), {QDir::homePath()}); };
    if (!bus.isConnected()) {
        openHome();
        return;
    }
    // The call times out after 5000 ms. An error reply, such as no such service or a timeout,
    // falls back to xdg-open. The watcher deletes itself once it has finished.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, openHome] {
        if (watcher->isError()) {
            openHome();
        }
        watcher->deleteLater();
    });
}

} // namespace tw::qt
