// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlatRecord.h"

namespace tw::library {

Value FlatValue::valueOf() const {
    struct Visitor {
        Value operator()(std::string_view text) const { return Value(std::string(text)); }
        Value operator()(const Value::SharedText* text) const { return Value(*text); }
        Value operator()(Integer n) const { return Value(n); }
        Value operator()(Boolean b) const { return Value(b); }
        Value operator()(Date d) const { return Value(d); }
        Value operator()(const ColorValue* color) const { return Value(*color); }
    };
    return visit(Visitor{});
}

RecordRef recordOf(const FlatRecord& flat) {
    Record::Fields fields;
    fields.reserve(flat.count);
    for (std::size_t i = 0; i < flat.count; ++i) {
        fields.emplace_back(flat.keys[i], flat.values[i].valueOf());
    }
    auto record = makeRecord();
    record->assign(std::move(fields)); // in key order already: kept as it is
    return record;
}

} // namespace tw::library
