// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HugePageBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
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

// Writes a binary property list ("bplist00") object by object, handing the bytes to a sink in
// pieces of about a megabyte as they are made: only the objects' offsets and what finding equal
// scalars needs are kept, never the list. Containers refer to objects made before them. Equal
// scalars (texts, numbers, data, references) are written once, except texts added with
// uniqueText and scalars over 64 KB.
class BinaryPlistWriter {
public:
    using Ref = std::uint32_t;
    using Sink = std::function<void(const std::uint8_t*, std::size_t)>;

    // maxObjects is at least the number of objects the list will hold: references are written
    // as wide as it needs. Making more objects than that raises KeyedArchiveError.
    BinaryPlistWriter(Sink sink, std::uint64_t maxObjects);
    ~BinaryPlistWriter();
    BinaryPlistWriter(const BinaryPlistWriter&) = delete;
    BinaryPlistWriter& operator=(const BinaryPlistWriter&) = delete;

    Ref text(std::string_view utf8);
    // A text the caller writes only once: no search for an equal one.
    Ref uniqueText(std::string_view utf8);
    Ref integer(std::int64_t value);
    Ref real(double value);
    Ref boolean(bool value);
    Ref data(const std::vector<std::uint8_t>& bytes) { return data(bytes.data(), bytes.size()); }
    Ref data(const std::uint8_t* bytes, std::size_t size);

    // The hash by which an equal text or data object is found, of its encoding: it may be
    // taken ahead, on another thread, and handed to notedText or data with the value.
    static std::uint32_t textHash(std::string_view utf8);
    static std::uint32_t dataHash(const std::uint8_t* bytes, std::size_t size);
    Ref data(const std::uint8_t* bytes, std::size_t size, std::uint32_t hash);
    // Starts loading what looking up a text or data object of that hash will look at, so that
    // the scalars of a record are looked up together rather than one after another.
    void prefetchText(std::string_view utf8);
    void prefetch(std::uint32_t hash);

    // The same scalars' objects with the note kept with each for the writer's user: two words,
    // 0 until the user sets them, the same words whenever an equal scalar is met again. None
    // (null) for a scalar that is not looked up (a very long one): it is a new object each time.
    struct NotedRef {
        Ref ref;
        std::uint32_t* note;
    };
    NotedRef notedText(std::string_view utf8);
    NotedRef notedText(std::string_view utf8, std::uint32_t hash);
    NotedRef notedInteger(std::int64_t value);
    NotedRef notedReal(double value);
    NotedRef notedBoolean(bool value);
    NotedRef notedData(const std::uint8_t* bytes, std::size_t size);

    Ref uid(std::uint64_t value);
    Ref array(const std::vector<Ref>& elements);
    // An array of very many elements, handed on in pieces as it is written.
    Ref arrayInPieces(const std::deque<Ref>& elements);
    // Keys must be text objects.
    Ref dictionary(const std::vector<std::pair<Ref, Ref>>& entries);

    // Makes room for this many more distinct scalars at once rather than step by step.
    void reserveScalars(std::size_t count);

    // Writes the offset table and the trailer naming top as the list's top object.
    void finish(Ref top);
    std::uint64_t objectCount() const { return objectCount_; }

private:
    class KeptScalars;
    Ref newObject();
    // References refAt(0) to refAt(count - 1), as wide as references are.
    template <typename RefAt>
    void appendRefs(std::size_t count, const RefAt& refAt);
    static void encodeText(std::string_view utf8, std::vector<std::uint8_t>& encoded);
    static void encodeData(const std::uint8_t* bytes, std::size_t size,
                           std::vector<std::uint8_t>& encoded);
    NotedRef addScalar();                   // scratch_, shared with an equal one
    NotedRef addScalar(std::uint32_t hash); // the same, with the hash of its encoding
    Ref addUniqueScalar();                  // scratch_, always a new object
    void growScalarTable(std::size_t slots);
    void pieceDone();

    Sink sink_;
    std::size_t refWidth_;
    std::uint64_t maxObjects_;
    std::uint64_t objectCount_ = 0;
    std::uint64_t flushed_ = 0;     // bytes handed to the sink so far
    std::vector<std::uint8_t> out_; // bytes not handed on yet
    std::vector<std::uint8_t> scratch_;
    // Offsets by object, modulo 2^32, with the first object at or past each further 4 GiB.
    std::deque<std::uint32_t> offsets_;
    std::vector<Ref> gibibyteStarts_;
    // Open-addressing table of the kept scalars, with their hashes.
    struct ScalarSlot {
        std::uint32_t position; // in kept_, plus one; 0 when empty
        std::uint32_t hash;
    };
    ScalarSlot* slots() const;
    HugePageBuffer scalarTable_;
    std::size_t slotCount_ = 0;
    std::size_t scalarTableUsed_ = 0;
    std::unique_ptr<KeptScalars> kept_;
    std::deque<Ref> uids_; // by reference number
    std::array<NotedRef, 256> smallIntegers_;
    NotedRef booleans_[2] = {{UINT32_MAX, nullptr}, {UINT32_MAX, nullptr}};
};

} // namespace tw::library
