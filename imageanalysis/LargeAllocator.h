// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace tw {
inline namespace imageanalysis {

// Memory for large pixel buffers and tables. Allocations of some megabytes are mapped
// directly and marked for huge pages where the system offers them: first touching hundreds of
// megabytes then takes a few hundred page faults instead of tens of thousands, and random
// probes into a large table miss the address-translation cache far less often.
void* allocateLarge(std::size_t bytes);
void deallocateLarge(void* data, std::size_t bytes) noexcept;
// The same, all bytes zero. Mapped memory comes zeroed from the system without being written
// here: each page is zeroed when first touched, by the thread that touches it.
void* allocateLargeZeroed(std::size_t bytes);

template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { deallocateLarge(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const LargeAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

// A fixed number of elements of a plain type, each starting as all-zero bytes (see
// allocateLargeZeroed): a large table that threads fill touches its pages on those threads.
template <typename T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    ZeroedArray() = default;
    explicit ZeroedArray(std::size_t n)
        : data_(static_cast<T*>(allocateLargeZeroed(n * sizeof(T)))), size_(n) {}
    ZeroedArray(ZeroedArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    ZeroedArray& operator=(ZeroedArray&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~ZeroedArray() { deallocateLarge(data_, size_ * sizeof(T)); }

    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    std::size_t size() const { return size_; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace imageanalysis
} // namespace tw
