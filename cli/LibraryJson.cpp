// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryJson.h"

#include "ColorJson.h"
#include "JsonTextWriter.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace tw::cli {

using namespace tw::library;
using nlohmann::json;

namespace {

// One limit for both directions: checkDepth when printing and fromJson when building. Each counts
// from 0 at the root's value.
constexpr unsigned kMaxDepth = 64;
constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every three bytes give four characters; a last group of one or two bytes is padded with "=". Two
// bytes give three characters and one "=".
std::string base64Of(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

// Collects six bits per character and takes a byte off the top whenever eight are held; leftover
// bits are dropped. "TQ==": T is 19 and Q is 16, which gives 1232 in twelve bits, and 1232 >> 4 is
// the byte 77. Reading stops at the first "=", and any character outside the alphabet, whitespace
// included, is refused.
std::vector<std::uint8_t> bytesOfBase64(const std::string& text) {
    std::vector<std::uint8_t> out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') {
            break;
        }
        const char* p = std::char_traits<char>::find(kBase64, 64, c);
        if (!p) {
            throw JsonShapeError("invalid base64 data");
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(p - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
    }
    return out;
}

// The deepest nesting of records and lists below value, up to the limit: a file too deep to
// print is refused before anything of it is written.
void checkDepth(const Value& value, unsigned depth) {
    // A list or record whose members sit 65 levels below the root's value is refused. Scalars end
    // the walk.
    if (depth > kMaxDepth) {
        throw JsonShapeError("the records are nested too deeply");
    }
    if (const auto list = value.list()) {
        for (const auto& item : list->items()) {
            checkDepth(item, depth + 1);
        }
    } else if (const auto record = value.record()) {
        for (const auto& field : record->fields()) {
            checkDepth(field.second, depth + 1);
        }
    }
}

// Each kind of value gets a JSON form that objectFromJson can tell apart: a date as
// {"date","time"}, data as {"data"} and a color by its color keys. A null list or record is
// written as [] or {}.
void writeValue(const Value& value, JsonTextWriter& out) {
    struct Visitor {
        JsonTextWriter& out;
        void operator()(const std::string& t) const { out.text(t); }
        void operator()(const Integer& n) const { out.value(n.value); }
        void operator()(const Real& r) const { out.value(r.value); }
        void operator()(const Boolean& b) const { out.value(b.value); }
        void operator()(const Date& d) const {
            // A time that is no date is written as null, never as a made-up text.
            const auto text = isoDateText(d.secondsSinceReferenceDate);
            // The date text is null out of range, and the time is null when it is not finite.
            // Reading back turns a null time into a NaN date.
            out.value({{"date", text ? json(*text) : json(nullptr)},
                       {"time", std::isfinite(d.secondsSinceReferenceDate)
                                    ? json(d.secondsSinceReferenceDate)
                                    : json(nullptr)}});
        }
        void operator()(const StoredColor& c) const {
            json j = colorToJson(c.color);
            if (c.catalogName) {
                j["catalog"] = c.catalogName->catalog;
                j["name"] = c.catalogName->name;
            }
            out.value(j);
        }
        void operator()(const UnsupportedColor& c) const {
            out.value({{"unsupportedColor", c.form}});
        }
        void operator()(const Data& d) const {
            out.beginObject();
            out.key("data");
            out.text(base64Of(d.bytes));
            out.endObject();
        }
        void operator()(const ListRef& l) const {
            out.beginArray();
            if (l) {
                for (const auto& item : l->items()) {
                    writeValue(item, out);
                }
            }
            out.endArray();
        }
        void operator()(const RecordRef& r) const {
            out.beginObject();
            if (r) {
                // Fields are kept in key order, the order of JSON objects here.
                for (const auto& [key, v] : r->fields()) {
                    out.key(key);
                    writeValue(v, out);
                }
            }
            out.endObject();
        }
    };
    value.visit(Visitor{out});
}

// True only when the object has these keys and no others, so that {"data": ..., "x": 1} stays a
// record.
bool hasExactly(const json& object, std::initializer_list<const char*> keys) {
    if (object.size() != keys.size()) {
        return false;
    }
    for (const char* k : keys) {
        if (!object.contains(k)) {
            return false;
        }
    }
    return true;
}

Value fromJson(const json& j, unsigned depth);

// Needs a known space identifier, a numeric alpha and exactly as many numeric components as the
// space has; one component too many or too few is refused.
ColorValue colorFromJson(const json& j) {
    ColorSpace space{};
    if (!j["space"].is_string() || !spaceFromIdentifier(j["space"].get<std::string>(), space)) {
        throw JsonShapeError("unknown color space " + j["space"].dump());
    }
    if (!j["components"].is_array() || !j["alpha"].is_number()) {
        throw JsonShapeError("a color needs \"components\" and \"alpha\"");
    }
    std::vector<double> components;
    for (const auto& c : j["components"]) {
        if (!c.is_number()) {
            throw JsonShapeError("color components must be numbers");
        }
        components.push_back(c.get<double>());
    }
    if (components.size() != static_cast<std::size_t>(componentCountOfSpace(space))) {
        throw JsonShapeError("wrong number of components for the color space");
    }
    return ColorValue::colorWithComponents(
        space, components.data(), static_cast<int>(components.size()), j["alpha"].get<double>());
}

// The checks run in order: a date with a numeric time, a date with a null time, data, then a
// color. A color has exactly its four keys, or six with "catalog" and "name". Any other object
// becomes a record, so no record can hold just "date" and "time".
Value objectFromJson(const json& j, unsigned depth) {
    if (hasExactly(j, {"date", "time"}) && j["time"].is_number()) {
        return Date{j["time"].get<double>()};
    }
    if (hasExactly(j, {"date", "time"}) && j["time"].is_null()) {
        return Date{std::numeric_limits<double>::quiet_NaN()}; // as written for a NaN date
    }
    if (hasExactly(j, {"data"}) && j["data"].is_string()) {
        return Data{bytesOfBase64(j["data"].get<std::string>())};
    }
    const bool isColor =
        j.contains("space") && j.contains("model") && j.contains("components") &&
        j.contains("alpha") &&
        (j.size() == 4 || (j.size() == 6 && j.contains("catalog") && j.contains("name")));
    if (isColor) {
        StoredColor color{colorFromJson(j), nullptr, nullptr};
        if (j.size() == 6) {
            color.catalogName = std::make_shared<const CatalogName>(
                CatalogName{j["catalog"].get<std::string>(), j["name"].get<std::string>()});
        }
        return color;
    }
    auto record = makeRecord();
    for (const auto& [key, v] : j.items()) {
        record->set(key, fromJson(v, depth + 1));
    }
    return record;
}

// nlohmann::json parses non-negative integers as unsigned, so these are accepted up to INT64_MAX.
// Null is refused because no stored kind is written as null on its own.
Value fromJson(const json& j, unsigned depth) {
    if (depth > kMaxDepth) {
        throw JsonShapeError("the JSON is nested too deeply");
    }
    switch (j.type()) {
    case json::value_t::string:
        return j.get<std::string>();
    case json::value_t::boolean:
        return Boolean{j.get<bool>()};
    case json::value_t::number_integer:
        return Integer{j.get<std::int64_t>()};
    case json::value_t::number_unsigned:
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            throw JsonShapeError("an integer is too large");
        }
        return Integer{j.get<std::int64_t>()};
    case json::value_t::number_float:
        return Real{j.get<double>()};
    case json::value_t::array: {
        auto list = makeList();
        for (const auto& item : j) {
            list->append(fromJson(item, depth + 1));
        }
        return list;
    }
    case json::value_t::object:
        return objectFromJson(j, depth);
    default:
        throw JsonShapeError("null and binary values have no place in a library file");
    }
}

} // namespace

// Converts seconds from the reference date to Unix seconds, then to "YYYY-MM-DDTHH:MM:SS" with an
// optional fraction and a "Z". Non-finite times and times outside the years 1 to 9999 give none.
std::optional<std::string> isoDateText(double seconds) {
    // 0001-01-01 and 10000-01-01 in Unix seconds.
    constexpr double kFirstDate = -62135596800.0;
    constexpr double kEndOfDates = 253402300800.0;
    const double unix = seconds + kReferenceDateUnixSeconds;
    if (!std::isfinite(unix) || unix < kFirstDate || unix >= kEndOfDates) {
        return std::nullopt;
    }
    const double whole = std::floor(unix);
    // Rounds to microseconds. A fraction of 0.9999996 rounds to 1000000, which carries into the
    // next second; that carry can itself pass the last date.
    auto micros = static_cast<long>(std::llround((unix - whole) * 1e6));
    auto t = static_cast<std::time_t>(whole);
    if (micros >= 1000000) {
        micros -= 1000000;
        ++t;
        if (static_cast<double>(t) >= kEndOfDates) {
            return std::nullopt;
        }
    }
    std::tm utc{};
    gmtime_r(&t, &utc);
    // Four-digit years, also before the year 1000 (strftime's %Y writes "1" for the year 1).
    char text[96];
    const int n =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", utc.tm_year + 1900,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::string result(text, static_cast<std::size_t>(n));
    if (micros != 0) {
        char fraction[32];
        std::snprintf(fraction, sizeof fraction, ".%06ld", micros);
        std::string f(fraction);
        // Trailing zeros are trimmed: half a second gives ".5". micros is not 0 here, so a digit
        // other than zero always stays.
        while (f.back() == '0') {
            f.pop_back();
        }
        result += f;
    }
    return result + "Z";
}

// Keys are tried in this order, so a root holding both "palettes" and "history" counts as a
// library.
std::optional<std::string> libraryRootKey(const Record& root) {
    for (const char* key : {"palettes", "palette", "history"}) {
        if (root.contains(key)) {
            return key;
        }
    }
    return std::nullopt;
}

void writeLibraryFileJson(const Record& root, JsonTextWriter& out) {
    const auto key = libraryRootKey(root);
    if (!key) {
        throw JsonShapeError("the file holds none of \"palettes\", \"palette\" and \"history\"");
    }
    const Value& value = *root.find(*key);
    // Checked before the first byte is written, so a file that is too deep prints nothing rather
    // than half a document.
    checkDepth(value, 0);
    out.beginObject();
    out.key("root");
    out.text(*key);
    out.key("value");
    writeValue(value, out);
    out.endObject();
    out.finish();
}

// Gathers every piece into one string and parses it, so this holds the whole text, unlike the
// streamed output of writeLibraryFileJson.
json libraryFileToJson(const Record& root) {
    std::string text;
    JsonTextWriter out([&text](std::string_view piece) { text += piece; });
    writeLibraryFileJson(root, out);
    return json::parse(text);
}

RecordRef libraryFileFromJson(const json& j) {
    if (!j.is_object() || !j.contains("root") || !j["root"].is_string() || !j.contains("value")) {
        throw JsonShapeError("expected {\"root\": ..., \"value\": ...}");
    }
    const std::string key = j["root"].get<std::string>();
    // The value is converted before the root key is checked, so a faulty value is reported even
    // under an unknown key.
    const Value value = fromJson(j["value"], 0);
    if ((key == "palettes" || key == "history") && !value.list()) {
        throw JsonShapeError("the value of \"" + key + "\" must be an array");
    }
    if (key == "palette" && !value.record()) {
        throw JsonShapeError("the value of \"palette\" must be an object");
    }
    if (key != "palettes" && key != "history" && key != "palette") {
        throw JsonShapeError("the root must be \"palettes\", \"palette\" or \"history\"");
    }
    // The root record holds the one key, as the root keys that libraryRootKey looks for.
    auto root = makeRecord();
    root->set(key, value);
    return root;
}

} // namespace tw::cli
