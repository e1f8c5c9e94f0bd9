/*
 * Sets glibc malloc to one arena, no mmap blocks, and trimming only past 512 MiB.
 */
#include "app/large_blocks.h"

#include <malloc.h>

void KeepLargeBlocksBetweenPictures()
{
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}
