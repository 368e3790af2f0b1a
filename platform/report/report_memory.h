#pragma once
// Storage of the large, short-lived arrays of one report (its rows, their order, its bands) in
// memory that the kernel may back with 2 MiB pages. A report of 100,000 rows otherwise touches
// thousands of fresh 4 KiB pages, and each first touch is a page fault: on virtual machines a
// fault costs as much as reading several rows.

#include <cstddef>
#include <new>
#include <vector>

namespace kontava::report {

// Allocations at least this large go to whole 2 MiB pages; smaller ones to the heap.
inline constexpr std::size_t kLargeAllocation = std::size_t{1} << 20;
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// `bytes` rounded up to whole large pages, aligned to one. Throws std::bad_alloc.
void* allocateLarge(std::size_t bytes);
// Gives back what allocateLarge(bytes) returned, with the same `bytes`.
void freeLarge(void* memory, std::size_t bytes) noexcept;

// A standard allocator that puts large arrays in large pages.
template <class T> struct LargeAllocator {
    using value_type = T;
    LargeAllocator() noexcept = default;
    template <class U> LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeAllocation) {
            return static_cast<T*>(allocateLarge(bytes));
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeAllocation) {
            freeLarge(p, bytes);
        } else {
            std::allocator<T>().deallocate(p, n);
        }
    }
    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

template <class T> using LargeVector = std::vector<T, LargeAllocator<T>>;

} // namespace kontava::report
