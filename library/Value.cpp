// SPDX-License-Identifier: GPL-3.0-or-later
#include "Value.h"

#include <algorithm>
#include <cmath>

namespace tw::library {

bool ColorArchiveForm::operator==(const ColorArchiveForm& other) const {
    // Two space-field lists match when they are the same pointer, including both null. They also
    // match when both are non-null and hold equal fields.
    const bool sameSpace = spaceFields == other.spaceFields ||
                           (spaceFields && other.spaceFields && *spaceFields == *other.spaceFields);
    return sameSpace && legacyCode == other.legacyCode && legacyKey == other.legacyKey &&
           legacyText == other.legacyText && componentsText == other.componentsText &&
           extraFields == other.extraFields;
}

bool ArchivedNode::operator==(const ArchivedNode& other) const {
    // Comparing the variant recurses through nested node vectors and dictionary entries.
    // References compare by index only, not by the objects they point to.
    return value == other.value;
}

const Value::SharedText& Value::emptyText() {
    // A function-local static, so every default or empty text shares this one string object.
    static const SharedText empty = std::make_shared<const std::string>();
    return empty;
}

Value::SharedText Value::sharedTextOf(std::string text) {
    if (text.empty()) {
        return emptyText();
    }
    return std::make_shared<const std::string>(std::move(text));
}

Value::SharedText Value::sharedText() const {
    // Null for any non-text kind, and never a copy of the text.
    const auto* held = std::get_if<SharedText>(&storage_);
    return held ? *held : nullptr;
}

ListRef Value::list() const {
    const auto* l = get<ListRef>();
    return l ? *l : nullptr;
}

RecordRef Value::record() const {
    const auto* r = get<RecordRef>();
    return r ? *r : nullptr;
}

// Booleans read as 1.0 and 0.0. Integers beyond 2^53 lose precision in the double.
std::optional<double> Value::number() const {
    if (const auto* i = get<Integer>()) {
        return static_cast<double>(i->value);
    }
    if (const auto* r = get<Real>()) {
        return r->value;
    }
    if (const auto* b = get<Boolean>()) {
        return b->value ? 1.0 : 0.0;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Value::integer() const {
    if (const auto* i = get<Integer>()) {
        return i->value;
    }
    if (const auto* b = get<Boolean>()) {
        return b->value ? 1 : 0;
    }
    if (const auto* r = get<Real>()) {
        // Out-of-range and non-finite reals have no whole-number reading.
        if (std::isfinite(r->value) && std::fabs(r->value) < 9.2e18) {
            // 9.2e18 stays below 2^63, so the cast is defined. It truncates toward zero, e.g. Real
            // −2.7 reads as −2.
            return static_cast<std::int64_t>(r->value);
        }
    }
    return std::nullopt;
}

std::optional<bool> Value::boolean() const {
    // Any non-zero number is true, e.g. Real 0.5 gives true. Texts, dates and other kinds give
    // none.
    if (const auto n = number()) {
        return *n != 0.0;
    }
    return std::nullopt;
}

namespace {

bool keyBefore(const Record::Field& field, std::string_view key) {
    return field.first < key;
}

} // namespace

const Value* Record::find(std::string_view key) const {
    // The binary search relies on fields_ being sorted by key with each key once. set, erase and
    // assign all keep that invariant.
    const auto it = std::lower_bound(fields_.begin(), fields_.end(), key, keyBefore);
    return it == fields_.end() || it->first != key ? nullptr : &it->second;
}

void Record::set(std::string_view key, Value value) {
    // Records are mostly built and read in key order: appending is the common case.
    if (fields_.empty() || fields_.back().first < key) {
        fields_.emplace_back(std::string(key), std::move(value));
        return;
    }
    // Otherwise an equal key is overwritten in place, or the field is inserted at its sorted
    // position.
    const auto it = std::lower_bound(fields_.begin(), fields_.end(), key, keyBefore);
    if (it != fields_.end() && it->first == key) {
        it->second = std::move(value);
    } else {
        fields_.emplace(it, std::string(key), std::move(value));
    }
}

void Record::erase(std::string_view key) {
    const auto it = std::lower_bound(fields_.begin(), fields_.end(), key, keyBefore);
    if (it != fields_.end() && it->first == key) {
        fields_.erase(it);
    }
}

void Record::assign(Fields fields) {
    // notBefore is true for any pair that is out of order or has equal keys. Finding none means
    // the keys strictly increase.
    const auto notBefore = [](const Field& a, const Field& b) { return !(a.first < b.first); };
    if (std::adjacent_find(fields.begin(), fields.end(), notBefore) == fields.end()) {
        fields_ = std::move(fields); // already in order, every key once
        return;
    }
    // The sort is stable, so equal keys keep their input order and the last-given one ends last in
    // its run.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& b) { return a.first < b.first; });
    // Of a run of equal keys, keep the last.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Example: keys b, a, b′ sort to a, b, b′. The first b is skipped because its next key is
        // equal, which leaves a, b′.
        if (i + 1 < fields.size() && fields[i + 1].first == fields[i].first) {
            continue;
        }
        if (kept != i) {
            fields[kept] = std::move(fields[i]);
        }
        ++kept;
    }
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(kept), fields.end());
    fields_ = std::move(fields);
}

std::string Record::textOf(std::string_view key) const {
    const Value* v = find(key);
    const std::string* t = v ? v->text() : nullptr;
    // Returns a copy; the result is empty both when the key is absent and when its value is not a
    // text.
    return t ? *t : std::string();
}

ListRef Record::listOf(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->list() : nullptr;
}

RecordRef makeRecord() {
    return std::make_shared<Record>();
}
ListRef makeList() {
    return std::make_shared<List>();
}

namespace {

// Archived colors carry ten significant digits: values that agree to that precision are the
// same color.
bool sameComponent(double a, double b) {
    // The relative bound uses the larger magnitude, and the 1e-15 term lets values at or near zero
    // match. Example: 0.5 and 0.5000000004 differ by 4e-10, within 5e-10, so they match.
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) + 1e-15;
}

} // namespace

bool sameColor(const ColorValue& a, const ColorValue& b) {
    // Models are compared, not spaces, so two spaces of one model with equal components count as
    // the same color.
    if (modelOfSpace(a.space()) != modelOfSpace(b.space()) ||
        !sameComponent(a.alpha(), b.alpha())) {
        return false;
    }
    for (int i = 0; i < a.numberOfComponents(); ++i) {
        if (!sameComponent(a.component(i), b.component(i))) {
            return false;
        }
    }
    return true;
}

namespace {

bool isNumberKind(const Value& v) {
    return v.is<Integer>() || v.is<Real>() || v.is<Boolean>();
}

} // namespace

bool deepEqual(const Value& a, const Value& b) {
    // Numbers compare across kinds. Integer pairs compare exactly as 64-bit values, and other
    // pairs compare as doubles, so Boolean true equals Integer 1 and Real 1.0.
    if (isNumberKind(a) && isNumberKind(b)) {
        const auto* ia = a.get<Integer>();
        const auto* ib = b.get<Integer>();
        if (ia && ib) {
            return ia->value == ib->value;
        }
        return *a.number() == *b.number();
    }
    // From here on both values share one kind, so b's getters below return non-null.
    if (!a.sameKind(b)) {
        return false;
    }
    if (const auto* ca = a.color()) {
        return sameColor(ca->color, b.color()->color);
    }
    if (const auto* ua = a.get<UnsupportedColor>()) {
        const auto* ub = b.get<UnsupportedColor>();
        // Archives compare by pointer first, then by content when both are present.
        return ua->archive == ub->archive ||
               (ua->archive && ub->archive && *ua->archive == *ub->archive);
    }
    if (a.is<ListRef>()) {
        const auto la = a.list();
        const auto lb = b.list();
        // Equal when they are the same list, or when both are non-null and equal item by item. A
        // null beside a non-null is unequal.
        return la == lb || (la && lb && deepEqual(*la, *lb));
    }
    if (a.is<RecordRef>()) {
        const auto ra = a.record();
        const auto rb = b.record();
        return ra == rb || (ra && rb && deepEqual(*ra, *rb));
    }
    if (const auto* t = a.text()) {
        return *t == *b.text();
    }
    if (const auto* d = a.date()) {
        return *d == *b.date();
    }
    // Only data remains at this point, compared byte for byte.
    return *a.get<Data>() == *b.get<Data>();
}

bool deepEqual(const Record& a, const Record& b) {
    if (&a == &b) {
        return true;
    }
    if (a.size() != b.size()) {
        return false;
    }
    // Both field vectors are key-sorted with unique keys and have equal sizes. Walking them in
    // step therefore compares keys and values pairwise, and ib never passes the end.
    auto ib = b.fields().begin();
    for (const auto& [key, value] : a.fields()) {
        if (key != ib->first || !deepEqual(value, ib->second)) {
            return false;
        }
        ++ib;
    }
    return true;
}

bool deepEqual(const List& a, const List& b) {
    if (&a == &b) {
        return true;
    }
    if (a.size() != b.size()) {
        return false;
    }
    // Order matters: the same items in another order are unequal.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!deepEqual(a.items()[i], b.items()[i])) {
            return false;
        }
    }
    return true;
}

} // namespace tw::library
