// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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

// Writes a binary property list ("bplist00") object by object, handing the bytes to a sink in
// pieces of about a megabyte as they are made: only the objects' offsets are kept, never the
// list. Containers refer to objects written before them. Every call writes a new object:
// finding an equal one to refer to instead is the caller's.
class BinaryPlistWriter {
public:
    using Ref = std::uint32_t;
    using Sink = std::function<void(const std::uint8_t*, std::size_t)>;

    // maxObjects is at least the number of objects the list will hold: references are written
    // as wide as it needs. Writing more objects than that, or an object or offset table past
    // 4 GiB (offsets are at most four bytes wide), raises KeyedArchiveError instead of writing
    // it; what the sink had by then is to be thrown away.
    BinaryPlistWriter(Sink sink, std::uint64_t maxObjects);
    BinaryPlistWriter(const BinaryPlistWriter&) = delete;
    BinaryPlistWriter& operator=(const BinaryPlistWriter&) = delete;

    // An object that holds no references, encoded already (BinaryPlistScalars.h).
    Ref scalar(const std::vector<std::uint8_t>& encoded);
    Ref array(const std::vector<Ref>& elements);
    // An array of very many elements, handed on in pieces as it is written.
    Ref arrayInPieces(const std::deque<Ref>& elements);
    // Keys must be text objects.
    Ref dictionary(const std::vector<std::pair<Ref, Ref>>& entries);

    // Writes the offset table and the trailer naming top as the list's top object.
    void finish(Ref top);
    std::uint64_t objectCount() const { return offsets_.size(); }

private:
    Ref newObject();
    // References refAt(0) to refAt(count - 1), as wide as references are.
    template <typename RefAt>
    void appendRefs(std::size_t count, const RefAt& refAt);
    void pieceDone();

    Sink sink_;
    std::size_t refWidth_;
    std::uint64_t maxObjects_;
    std::uint64_t flushed_ = 0;         // bytes handed to the sink so far
    std::vector<std::uint8_t> out_;     // bytes not handed on yet
    std::deque<std::uint32_t> offsets_; // by object
};

} // namespace tw::library
