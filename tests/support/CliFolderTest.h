// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace tw::testsupport {

// A test of tintwell-cli with a fresh folder for the files it reads and writes.
class CliFolderTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        const auto written = path(name);
        std::ofstream(written, std::ios::binary) << bytes;
        return written;
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    TempFolder folder;
    const std::filesystem::path dir = folder.path();
};

} // namespace tw::testsupport
