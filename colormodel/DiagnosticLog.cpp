// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagnosticLog.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace tw {
// Sends diagnostic lines to a replaceable sink; when no sink is set, lines go to standard error.
// The sink and its mutex are function-local statics, and the same lock guards both logging through
// the sink and replacing it.
inline namespace colormodel {

namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
DiagnosticSink& currentSink() {
    static DiagnosticSink sink;
    return sink;
}
} // namespace

void logDiagnostic(std::string_view line) {
    // The lock is held while the sink runs, so a sink must not call logDiagnostic or
    // setDiagnosticSink.
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        // %.*s prints exactly line.size() characters, because a string_view need not be
        // null-terminated.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

DiagnosticSink setDiagnosticSink(DiagnosticSink sink) {
    std::lock_guard lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace colormodel
} // namespace tw
