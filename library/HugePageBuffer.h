// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace tw::library {

// Zeroed memory for a large table read at random places, mapped in huge pages where the system
// offers them: a look-up then rarely costs a page-table walk on top of its cache miss. Buffers
// smaller than a huge page are ordinary memory.
class HugePageBuffer {
public:
    HugePageBuffer() = default;
    // Raises std::bad_alloc when the memory cannot be had.
    explicit HugePageBuffer(std::size_t bytes);
    ~HugePageBuffer();
    HugePageBuffer(HugePageBuffer&& other) noexcept;
    HugePageBuffer& operator=(HugePageBuffer&& other) noexcept;
    HugePageBuffer(const HugePageBuffer&) = delete;
    HugePageBuffer& operator=(const HugePageBuffer&) = delete;

    void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    // Gives the memory back; the buffer is then empty.
    void release() noexcept;

    void* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

} // namespace tw::library
