/*
 * Replaces the global operator new with a counting malloc; callers subtract two readings.
 */
#include "bench/heap_count.h"

#include <cstdlib>
#include <new>

namespace {
long allocations = 0;
}  // namespace

long HeapAllocations() { return allocations; }

void* operator new(std::size_t n)
{
    ++allocations;
    // malloc(0) may return null, which would throw here, so 0 becomes 1.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
