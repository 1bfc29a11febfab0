// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlatRecord.h"

#include "BinaryPlistScalars.h"

namespace tw::library {

// A color of a profile-based space yields a null end, which leaves size and hash at 0; payloadSize
// reads that as no payload. The payload includes its trailing NUL, and the hash is of it as an
// encoded data object.
void FlatColor::set(const ColorValue& color) {
    color_ = color;
    char* start = reinterpret_cast<char*>(payload_.data());
    const char* end = writeLegacyPayload(start, color);
    payloadSize_ = end ? static_cast<std::size_t>(end - start) : 0;
    payloadHash_ = end ? plistDataHash(payload_.data(), payloadSize_) : 0;
}

FlatValue FlatValue::text(std::string_view text) {
    // The hash is taken here, of the text's plist encoding, so the writer need not encode the text
    // again.
    return FlatValue(FlatText{text, plistTextHash(text)});
}

// Texts are copied into owned strings, so the Value outlives what the flat value refers to.
Value FlatValue::valueOf() const {
    struct Visitor {
        Value operator()(const FlatText& text) const { return Value(std::string(text.text)); }
        Value operator()(const Value::SharedText* text) const { return Value(*text); }
        Value operator()(Integer n) const { return Value(n); }
        Value operator()(Boolean b) const { return Value(b); }
        Value operator()(Date d) const { return Value(d); }
        Value operator()(const FlatColor* color) const { return Value(color->color()); }
    };
    return visit(Visitor{});
}

RecordRef recordOf(const FlatRecord& flat) {
    Record::Fields fields;
    fields.reserve(flat.count);
    // Key i pairs with value i; count bounds both arrays.
    for (std::size_t i = 0; i < flat.count; ++i) {
        fields.emplace_back(flat.keys[i], flat.values[i].valueOf());
    }
    auto record = makeRecord();
    record->assign(std::move(fields)); // in key order already: kept as it is
    return record;
}

} // namespace tw::library
