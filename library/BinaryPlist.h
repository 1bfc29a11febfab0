// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::library {

// Read access to the objects of a binary property list ("bplist00") in place, without building
// a tree. The bytes must have passed checkBinaryPlist: the view trusts the sizes it checked.
class BinaryPlistView {
public:
    using Ref = std::uint64_t;
    enum class Kind { boolean, integer, real, date, data, text, uid, array, dictionary };

    BinaryPlistView(const std::uint8_t* data, std::size_t size);

    Ref top() const { return top_; }
    std::size_t objectCount() const { return count_; }
    Kind kind(Ref ref) const;

    bool boolean(Ref ref) const;
    std::int64_t integer(Ref ref) const;
    double real(Ref ref) const;      // reals and dates
    std::string text(Ref ref) const; // UTF-8
    bool textEquals(Ref ref, std::string_view ascii) const;
    std::vector<std::uint8_t> data(Ref ref) const;
    std::uint64_t uid(Ref ref) const;
    // The reference number when the object is a reference (one look at the object).
    std::optional<std::uint64_t> uidIfReference(Ref ref) const;

    // The references an array holds, read in place.
    class Elements {
    public:
        std::size_t size() const { return count_; }
        Ref operator[](std::size_t i) const;

    private:
        friend class BinaryPlistView;
        const std::uint8_t* payload_ = nullptr;
        std::size_t count_ = 0;
        std::size_t width_ = 0;
    };
    Elements elements(Ref array) const;

    // Elements of an array, entries of a dictionary.
    std::size_t count(Ref ref) const;
    Ref element(Ref array, std::size_t index) const;
    Ref key(Ref dictionary, std::size_t index) const;
    Ref value(Ref dictionary, std::size_t index) const;
    // The value under an ASCII key; none when the dictionary has no such key.
    std::optional<Ref> lookup(Ref dictionary, std::string_view key) const;

private:
    struct Header {
        std::uint8_t type;
        std::uint8_t info;
        std::uint64_t count;
        const std::uint8_t* payload;
    };
    Header header(Ref ref) const;
    Ref refAt(const std::uint8_t* p) const;

    const std::uint8_t* data_;
    std::size_t offsetWidth_ = 0;
    std::size_t refWidth_ = 0;
    std::size_t count_ = 0;
    Ref top_ = 0;
    const std::uint8_t* offsetTable_ = nullptr;
};

// Builds a binary property list object by object. Equal scalars (texts, numbers, data,
// references) are written once, except texts added with uniqueText.
class BinaryPlistWriter {
public:
    using Ref = std::uint32_t;

    Ref text(std::string_view utf8);
    // A text the caller writes only once: no search for an equal one.
    Ref uniqueText(std::string_view utf8);
    Ref integer(std::int64_t value);
    Ref real(double value);
    Ref boolean(bool value);
    Ref data(const std::vector<std::uint8_t>& bytes);
    Ref uid(std::uint64_t value);
    Ref array(const std::vector<Ref>& elements);
    // Keys must be text objects.
    Ref dictionary(const std::vector<std::pair<Ref, Ref>>& entries);

    std::vector<std::uint8_t> finish(Ref top) const;
    // The same bytes, handed to the sink in pieces as they are made.
    using Sink = std::function<void(const std::uint8_t*, std::size_t)>;
    void finish(Ref top, const Sink& sink) const;

private:
    // A scalar's encoded bytes in scalars_, or a container's references in refs_.
    struct Object {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
        std::uint8_t containerMarker = 0; // 0xA0 or 0xD0 for containers, 0 for scalars
    };
    void encodeText(std::string_view utf8);        // into scratch_
    Ref addScalar(std::string_view encoded);       // shared with an equal one
    Ref addUniqueScalar(std::string_view encoded); // always a new object
    std::string_view scalarBytes(Ref ref) const;
    void growScalarTable();
    static constexpr Ref kNoRef = UINT32_MAX;

    std::vector<Object> objects_;
    std::vector<std::uint8_t> scalars_;
    std::vector<Ref> refs_;
    // Open-addressing table of the shared scalars by their encoded bytes, with their hashes.
    struct ScalarSlot {
        Ref ref = kNoRef;
        std::uint32_t hash = 0;
    };
    std::vector<ScalarSlot> scalarTable_;
    std::size_t scalarTableUsed_ = 0;
    std::vector<std::uint8_t> scratch_;
    std::vector<Ref> uids_; // by reference number
};

} // namespace tw::library
