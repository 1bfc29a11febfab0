// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargeAllocator.h"

#include <cstring>
#include <new>
#include <sys/mman.h>

namespace tw {
inline namespace imageanalysis {

namespace {

// Smaller blocks come from the ordinary heap.
constexpr std::size_t kMappedFrom = std::size_t{4} << 20;

} // namespace

void* allocateLarge(std::size_t bytes) {
    if (bytes < kMappedFrom) {
        return ::operator new(bytes);
    }
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) {
        throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    madvise(data, bytes, MADV_HUGEPAGE); // advice only: ignoring a refusal is fine
#endif
    return data;
}

void* allocateLargeZeroed(std::size_t bytes) {
    void* data = allocateLarge(bytes);
    if (bytes < kMappedFrom) {
        std::memset(data, 0, bytes);
    }
    return data;
}

void deallocateLarge(void* data, std::size_t bytes) noexcept {
    if (data == nullptr) {
        return;
    }
    if (bytes < kMappedFrom) {
        ::operator delete(data);
    } else {
        munmap(data, bytes);
    }
}

} // namespace imageanalysis
} // namespace tw
