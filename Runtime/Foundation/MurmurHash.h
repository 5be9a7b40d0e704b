#pragma once
// The published MurmurHash2 (32-bit) and MurmurHash64A (64-bit) hashes.
#include <cstddef>
#include <cstdint>

uint32_t MurmurHash2(const void* bytes, size_t length, uint32_t seed);
uint64_t MurmurHash64A(const void* bytes, size_t length, uint64_t seed);
