// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/Value.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace tw::cli {

// The JSON form of library files: records become objects, lists arrays, texts strings,
// numbers numbers, booleans booleans, dates {"date": ISO-8601 UTC, "time": seconds since
// 2001-01-01}, colors the color shape ("catalog" and "name" added for catalog colors), data
// {"data": base64}.

// The root key of a library file's root map: "palettes", "palette" or "history"; the first of
// them that the root holds. None when it holds none of them.
std::optional<std::string> libraryRootKey(const library::Record& root);

class JsonTextWriter;

// {"root": key, "value": V}, written as it is made: a text shared by many records is written
// once for each of them, and nothing of the size of the whole is held. Throws JsonShapeError,
// before anything is written, for a root of another shape or records nested too deeply.
void writeLibraryFileJson(const library::Record& root, JsonTextWriter& out);

// The same as a JSON value, for small files.
nlohmann::json libraryFileToJson(const library::Record& root);

// The inverse: the root map of the file. Throws JsonShapeError for JSON of another shape.
library::RecordRef libraryFileFromJson(const nlohmann::json& json);

class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "2025-12-09T19:06:40.25Z", the year always in four digits ("0001-01-01T00:00:00Z"); none for a
// time that is no date (NaN, infinite, or beyond the calendar's years 1 to 9999).
std::optional<std::string> isoDateText(double secondsSinceReferenceDate);

} // namespace tw::cli
