#pragma once

#include <cstddef>
#include <vector>

namespace tw {

// Memory for large pixel buffers and tables. Allocations of some megabytes are mapped
// directly and marked for huge pages where the system offers them: first touching hundreds of
// megabytes then takes a few hundred page faults instead of tens of thousands, and random
// probes into a large table miss the address-translation cache far less often.
void* allocateLarge(std::size_t bytes);
void deallocateLarge(void* data, std::size_t bytes) noexcept;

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

} // namespace tw
