// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time generator: turns the named-color TSV files (name TAB value per line) into a C++
// source file of constant tables.
//
// usage: generate_named_colors OUTPUT.cpp NAME=FILE.tsv [NAME=FILE.tsv ...]

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string cLiteral(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F || c == '?') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool isHexValue(const std::string& value) {
    std::size_t at = 0;
    if (at < value.size() && value[at] == '#') {
        ++at;
    }
    if (value.compare(at, 2, "0x") == 0 || value.compare(at, 2, "0X") == 0) {
        at += 2;
    }
    if (at == value.size()) {
        return false;
    }
    for (; at < value.size(); ++at) {
        const char c = value[at];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: generate_named_colors OUTPUT.cpp NAME=FILE.tsv ...\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Generated from the named-color TSV files; do not edit.\n"
        << "#include \"colormodel/NamedColorData.h\"\n\nnamespace tw::inline "
           "colormodel::named_color_data "
           "{\nnamespace {\n";
    std::vector<std::pair<std::string, std::size_t>> dictionaries;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos) {
            std::cerr << "generate_named_colors: expected NAME=FILE, got " << arg << "\n";
            return 2;
        }
        const std::string name = arg.substr(0, eq);
        const std::string path = arg.substr(eq + 1);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "generate_named_colors: cannot read " << path << "\n";
            return 1;
        }
        out << "constexpr Row k" << name << "[] = {\n";
        std::string line;
        std::size_t count = 0;
        std::size_t lineNumber = 0;
        std::set<std::string> names;
        while (std::getline(in, line)) {
            ++lineNumber;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.empty()) {
                continue;
            }
            const auto tab = line.find('\t');
            if (tab == std::string::npos || tab == 0 || !isHexValue(line.substr(tab + 1))) {
                std::cerr << path << ":" << lineNumber << ": expected NAME<TAB>HEX\n";
                return 1;
            }
            // A name listed twice keeps its first value: the tables hold each name once.
            if (!names.insert(line.substr(0, tab)).second) {
                continue;
            }
            out << "    {" << cLiteral(line.substr(0, tab)) << ", "
                << cLiteral(line.substr(tab + 1)) << "},\n";
            ++count;
        }
        out << "};\n";
        dictionaries.emplace_back(name, count);
    }
    out << "} // namespace\n\nconst Dictionary kDictionaries[] = {\n";
    for (const auto& [name, count] : dictionaries) {
        out << "    {" << cLiteral(name) << ", k" << name << ", " << count << "},\n";
    }
    out << "};\nconst std::size_t kDictionaryCount = " << dictionaries.size()
        << ";\n\n} // namespace tw::colormodel::named_color_data\n";

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    return file ? 0 : 1;
}
