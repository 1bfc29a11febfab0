// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tw::qt {

// SIGTERM, SIGINT and SIGHUP end the application as Quit does: the signal is only noted by the
// handler and the quit runs on the event loop, where the termination steps may save.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    // One instance per process; quit runs on the main thread for each signal received.
    explicit QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    static void handle(int signal);
    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tw::qt
