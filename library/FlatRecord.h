// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorComponentsText.h"
#include "Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tw::library {

// A text of a flat record, with the hash by which the writer finds an equal text: taken by
// whoever makes the record (on a thread of its own, say) rather than by the writer.
struct FlatText {
    std::string_view text;
    std::uint32_t hash = 0;
};

// A color of a flat record with its archived payload made ahead, for the same reason.
class FlatColor {
public:
    void set(const ColorValue& color);
    const ColorValue& color() const { return color_; }
    // The payload and its hash; none (size 0) for a color of a profile-based space.
    const std::uint8_t* payload() const { return payload_.data(); }
    std::size_t payloadSize() const { return payloadSize_; }
    std::uint32_t payloadHash() const { return payloadHash_; }

private:
    ColorValue color_;
    std::array<std::uint8_t, kLongestLegacyPayload> payload_{};
    std::size_t payloadSize_ = 0;
    std::uint32_t payloadHash_ = 0;
};

// A value of a record that is made only to be written: it refers to texts and colors its maker
// holds instead of holding them, so that making one costs no allocation. It is written exactly
// as the Value that valueOf gives.
class FlatValue {
public:
    FlatValue() = default;
    // A text of this record alone.
    static FlatValue text(std::string_view text);
    // A text that other records hold too (a name, an empty text): written once, found by identity.
    static FlatValue sharedText(const Value::SharedText& text) { return FlatValue(&text); }
    static FlatValue integer(std::int64_t value) { return FlatValue(Integer{value}); }
    static FlatValue boolean(bool value) { return FlatValue(Boolean{value}); }
    static FlatValue date(Date value) { return FlatValue(value); }
    static FlatValue color(const FlatColor& color) { return FlatValue(&color); }

    template <typename F>
    decltype(auto) visit(F&& f) const {
        return std::visit(std::forward<F>(f), held_);
    }
    // The text of this record alone it holds; null for other values.
    const FlatText* ownText() const { return std::get_if<FlatText>(&held_); }
    // The color it holds; null for other values.
    const FlatColor* color() const {
        const auto* held = std::get_if<const FlatColor*>(&held_);
        return held ? *held : nullptr;
    }
    Value valueOf() const;

private:
    using Held =
        std::variant<FlatText, const Value::SharedText*, Integer, Boolean, Date, const FlatColor*>;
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
