#include "bench/alloc_count.h"

#include <cstdlib>

// glibc's own entry points, under the names every program may call.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {
size_t g_allocations = 0;
}

extern "C" void* malloc(size_t size) {
    ++g_allocations;
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    ++g_allocations;
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, size_t size) {
    ++g_allocations;
    return __libc_realloc(block, size);
}

size_t AllocationsSoFar() {
    return g_allocations;
}
