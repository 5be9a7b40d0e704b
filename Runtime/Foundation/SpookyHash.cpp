/*
 * Computes a 128-bit hash of a byte range, with the two result words also serving as the seed on
 * entry. Inputs under 192 bytes go through a four-word state, longer ones through a twelve-word
 * state fed in 96-byte blocks. Both paths mix whole chunks first, then fold in the tail together
 * with a length, and finish with a separate end mix. The rotation amounts and the order of the
 * steps define the hash, so changing either changes the results.
 */
#include "Runtime/Foundation/SpookyHash.h"

#include <cstring>

// Words are read little-endian through memcpy, so unaligned input needs no copy.

namespace {
constexpr int kStateWords = 12;
constexpr size_t kBlockBytes = kStateWords * 8;  // 96
constexpr size_t kShortLimit = 2 * kBlockBytes;  // 192: shorter inputs take the short path
constexpr uint64_t kConstant = 0xDEADBEEFDEADBEEFull;

// k must lie in 1..63, since a shift by 64 is undefined; the constants used here run from 5 to 63.
inline uint64_t Rot(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
inline uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// One 96-byte block into the 12-word state. Each step adds a word, xors a neighbour, rotates and adds.
inline void Mix(const uint64_t* d, uint64_t* s)
{
    static const int kRot[kStateWords] = {11, 32, 43, 31, 17, 28, 39, 57, 55, 54, 22, 46};
    for (int i = 0; i < kStateWords; ++i) {
        s[i] += d[i];
        // Indices wrap around the state. For i = 0 the step does s[2] ^= s[10], s[11] ^= s[0],
        // rotates s[0] by 11, then s[11] += s[1]. Later steps read words changed by earlier ones,
        // so the loop cannot be reordered.
        s[(i + 2) % kStateWords] ^= s[(i + 10) % kStateWords];
        s[(i + 11) % kStateWords] ^= s[i];
        s[i] = Rot(s[i], kRot[i]);
        s[(i + 11) % kStateWords] += s[(i + 1) % kStateWords];
    }
}

inline void EndPartial(uint64_t* h)
{
    static const int kRot[kStateWords] = {44, 15, 34, 21, 38, 33, 10, 13, 38, 53, 42, 54};
    for (int i = 0; i < kStateWords; ++i) {
        // For i = 0 this is h[11] += h[1], h[2] ^= h[11], then h[1] rotated by 44. No input enters
        // here; the rounds only spread what the state already holds.
        h[(i + 11) % kStateWords] += h[(i + 1) % kStateWords];
        h[(i + 2) % kStateWords] ^= h[(i + 11) % kStateWords];
        h[(i + 1) % kStateWords] = Rot(h[(i + 1) % kStateWords], kRot[i]);
    }
}

// The final block is added in before three rounds of the end mix (the V2 change to V1).
inline void End(const uint64_t* d, uint64_t* h)
{
    for (int i = 0; i < kStateWords; ++i)
        h[i] += d[i];
    EndPartial(h);
    EndPartial(h);
    EndPartial(h);
}

// Twelve steps of the same shape: rotate a word, add the next one to it, xor the result into the
// one after. The rotated word cycles through h2, h3, h0, h1 three times.
inline void ShortMix(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h2 = Rot(h2, 50);
    h2 += h3;
    h0 ^= h2;
    h3 = Rot(h3, 52);
    h3 += h0;
    h1 ^= h3;
    h0 = Rot(h0, 30);
    h0 += h1;
    h2 ^= h0;
    h1 = Rot(h1, 41);
    h1 += h2;
    h3 ^= h1;
    h2 = Rot(h2, 54);
    h2 += h3;
    h0 ^= h2;
    h3 = Rot(h3, 48);
    h3 += h0;
    h1 ^= h3;
    h0 = Rot(h0, 38);
    h0 += h1;
    h2 ^= h0;
    h1 = Rot(h1, 37);
    h1 += h2;
    h3 ^= h1;
    h2 = Rot(h2, 62);
    h2 += h3;
    h0 ^= h2;
    h3 = Rot(h3, 34);
    h3 += h0;
    h1 ^= h3;
    h0 = Rot(h0, 5);
    h0 += h1;
    h2 ^= h0;
    h1 = Rot(h1, 36);
    h1 += h2;
    h3 ^= h1;
}

// Eleven steps, each of which xors a source word into a target, rotates the source and adds it to
// the target. The target cycles through h3, h0, h1, h2, so h0 and h1, the words returned, are
// among the last three written.
inline void ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h3 ^= h2;
    h2 = Rot(h2, 15);
    h3 += h2;
    h0 ^= h3;
    h3 = Rot(h3, 52);
    h0 += h3;
    h1 ^= h0;
    h0 = Rot(h0, 26);
    h1 += h0;
    h2 ^= h1;
    h1 = Rot(h1, 51);
    h2 += h1;
    h3 ^= h2;
    h2 = Rot(h2, 28);
    h3 += h2;
    h0 ^= h3;
    h3 = Rot(h3, 9);
    h0 += h3;
    h1 ^= h0;
    h0 = Rot(h0, 47);
    h1 += h0;
    h2 ^= h1;
    h1 = Rot(h1, 54);
    h2 += h1;
    h3 ^= h2;
    h2 = Rot(h2, 32);
    h3 += h2;
    h0 ^= h3;
    h3 = Rot(h3, 25);
    h0 += h3;
    h1 ^= h0;
    h0 = Rot(h0, 63);
    h1 += h0;
}

// Takes the seed from the two hash words and writes the result back over them. For 53 bytes it
// mixes one 32-byte chunk, then a 16-byte half chunk, and leaves 5 bytes for the switch.
void ShortHash(const uint8_t* p, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    uint64_t a = *hash1, b = *hash2, c = kConstant, d = kConstant;
    size_t remainder = length % 32;
    if (length > 15) {
        // Whole 32-byte chunks, then one 16-byte half chunk if there is one.
        for (size_t chunks = length / 32; chunks != 0; --chunks, p += 32) {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            // The second half of the chunk is added after the mix, so it is stirred in by the next
            // ShortMix or, after the last chunk, by ShortEnd.
            a += Load64(p + 16);
            b += Load64(p + 24);
        }
        if (remainder >= 16) {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            // The switch below indexes the tail from p[0], so both the pointer and the count must
            // move past the half chunk.
            p += 16;
            remainder -= 16;
        }
    }
    // The last 0..15 bytes, with the total length in the top byte of d.
    d += uint64_t(length) << 56;
    // Cases fall through until a wider load picks up the remaining bytes. With 13 left, p[12] goes
    // into d at bit 32, Load32 adds bytes 8 to 11 below it, Load64 adds bytes 0 to 7 to c, and the
    // break stops there. Going on into case 11 would add bytes 8 to 10 again. The tail reaches at
    // most bit 55 of d, below the length byte, which can hold the length because this path is used
    // only under 192.
    switch (remainder) {
    case 15:
        d += uint64_t(p[14]) << 48;
        [[fallthrough]];
    case 14:
        d += uint64_t(p[13]) << 40;
        [[fallthrough]];
    case 13:
        d += uint64_t(p[12]) << 32;
        [[fallthrough]];
    case 12:
        d += Load32(p + 8);
        c += Load64(p);
        break;
    case 11:
        d += uint64_t(p[10]) << 16;
        [[fallthrough]];
    case 10:
        d += uint64_t(p[9]) << 8;
        [[fallthrough]];
    case 9:
        d += uint64_t(p[8]);
        [[fallthrough]];
    case 8:
        c += Load64(p);
        break;
    case 7:
        c += uint64_t(p[6]) << 48;
        [[fallthrough]];
    case 6:
        c += uint64_t(p[5]) << 40;
        [[fallthrough]];
    case 5:
        c += uint64_t(p[4]) << 32;
        [[fallthrough]];
    case 4:
        c += Load32(p);
        break;
    case 3:
        c += uint64_t(p[2]) << 16;
        [[fallthrough]];
    case 2:
        c += uint64_t(p[1]) << 8;
        [[fallthrough]];
    case 1:
        c += uint64_t(p[0]);
        break;
    case 0:
        // With no tail bytes left, fixed words are added instead; an empty input comes straight
        // here and its hash depends only on the seed.
        c += kConstant;
        d += kConstant;
        break;
    }
    ShortEnd(a, b, c, d);
    *hash1 = a;
    *hash2 = b;
}
}  // namespace

// Both hash words must be set before the call, because they are read as the seed. To hash data in
// pieces, a caller can pass one result as the next seed, but this differs from hashing the joined
// bytes in one call.
void SpookyHash128(const void* bytes, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (length < kShortLimit) {
        ShortHash(p, length, hash1, hash2);
        return;
    }
    uint64_t h[kStateWords];
    // The two seeds and the constant repeat four times to fill the twelve words.
    for (int i = 0; i < kStateWords; i += 3) {
        h[i] = *hash1;
        h[i + 1] = *hash2;
        h[i + 2] = kConstant;
    }
    uint64_t block[kStateWords];
    size_t whole = length / kBlockBytes;
    for (size_t n = 0; n < whole; ++n, p += kBlockBytes) {
        std::memcpy(block, p, kBlockBytes);
        Mix(block, h);
    }
    // The partial last block, zero-padded, with its byte count in its last byte.
    size_t remainder = length - whole * kBlockBytes;
    // The remainder is at most 95, so the last byte is always free for the count. For 200 bytes,
    // two blocks are mixed, 8 bytes are copied and last[95] is 8. For an exact multiple of 96 the
    // block is all zero, and End still runs.
    uint8_t last[kBlockBytes] = {};
    std::memcpy(last, p, remainder);
    last[kBlockBytes - 1] = static_cast<uint8_t>(remainder);
    std::memcpy(block, last, kBlockBytes);
    End(block, h);
    *hash1 = h[0];
    *hash2 = h[1];
}
