#include "report_memory.h"

#include <cstdint>
#include <sys/mman.h>

namespace kontava::report {
namespace {

std::size_t wholePages(std::size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

} // namespace

void* allocateLarge(std::size_t bytes) {
    const std::size_t size = wholePages(bytes);
    // Mapped one page over, so that an aligned run of `size` bytes lies inside; the rest goes back.
    const std::size_t mapped = size + kLargePage;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto base = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (base + kLargePage - 1) & ~(std::uintptr_t{kLargePage} - 1);
    if (aligned > base) {
        munmap(start, aligned - base);
    }
    const std::uintptr_t end = base + mapped;
    if (end > aligned + size) {
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    }
    void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Only advice: where the system gives no large pages, the memory works as any other.
    madvise(memory, size, MADV_HUGEPAGE);
#endif
    return memory;
}

void freeLarge(void* memory, std::size_t bytes) noexcept {
    if (memory) {
        munmap(memory, wholePages(bytes));
    }
}

} // namespace kontava::report
