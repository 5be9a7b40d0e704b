#pragma once
// Two-level segregated fit heap inside one caller-provided pool: constant-time allocate and free.
// The control structure sits at the start of the pool, so a pool needs no memory besides its own.
// Not thread-safe: the owning allocator serialises every call.
#include <cstddef>

typedef void* tlsf_t;

// Formats `bytes` of memory as a heap. Null (and a console message) when the pool is too small or too large.
tlsf_t tlsf_create(void* memory, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);  // nothing to release: the owner frees the pool memory

void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t size);
void tlsf_free(tlsf_t tlsf, void* pointer);
// Null when the request cannot be met (including sizes of 4 GiB and more); the old block then stays.
void* tlsf_realloc(tlsf_t tlsf, void* pointer, size_t alignment, size_t size);
// Usable bytes of a block: its size field (the 8 bytes before the user pointer) without the two flag bits;
// 0 for null. Inline because the owning heap asks it on every allocation and free.
inline size_t tlsf_block_size(const void* pointer)
{
    return pointer ? __atomic_load_n(static_cast<const size_t*>(pointer) - 1, __ATOMIC_RELAXED) & ~size_t(3) : 0;
}

// 0 when consistent, else minus the number of failed checks.
int tlsf_check(tlsf_t tlsf);
typedef void (*tlsf_walker)(void* pointer, size_t size, int used, void* user);
// Calls walker for every block from the first to the sentinel; without a walker prints each block.
void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user);

// Bytes of a pool that are not usable: the control structure plus the first and sentinel headers.
size_t tlsf_pool_overhead();
