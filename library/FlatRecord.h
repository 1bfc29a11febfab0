// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tw::library {

// A value of a record that is made only to be written: it refers to texts and colors its maker
// holds instead of holding them, so that making one costs no allocation. It is written exactly
// as the Value that valueOf gives.
class FlatValue {
public:
    FlatValue() = default;
    // A text of this record alone.
    static FlatValue text(std::string_view text) { return FlatValue(text); }
    // A text that other records hold too (a name, an empty text): written once, found by identity.
    static FlatValue sharedText(const Value::SharedText& text) { return FlatValue(&text); }
    static FlatValue integer(std::int64_t value) { return FlatValue(Integer{value}); }
    static FlatValue boolean(bool value) { return FlatValue(Boolean{value}); }
    static FlatValue date(Date value) { return FlatValue(value); }
    static FlatValue color(const ColorValue& color) { return FlatValue(&color); }

    template <typename F>
    decltype(auto) visit(F&& f) const {
        return std::visit(std::forward<F>(f), held_);
    }
    // The text of this record alone it holds; null for other values.
    const std::string_view* ownText() const { return std::get_if<std::string_view>(&held_); }
    Value valueOf() const;

private:
    using Held = std::variant<std::string_view, const Value::SharedText*, Integer, Boolean, Date,
                              const ColorValue*>;
    template <typename T>
    explicit FlatValue(T held) : held_(held) {}
    Held held_;
};

// A record's fields as flat values, keys in key order (as a Record holds them). What it refers
// to stays unchanged until the record is written.
struct FlatRecord {
    const std::string* keys = nullptr;
    const FlatValue* values = nullptr;
    std::size_t count = 0;
};

// The record a flat record stands for.
RecordRef recordOf(const FlatRecord& flat);

} // namespace tw::library
