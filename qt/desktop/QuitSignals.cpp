// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuitSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::qt {

namespace {

// Turns SIGTERM, SIGINT and SIGHUP into a call of quit on the event loop. The handler writes the
// signal number as one byte into one end of a socket pair; a notifier on the other end reads it
// and calls quit. The sockets are file-scope so the static handler can reach them.
int signalSockets[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

QuitSignals::QuitSignals(std::function<void()> quit, QObject* parent)
    : QObject(parent), quit_(std::move(quit)) {
    // If the socket pair fails, no handler is installed and the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char signal = 0;
        if (::read(signalSockets[1], &signal, 1) == 1 && quit_) {
            quit_();
        }
    });
    struct sigaction action {};
    action.sa_handler = &QuitSignals::handle;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by these signals resume instead of failing.
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) {
        ::sigaction(s, &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    for (int s : kSignals) {
        // Default actions are restored before the sockets close, so a late signal writes to no
        // closed descriptor.
        std::signal(s, SIG_DFL);
    }
    delete notifier_;
    for (int& fd : signalSockets) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void QuitSignals::handle(int signal) {
    // Only what is safe in a signal handler: one write.
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto ignored = ::write(signalSockets[0], &byte, 1);
}

} // namespace tw::qt
