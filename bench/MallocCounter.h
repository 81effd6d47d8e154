#pragma once

// Counts every malloc, calloc and realloc of the benchmark process, which Bullet's allocator
// and operator new both end in, beside AllocationCounter.h's count of operator new. Replaces
// the C allocation functions: include it in exactly one source file of a benchmark executable.

#include <atomic>
#include <cstddef>

namespace {
std::atomic<long> gMallocCalls{0};
} // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}
