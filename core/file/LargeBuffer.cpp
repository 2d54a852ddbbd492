#include "file/LargeBuffer.h"

#include <cstdint>
// Windows has no such hint for ordinary allocations.
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace vexil {

void PreferHugePages(const void* data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    // Whole huge pages inside the buffer; smaller buffers gain nothing.
    constexpr std::uintptr_t HugePage = std::uintptr_t { 2 } << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(HugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace vexil
