// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardHandover.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::qt {

bool standardOutputIsRead() {
    // A terminal counts as read. Otherwise only a pipe does, so a regular file, a socket or a
    // failing fstat all give false.
    if (::isatty(STDOUT_FILENO) == 1) {
        return true;
    }
    struct stat status {};
    return ::fstat(STDOUT_FILENO, &status) == 0 && S_ISFIFO(status.st_mode);
}

void leaveOnClipboard(const QString& text, std::chrono::milliseconds atMost) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // When the application does not hold the clipboard after setting it, there is nothing to keep
    // serving.
    if (!clipboard->ownsClipboard()) {
        return; // a platform whose clipboard keeps the text itself
    }
    QEventLoop wait;
    QTimer::singleShot(atMost, &wait, &QEventLoop::quit);
    // The loop ends at whichever comes first: the timer, or a clipboard change that leaves this
    // program no longer the owner.
    QObject::connect(clipboard, &QClipboard::dataChanged, &wait, [&wait, clipboard] {
        if (!clipboard->ownsClipboard()) {
            wait.quit();
        }
    });
    wait.exec();
}

} // namespace tw::qt
