#pragma once

#include <string>

namespace tw::library {

// The name of a backup made at the moment: the date in medium style and the time in short
// style of the user's locale (ICU's default locale and time zone). A "/" of the locale's date
// style, which no file name may hold, becomes "-".
std::string backupNameFor(double secondsSinceReferenceDate);

} // namespace tw::library
