// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw::testsupport {

// Hand-made binary property lists for tests of hostile input.

// A binary property list of the given encoded objects (each starting with its marker byte),
// with one-byte references and offsets sized to fit; the top object is topIndex.
std::vector<std::uint8_t> rawBinaryPlist(const std::vector<std::vector<std::uint8_t>>& objects,
                                         std::uint64_t topIndex = 0);

// The $objects of a keyed archive, built by hand so that tests can make graphs our encoder never
// writes (cycles, foreign classes, references out of range).
struct ArchiveObjects {
    // Adds an object and returns its number; "$null" is object 0.
    std::size_t addString(const std::string& text);
    std::size_t addArray(const std::vector<std::size_t>& elements); // NSMutableArray
    std::size_t addDictionary(const std::vector<std::pair<std::size_t, std::size_t>>& entries);
    std::size_t addObjectOfClass(const std::string& className);
    std::size_t addIndexSet(std::uint64_t location, std::uint64_t length);
    // Replaces an object's element list, e.g. to make cycles.
    void setArray(std::size_t index, const std::vector<std::size_t>& elements);

    std::vector<std::uint8_t> archive(std::uint64_t root,
                                      const std::string& archiver = "NSKeyedArchiver",
                                      std::uint64_t version = 100000) const;

    struct Object {
        enum Kind { string, array, dictionary, foreign, indexSet } kind;
        std::string text;
        std::vector<std::size_t> elements;
        std::vector<std::pair<std::size_t, std::size_t>> entries;
        std::uint64_t location = 0, length = 0;
    };
    std::vector<Object> objects{{Object::string, "$null", {}, {}}};
};

} // namespace tw::testsupport
