// library show|build|check: library, palette and history files from the command line.

#include "CommandLine.h"
#include "Commands.h"
#include "LibraryJson.h"
#include "library/ArchiveFiles.h"
#include "library/KeyedArchive.h"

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

int show(const Arguments& args) {
    args.requirePositionals(2, "library show FILE [--json]");
    const auto root = library::readArchiveFile(args.positionals()[1]);
    std::cout << libraryFileToJson(*root).dump(2) << '\n';
    return 0;
}

int build(const Arguments& args) {
    args.requirePositionals(3, "library build IN.json OUT");
    const std::string& in = args.positionals()[1];
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        throw std::runtime_error(in + ": the file cannot be read");
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(file);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(in + ": " + e.what());
    }
    library::RecordRef root;
    try {
        root = libraryFileFromJson(json);
    } catch (const JsonShapeError& e) {
        throw std::runtime_error(in + ": " + e.what());
    }
    const std::string& out = args.positionals()[2];
    if (!library::writeFileAtomically(out, library::encodeKeyedArchive(*root))) {
        throw std::runtime_error(out + ": the file cannot be written");
    }
    return 0;
}

int check(const Arguments& args) {
    args.requirePositionals(2, "library check FILE");
    const std::string& path = args.positionals()[1];
    const auto root = library::readArchiveFile(path);
    const auto key = libraryRootKey(*root);
    const library::Value* value = key ? root->find(*key) : nullptr;
    if (key == "palette" && value->record()) {
        std::cout << "palette file: 1 palette, " << entryCount(*value->record()) << " entries\n";
        return 0;
    }
    if (key && value->list()) {
        std::size_t palettes = 0;
        std::size_t entries = 0;
        for (const auto& item : value->list()->items()) {
            if (const auto record = item.record()) {
                ++palettes;
                entries += entryCount(*record);
            }
        }
        if (*key == "history") {
            std::cout << "history file: " << palettes << " entries\n";
        } else {
            std::cout << "library file: " << palettes << " palettes, " << entries << " entries\n";
        }
        return 0;
    }
    throw library::ArchiveFileError(path, "the file holds no library, palette or history");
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
