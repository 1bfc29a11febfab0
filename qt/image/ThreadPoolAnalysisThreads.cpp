// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThreadPoolAnalysisThreads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <utility>

namespace tw::qt {

void ThreadPoolAnalysisThreads::runInBackground(std::function<void()> work) {
    // Queued on the shared pool; the order in which pieces of work run is not kept.
    QThreadPool::globalInstance()->start(std::move(work));
}

void ThreadPoolAnalysisThreads::runOnMainThread(std::function<void()> work) {
    // Always queued, so the work runs on a later turn of the event loop, even when called from the
    // main thread.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace tw::qt
