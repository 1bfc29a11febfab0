// SPDX-License-Identifier: GPL-3.0-or-later
// library show|build|check: library, palette and history files from the command line.

#include "CommandLine.h"
#include "Commands.h"
#include "JsonTextWriter.h"
#include "LibraryJson.h"
#include "OutputFiles.h"
#include "library/ArchiveFiles.h"
#include "library/KeyedArchive.h"
#include "library/LibraryFileLock.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

namespace tw::cli {

namespace {

constexpr const char* kUsage = "library show FILE [--json] | build IN.json OUT | check FILE";

std::size_t entryCount(const library::Record& palette) {
    const auto colors = palette.listOf("colors");
    return colors ? colors->size() : 0;
}

// Bad input: a file that cannot be read or decoded, or JSON of another shape.
library::RecordRef readOrRefuse(const std::string& path) {
    auto read = library::readArchiveFile(path);
    if (!read) {
        throw UsageError(library::logTextOf(read.problem()));
    }
    return std::move(*read);
}

// The JSON is written as it is made: a small file may print far more than fits in memory (a
// long text that thousands of records share is printed for each of them).
int show(const Arguments& args) {
    args.requirePositionals(2, "library show FILE [--json]");
    const std::string& path = args.positionals()[1];
    const auto root = readOrRefuse(path);
    JsonTextWriter out([](std::string_view piece) {
        if (!std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()))) {
            throw std::runtime_error(std::string("the output cannot be written (") +
                                     std::strerror(errno) + ")");
        }
    });
    try {
        writeLibraryFileJson(*root, out);
    } catch (const JsonShapeError& e) {
        throw UsageError(path + ": " + e.what());
    }
    if (!(std::cout << '\n' << std::flush)) {
        throw std::runtime_error(std::string("the output cannot be written (") +
                                 std::strerror(errno) + ")");
    }
    return 0;
}

int build(const Arguments& args) {
    args.requirePositionals(3, "library build IN.json OUT");
    const std::string& in = args.positionals()[1];
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        throw UsageError(in + ": the file cannot be read");
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(file);
    } catch (const nlohmann::json::exception& e) {
        throw UsageError(in + ": " + e.what());
    }
    library::RecordRef root;
    try {
        root = libraryFileFromJson(json);
    } catch (const JsonShapeError& e) {
        throw UsageError(in + ": " + e.what());
    }
    const std::string& out = args.positionals()[2];
    const auto bytes = library::encodeKeyedArchive(*root);
    refuseUnusableOutputPath(out, "nothing was written");
    const library::LibraryFileLock lock(out);
    if (!lock.locked()) {
        throw UsageError(out + ": " + lock.problem() + "; nothing was written");
    }
    // Runs killed while they wrote leave their temporary files: no writer is at work now.
    removeLeftTemporaryFiles(out);
    if (const auto written = library::writeFileAtomically(out, bytes); !written) {
        throw std::runtime_error(out + ": the file cannot be written (" + written.problem().detail +
                                 ")");
    }
    return 0;
}

// What the application would make of the file: a library or history it loads, a palette it
// imports, or a damaged file it sets aside (answered with status 1). A file that cannot be
// opened at all is bad input, as for every command.
int check(const Arguments& args) {
    args.requirePositionals(2, "library check FILE");
    const std::string& path = args.positionals()[1];
    if (std::ifstream probe(path, std::ios::binary); !probe) {
        throw UsageError(path + ": the file cannot be read");
    }
    const auto damaged = [&](const std::string& problem) {
        std::cout << path << ": damaged (" << problem << ")\n";
        return 1;
    };
    const auto read = library::readArchiveFile(path);
    if (!read) {
        return damaged(read.problem().detail);
    }
    const library::RecordRef& root = *read;
    const auto key = libraryRootKey(*root);
    if (!key) {
        return damaged("the file holds no library, palette or history");
    }
    const library::Value* value = root->find(*key);
    if (*key == "palette") {
        if (!value->record()) {
            return damaged("its \"palette\" is not a record");
        }
        std::cout << "palette file: 1 palette, "
                  << counted(entryCount(*value->record()), "entry", "entries") << '\n';
        return 0;
    }
    if (const auto problem = library::recordListProblem(value, key->c_str())) {
        return damaged(*problem);
    }
    const auto& items = value->list()->items();
    if (*key == "history") {
        std::cout << "history file: " << counted(items.size(), "entry", "entries") << '\n';
        return 0;
    }
    std::size_t entries = 0;
    for (const auto& item : items) {
        entries += entryCount(*item.record());
    }
    std::cout << "library file: " << counted(items.size(), "palette", "palettes") << ", "
              << counted(entries, "entry", "entries") << '\n';
    return 0;
}

} // namespace

int runLibrary(const std::vector<std::string>& argv) {
    const Arguments args(argv, {}, {"json"});
    if (args.positionals().empty()) {
        throw UsageError(std::string("usage: tintwell-cli ") + kUsage);
    }
    const std::string& sub = args.positionals()[0];
    if (sub == "show") {
        return show(args);
    }
    if (sub == "build") {
        return build(args);
    }
    if (sub == "check") {
        return check(args);
    }
    throw UsageError(std::string("usage: tintwell-cli ") + kUsage);
}

} // namespace tw::cli
