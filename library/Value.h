// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tw::library {

class Record;
class List;
class Value;

// Records and lists are shared by reference: the library, the search results and the tables
// all hold the same objects.
using RecordRef = std::shared_ptr<Record>;
using ListRef = std::shared_ptr<List>;

// A point in time: seconds since 2001-01-01 00:00:00 UTC, with sub-second precision.
struct Date {
    double secondsSinceReferenceDate = 0.0;
    bool operator==(const Date&) const = default;
};

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
inline constexpr double kReferenceDateUnixSeconds = 978307200.0;

struct Integer {
    std::int64_t value = 0;
    bool operator==(const Integer&) const = default;
};

struct Real {
    double value = 0.0;
    bool operator==(const Real&) const = default;
};

struct Boolean {
    bool value = false;
    bool operator==(const Boolean&) const = default;
};

struct Data {
    std::vector<std::uint8_t> bytes;
    bool operator==(const Data&) const = default;
};

// One scalar field of an archived color space, kept so that the space is written back exactly
// as it was read.
struct ArchivedField {
    std::string key;
    std::variant<std::int64_t, double, bool, std::string, Data> value;
    // Data held in a mutable-data object rather than inline.
    bool dataAsObject = false;
    bool operator==(const ArchivedField&) const = default;
};

// How a color was stored in a file when it used a form that its ColorValue cannot describe on
// its own: a color in a profile-based space, or a named catalog color.
struct ColorArchiveForm {
    // Color in a profile-based space: the legacy code and text, the exact components text and
    // the color-space object's fields.
    std::int64_t legacyCode = 0;
    std::string legacyKey; // "NSRGB" or "NSWhite"
    Data legacyText;       // the payload under legacyKey, as read
    Data componentsText;   // NSComponents, as read
    // The color-space object's fields, shared by every color of the file that uses that space.
    std::shared_ptr<const std::vector<ArchivedField>> spaceFields;
    std::vector<ArchivedField> extraFields; // NSLinearExposure and the like
    bool operator==(const ColorArchiveForm& other) const;
};

// A catalog color: the catalog and color names; the ColorValue is its fallback.
struct CatalogName {
    std::string catalog;
    std::string name;
    bool operator==(const CatalogName&) const = default;
};

// A color as records hold it: the value, plus how it came from a file when that matters for
// writing it back.
struct StoredColor {
    ColorValue color;
    std::shared_ptr<const ColorArchiveForm> archiveForm;
    std::shared_ptr<const CatalogName> catalogName;
};

// One object of an archive, in property-list terms, that this system does not interpret. Object
// references are indexes into the ArchivedGraph that holds it.
struct ArchivedNode {
    struct Reference {
        std::size_t index = 0; // 0 stands for nil
        bool operator==(const Reference&) const = default;
    };
    struct Entry; // a dictionary's key and value
    using Entries = std::vector<Entry>;
    std::variant<bool, std::int64_t, double, std::string, Data, Reference,
                 std::vector<ArchivedNode>, Entries>
        value;
    bool operator==(const ArchivedNode&) const;
};

struct ArchivedNode::Entry {
    std::string first;
    ArchivedNode second;
    bool operator==(const Entry&) const = default;
};

// An archived object with every object it refers to: objects[1] is the object itself, index 0 is
// unused (nil). Written back as it was read.
struct ArchivedGraph {
    std::vector<ArchivedNode> objects;
    bool operator==(const ArchivedGraph&) const = default;
};

// A color of a form this system cannot show (a pattern color): no color for the tables, the
// notations and the exports, kept unchanged for the next save.
struct UnsupportedColor {
    std::string form; // what it is, for messages: "pattern color"
    std::shared_ptr<const ArchivedGraph> archive;
};

// One value of a record or a list. Texts, data and colors are immutable and shared between
// copies, so a text used by many records is held once; every value is as small as a reference.
class Value {
public:
    using SharedText = std::shared_ptr<const std::string>;
    using SharedData = std::shared_ptr<const Data>;
    using SharedColor = std::shared_ptr<const StoredColor>;
    using SharedUnsupportedColor = std::shared_ptr<const UnsupportedColor>;

    Value() : storage_(emptyText()) {}
    Value(std::string text) : storage_(sharedTextOf(std::move(text))) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(SharedText text) : storage_(text ? std::move(text) : emptyText()) {}
    Value(Integer n) : storage_(n) {}
    Value(Real r) : storage_(r) {}
    Value(Boolean b) : storage_(b) {}
    Value(Date d) : storage_(d) {}
    Value(StoredColor c) : storage_(std::make_shared<const StoredColor>(std::move(c))) {}
    Value(ColorValue c) : Value(StoredColor{c, nullptr, nullptr}) {}
    Value(UnsupportedColor c) : storage_(std::make_shared<const UnsupportedColor>(std::move(c))) {}
    Value(Data d) : storage_(std::make_shared<const Data>(std::move(d))) {}
    Value(SharedData d) : storage_(d ? std::move(d) : std::make_shared<const Data>()) {}
    Value(ListRef l) : storage_(std::move(l)) {}
    Value(RecordRef r) : storage_(std::move(r)) {}

    // Calls f with the held value: const std::string&, Integer, Real, Boolean, Date,
    // StoredColor, UnsupportedColor, Data, ListRef or RecordRef.
    template <typename F>
    decltype(auto) visit(F&& f) const {
        return std::visit(
            [&f](const auto& held) -> decltype(auto) {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, SharedText> ||
                              std::is_same_v<Held, SharedData> ||
                              std::is_same_v<Held, SharedColor> ||
                              std::is_same_v<Held, SharedUnsupportedColor>) {
                    return f(*held);
                } else {
                    return f(held);
                }
            },
            storage_);
    }
    // Values of the same kind (numbers of different kinds are different kinds).
    bool sameKind(const Value& other) const { return storage_.index() == other.storage_.index(); }

    template <typename T>
    bool is() const {
        return get<T>() != nullptr;
    }
    template <typename T>
    const T* get() const {
        if constexpr (std::is_same_v<T, std::string>) {
            const auto* held = std::get_if<SharedText>(&storage_);
            return held ? held->get() : nullptr;
        } else if constexpr (std::is_same_v<T, Data>) {
            const auto* held = std::get_if<SharedData>(&storage_);
            return held ? held->get() : nullptr;
        } else if constexpr (std::is_same_v<T, StoredColor>) {
            const auto* held = std::get_if<SharedColor>(&storage_);
            return held ? held->get() : nullptr;
        } else if constexpr (std::is_same_v<T, UnsupportedColor>) {
            const auto* held = std::get_if<SharedUnsupportedColor>(&storage_);
            return held ? held->get() : nullptr;
        } else {
            return std::get_if<T>(&storage_);
        }
    }
    // The shared text, for handing on without a copy; null when not a text.
    SharedText sharedText() const;
    // The same, as held: none when not a text.
    const SharedText* heldText() const { return std::get_if<SharedText>(&storage_); }

    const std::string* text() const { return get<std::string>(); }
    const StoredColor* color() const { return get<StoredColor>(); }
    const Date* date() const { return get<Date>(); }
    ListRef list() const;
    RecordRef record() const;

    // A number of any kind (integer, real, boolean) by value; none for other kinds.
    std::optional<double> number() const;
    // Integers, reals and booleans read as a whole number.
    std::optional<std::int64_t> integer() const;
    // Booleans, and integers or reals read as non-zero.
    std::optional<bool> boolean() const;

private:
    using Storage = std::variant<SharedText, Integer, Real, Boolean, Date, SharedColor,
                                 SharedUnsupportedColor, SharedData, ListRef, RecordRef>;
    static const SharedText& emptyText();
    // Empty texts are all the one shared empty text.
    static SharedText sharedTextOf(std::string text);

    Storage storage_;
};

// A keyed record: text keys to values, no fixed schema. An absent key has no value.
class Record {
public:
    // The fields in key order, in one block: records of a library have a few dozen fields each,
    // and there may be hundreds of thousands of records.
    using Field = std::pair<std::string, Value>;
    using Fields = std::vector<Field>;

    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    void set(std::string_view key, Value value);
    void erase(std::string_view key);
    // Replaces every field by the given ones, in any order; of equal keys the last one counts.
    void assign(Fields fields);
    // Room for this many fields without moving them again.
    void reserve(std::size_t count) { fields_.reserve(count); }
    const Fields& fields() const { return fields_; }
    std::size_t size() const { return fields_.size(); }

    // The text under key; empty when absent or not a text.
    std::string textOf(std::string_view key) const;
    // The list under key; null when absent or not a list.
    ListRef listOf(std::string_view key) const;

private:
    Fields fields_;
};

// An ordered, mutable list of values.
class List {
public:
    List() = default;
    explicit List(std::vector<Value> items) : items_(std::move(items)) {}

    std::vector<Value>& items() { return items_; }
    const std::vector<Value>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    void append(Value v) { items_.push_back(std::move(v)); }

private:
    std::vector<Value> items_;
};

RecordRef makeRecord();
ListRef makeList();

// Deep equality of values: same kinds and structure; texts, numbers and dates by value
// (integers, reals and booleans compare as numbers), colors with sameColor.
bool deepEqual(const Value& a, const Value& b);
bool deepEqual(const Record& a, const Record& b);
bool deepEqual(const List& a, const List& b);

// Colors compared by model, components and alpha, to the ten significant digits that archives
// keep.
bool sameColor(const ColorValue& a, const ColorValue& b);

} // namespace tw::library
