/*
 * Hints to the kernel that a large block should be mapped with huge pages.
 */
#include "pixel/huge_pages.h"

#include <sys/mman.h>

void AdviseHugePages(uint8_t* Block, size_t Bytes)
{
    constexpr size_t HugePage = size_t(2) << 20;
    constexpr uintptr_t Page = 4096;
    // Blocks under 4 MiB are left as they are.
    if (Bytes < 2 * HugePage)
        return;
    // Only whole 4096-byte pages inside the block are advised.
    const uintptr_t Start = (reinterpret_cast<uintptr_t>(Block) + Page - 1) & ~(Page - 1);
    const uintptr_t End = (reinterpret_cast<uintptr_t>(Block) + Bytes) & ~(Page - 1);
    madvise(reinterpret_cast<void*>(Start), End - Start, MADV_HUGEPAGE);
}
