// SPDX-License-Identifier: GPL-3.0-or-later
#include "HugePageBuffer.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace tw::library {

namespace {

// 2 MiB (2 << 20).
constexpr std::size_t kHugePage = std::size_t{2} << 20;

} // namespace

HugePageBuffer::HugePageBuffer(std::size_t bytes) : size_(bytes) {
    // A zero size allocates nothing and leaves data null.
    if (bytes == 0) {
        return;
    }
    if (bytes < kHugePage) {
        // Small tables come with every small archive: ordinary zeroed memory.
        data_ = std::calloc(bytes, 1);
        if (!data_) {
            throw std::bad_alloc();
        }
        return;
    }
    // Rounds up to whole huge pages, so 3 MiB maps 4 MiB. A nonzero mapped_ marks the memory as
    // mapped for release. Anonymous mappings come zeroed, as calloc's memory does.
    mapped_ = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* mapped =
        ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    ::madvise(mapped, mapped_, MADV_HUGEPAGE); // a hint: without it, ordinary pages
    // The result of madvise is not checked, so a refused hint still leaves a usable mapping.
    data_ = mapped;
}

HugePageBuffer::~HugePageBuffer() {
    release();
}

void HugePageBuffer::release() noexcept {
    // mapped_ tells which call gave the memory. On an empty buffer, free receives null and does
    // nothing.
    if (data_ && mapped_ != 0) {
        ::munmap(data_, mapped_);
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

// The source is left empty, so its destructor gives nothing back.
HugePageBuffer::HugePageBuffer(HugePageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

HugePageBuffer& HugePageBuffer::operator=(HugePageBuffer&& other) noexcept {
    // Without the self-move check, release would free the memory and then take back a null
    // pointer.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

} // namespace tw::library
