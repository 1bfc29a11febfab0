// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

namespace tw {
inline namespace colormodel {

// Diagnostics the user does not see: plain lines for the system log. The application points
// the sink at its log port; by default lines go to standard error.
using DiagnosticSink = std::function<void(std::string_view line)>;

void logDiagnostic(std::string_view line);
// Replaces the sink and returns the previous one.
DiagnosticSink setDiagnosticSink(DiagnosticSink sink);

} // namespace colormodel
} // namespace tw
