// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempFolder.h"

#include <stdexcept>
#include <string>
#include <unistd.h>

namespace tw::testsupport {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tintwell-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so path_ is read from pattern only
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ignored);
}

} // namespace tw::testsupport
