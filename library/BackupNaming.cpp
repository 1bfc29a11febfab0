// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupNaming.h"

#include "Value.h"

#include <algorithm>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/unistr.h>

namespace tw::library {

std::string backupNameFor(double secondsSinceReferenceDate) {
    // ICU can return null here, in which case the name falls back below.
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort));
    std::string name;
    if (format) {
        icu::UnicodeString text;
        // UDate counts milliseconds since the Unix epoch, so the seconds are first shifted from
        // the reference date by kReferenceDateUnixSeconds and then multiplied by 1000.
        const UDate millis = (secondsSinceReferenceDate + kReferenceDateUnixSeconds) * 1000.0;
        format->format(millis, text);
        text.toUTF8String(name);
    }
    // This also covers a formatter that produced no text, so the name is never the bare extension.
    if (name.empty()) {
        name = "Backup";
    }
    // The locale's wording stays; only characters that some file system refuses change: the
    // time's ":" becomes ".", and "/" and the other reserved characters become "-".
    for (char& c : name) {
        if (c == ':') {
            c = '.';
        } else if (c == '/' || c == '\\' || c == '*' || c == '?' || c == '"' || c == '<' ||
                   c == '>' || c == '|') {
            c = '-';
        }
    }
    return name + kBackupFileExtension;
}

std::string backupTitleOf(const std::string& fileName) {
    const std::string extension = kBackupFileExtension;
    // The name must be longer than the extension: a file named just ".tintwell" keeps its whole
    // name as the title, and a name without the extension is shown unchanged.
    if (fileName.size() > extension.size() &&
        fileName.compare(fileName.size() - extension.size(), extension.size(), extension) == 0) {
        return fileName.substr(0, fileName.size() - extension.size());
    }
    return fileName;
}

} // namespace tw::library
