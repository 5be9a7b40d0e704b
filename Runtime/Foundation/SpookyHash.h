#pragma once
// The published SpookyHash V2 128-bit hash. The two seeds go in and the two halves of the hash come out
// through the same words. Inputs below 192 bytes take the hash's short path.
#include <cstddef>
#include <cstdint>

void SpookyHash128(const void* bytes, size_t length, uint64_t* hash1, uint64_t* hash2);
