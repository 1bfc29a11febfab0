#include "BackupNaming.h"

#include "Value.h"

#include <algorithm>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/unistr.h>

namespace tw::library {

std::string backupNameFor(double secondsSinceReferenceDate) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort));
    std::string name;
    if (format) {
        icu::UnicodeString text;
        const UDate millis = (secondsSinceReferenceDate + kReferenceDateUnixSeconds) * 1000.0;
        format->format(millis, text);
        text.toUTF8String(name);
    }
    if (name.empty()) {
        name = "Backup";
    }
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

} // namespace tw::library
