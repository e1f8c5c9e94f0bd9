// An allocator for large byte buffers that come zeroed from calloc and are
// not written again on construction: the pages of a big picture are only
// touched when its pixels are, and an allocation that fails raises
// EOutOfMemory. Only fresh buffers are zero: a vector that shrinks and grows
// again within its capacity gets back whatever was there.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "pixel/errors.h"

template <class T>
struct TZeroedAllocator {
    using value_type = T;

    TZeroedAllocator() = default;
    template <class U>
    TZeroedAllocator(const TZeroedAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t Count)
    {
        void* P = std::calloc(Count, sizeof(T));
        if (!P)
            throw EOutOfMemory();
        return static_cast<T*>(P);
    }
    void deallocate(T* P, size_t) noexcept { std::free(P); }

    // Value-initialising a new element leaves calloc's zeros in place.
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* P, Args&&... Arguments)
    {
        ::new (static_cast<void*>(P)) U(std::forward<Args>(Arguments)...);
    }

    friend bool operator==(const TZeroedAllocator&, const TZeroedAllocator&) { return true; }
};
