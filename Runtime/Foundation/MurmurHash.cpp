/*
 * Computes two MurmurHash variants, each mixing whole words into a state built from seed and
 * length, folding in the leftover bytes and scrambling the result. Nothing is kept between calls,
 * so equal input and seed give equal hashes.
 */
#include "Runtime/Foundation/MurmurHash.h"

#include <cstring>

// Words are read little-endian through memcpy, so unaligned input is fine.

uint32_t MurmurHash2(const void* bytes, size_t length, uint32_t seed)
{
    const uint32_t m = 0x5BD1E995u;
    const int r = 24;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // The hash is defined over a 32-bit length.
    uint32_t h = seed ^ static_cast<uint32_t>(length);
    while (length >= 4) {
        uint32_t k;
        std::memcpy(&k, p, 4);
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        p += 4;
        length -= 4;
    }
    // For length 7, one word leaves three bytes, folded in at shifts 16, 8 and 0 before a single
    // multiply. With no bytes left, that multiply is skipped too.
    switch (length) {
    case 3:
        h ^= uint32_t(p[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint32_t(p[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= uint32_t(p[0]);
        h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* bytes, size_t length, uint64_t seed)
{
    const uint64_t m = 0xC6A4A7935BD1E995ull;
    const int r = 47;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint64_t h = seed ^ (uint64_t(length) * m);
    for (size_t blocks = length / 8; blocks != 0; --blocks, p += 8) {
        uint64_t k;
        std::memcpy(&k, p, 8);
        k *= m;
        k ^= k >> r;
        k *= m;
        // Here the state is multiplied after the xor, while the 32-bit version multiplies before
        // it; swapping the order changes every such hash.
        h ^= k;
        h *= m;
    }
    // The loop leaves length unchanged, so its low three bits are the tail size.
    switch (length & 7) {
    case 7:
        h ^= uint64_t(p[6]) << 48;
        [[fallthrough]];
    case 6:
        h ^= uint64_t(p[5]) << 40;
        [[fallthrough]];
    case 5:
        h ^= uint64_t(p[4]) << 32;
        [[fallthrough]];
    case 4:
        h ^= uint64_t(p[3]) << 24;
        [[fallthrough]];
    case 3:
        h ^= uint64_t(p[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint64_t(p[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= uint64_t(p[0]);
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}
