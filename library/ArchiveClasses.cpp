// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveClasses.h"

#include <array>
#include <utility>

namespace tw::library {

std::optional<ArchiveClass> archiveClassNamed(std::string_view name) {
    // The lookup is a linear, case-sensitive search over the 13 pairs. Mutable and immutable
    // platform names map to the same class, so "NSMutableIndexSet" and "NSIndexSet" both give
    // indexSet.
    static constexpr std::array<std::pair<std::string_view, ArchiveClass>, 13> kNames{{
        {"NSMutableDictionary", ArchiveClass::dictionary},
        {"NSDictionary", ArchiveClass::dictionary},
        {"NSMutableArray", ArchiveClass::array},
        {"NSArray", ArchiveClass::array},
        {"NSMutableString", ArchiveClass::string},
        {"NSString", ArchiveClass::string},
        {"NSMutableData", ArchiveClass::data},
        {"NSData", ArchiveClass::data},
        {"NSDate", ArchiveClass::date},
        {"NSColor", ArchiveClass::color},
        {"NSColorSpace", ArchiveClass::colorSpace},
        {"NSMutableIndexSet", ArchiveClass::indexSet},
        {"NSIndexSet", ArchiveClass::indexSet},
    }};
    for (const auto& [n, cls] : kNames) {
        if (n == name) {
            return cls;
        }
    }
    // Any name not in the table gives none, including "NSObject" itself and an empty name.
    return std::nullopt;
}

// Each chain lists the written class name first, then its superclasses down to "NSObject".
// Dictionary, array, string and data start at their mutable variant.
const std::vector<std::string_view>& archiveClassChain(ArchiveClass cls) {
    static const std::vector<std::string_view> dictionary{"NSMutableDictionary", "NSDictionary",
                                                          "NSObject"};
    static const std::vector<std::string_view> array{"NSMutableArray", "NSArray", "NSObject"};
    static const std::vector<std::string_view> string{"NSMutableString", "NSString", "NSObject"};
    static const std::vector<std::string_view> data{"NSMutableData", "NSData", "NSObject"};
    static const std::vector<std::string_view> date{"NSDate", "NSObject"};
    static const std::vector<std::string_view> color{"NSColor", "NSObject"};
    static const std::vector<std::string_view> colorSpace{"NSColorSpace", "NSObject"};
    static const std::vector<std::string_view> indexSet{"NSIndexSet", "NSObject"};
    switch (cls) {
    case ArchiveClass::dictionary:
        return dictionary;
    case ArchiveClass::array:
        return array;
    case ArchiveClass::string:
        return string;
    case ArchiveClass::data:
        return data;
    case ArchiveClass::date:
        return date;
    case ArchiveClass::color:
        return color;
    case ArchiveClass::colorSpace:
        return colorSpace;
    // The indexSet case breaks out to the return below, so any value outside the named cases also
    // gets the indexSet chain.
    case ArchiveClass::indexSet:
        break;
    }
    // This chain has no mutable variant, so an index set read as "NSMutableIndexSet" is written
    // back as "NSIndexSet".
    return indexSet;
}

std::string_view archiveClassName(ArchiveClass cls) {
    // The front is never missing, because every chain holds at least two names.
    return archiveClassChain(cls).front();
}

} // namespace tw::library
