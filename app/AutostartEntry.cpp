// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutostartEntry.h"

namespace tw::app {

std::string desktopEntryExecValue(const std::filesystem::path& program) {
    // The argument, quoted: inside double quotes ", `, $ and \ take a backslash.
    std::string quoted = "\"";
    for (char c : program.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        if (c == '%') {
            quoted += '%'; // a literal percent sign is written twice in Exec
        }
        quoted += c;
    }
    quoted += '"';
    // Then the general string escapes of a value: backslash and the line-breaking characters.
    std::string value;
    for (char c : quoted) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\r':
            value += "\\r";
            break;
        case '\t':
            value += "\\t";
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::string autostartEntryText(const std::filesystem::path& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tintwell PRO\n"
           "Exec=" +
           desktopEntryExecValue(program) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace tw::app
