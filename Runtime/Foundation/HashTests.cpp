/*
 * Checks the checksum, hash and identifier functions against known values and a few properties.
 * Murmur and Spooky go through VerificationCode, which condenses 257 hash calls into one number;
 * lambdas and the Spooky wrapper give them the common signature it needs. The CRC is also computed
 * from several threads at once, and the text forms of Hash128 and GUID are compared with exact
 * strings.
 */
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/GUID.h"
#include "Runtime/Foundation/Hash128.h"
#include "Runtime/Foundation/MurmurHash.h"
#include "Runtime/Foundation/SpookyHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {
// The widely published self-check of hash implementations: hash the keys {}, {0}, {0, 1}, ... {0..254} with
// seed 256 - length, concatenate the results and hash that with seed 0; the first four bytes identify the hash.
template <class HashFunction>
uint32_t VerificationCode(size_t hashBytes, HashFunction hash)
{
    uint8_t key[256];
    std::vector<uint8_t> hashes(hashBytes * 256);
    for (int i = 0; i < 256; ++i) {
        // Byte i is set before the call but lies outside it, since the length is i: round 0 hashes
        // an empty key, round 255 the bytes 0 to 254.
        key[i] = static_cast<uint8_t>(i);
        hash(key, i, 256 - i, &hashes[i * hashBytes]);
    }
    // Sized for the widest hash used here, 16 bytes; narrower ones fill only the front, of which
    // four bytes are read.
    uint8_t final[16];
    hash(hashes.data(), hashes.size(), 0, final);
    return uint32_t(final[0]) | uint32_t(final[1]) << 8 | uint32_t(final[2]) << 16 | uint32_t(final[3]) << 24;
}

void Spooky(const void* key, size_t length, uint32_t seed, uint8_t* out)
{
    // SpookyHash128 takes its two seeds and returns the hash through the same two words; both
    // start as the one seed here.
    uint64_t h[2] = {seed, seed};
    SpookyHash128(key, length, &h[0], &h[1]);
    std::memcpy(out, h, 16);
}
}  // namespace

TEST(Crc32, CheckValueAndIncrementalUpdate)
{
    const char* digits = "123456789";
    EXPECT_EQ(Crc32End(Crc32Update(Crc32Begin(), digits, 9)), 0xCBF43926u);
    uint32_t crc = Crc32Update(Crc32Begin(), digits, 4);
    // The running value carries over, so 4 + 5 bytes must give the same result as 9 at once.
    crc = Crc32Update(crc, digits + 4, 5);
    EXPECT_EQ(Crc32End(crc), 0xCBF43926u);
    EXPECT_EQ(Crc32End(Crc32Update(Crc32Begin(), "", 0)), 0u);
}

TEST(Crc32, FirstUseFromManyThreadsAgrees)
{
    // Every thread may be the first to touch the table; all must see the same, complete one.
    std::vector<uint8_t> data(4096);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 1);
    const uint32_t expected = Crc32End(Crc32Update(Crc32Begin(), data.data(), data.size()));
    std::vector<uint32_t> results(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot. t is captured by value because the loop changes it;
    // the vectors are captured by reference and outlive the threads, which are joined below.
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            for (int repeat = 0; repeat < 50; ++repeat)
                results[t] = Crc32End(Crc32Update(Crc32Begin(), data.data(), data.size()));
        });
    for (std::thread& thread : threads)
        thread.join();
    for (uint32_t r : results)
        EXPECT_EQ(r, expected);
}

TEST(MurmurHash, MatchesPublishedVerificationCodes)
{
    EXPECT_EQ(VerificationCode(4,
                               [](const void* k, size_t n, uint32_t s, uint8_t* out) {
                                   uint32_t h = MurmurHash2(k, n, s);
                                   std::memcpy(out, &h, 4);
                               }),
              0x27864C1Eu);
    EXPECT_EQ(VerificationCode(8,
                               [](const void* k, size_t n, uint32_t s, uint8_t* out) {
                                   uint64_t h = MurmurHash64A(k, n, s);
                                   std::memcpy(out, &h, 8);
                               }),
              0x1F0D3804u);
}

TEST(SpookyHash, MatchesPublishedVerificationCode)
{
    // Lengths 0..255 cover every tail length of the short path and both sides of its 192-byte limit;
    // the final 4096-byte hash runs the long path.
    EXPECT_EQ(VerificationCode(16, Spooky), 0x893CFCBEu);
}

TEST(SpookyHash, SeedsAndUnalignedInput)
{
    std::vector<uint8_t> buffer(600);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(i * 31 + 3);
    for (size_t length : {size_t(0), size_t(15), size_t(191), size_t(192), size_t(500)}) {
        SCOPED_TRACE(length);
        // One extra byte moves the same data to an odd address and keeps the buffer non-empty at
        // length 0.
        std::vector<uint8_t> shifted(length + 1);
        std::memcpy(shifted.data() + 1, buffer.data(), length);
        uint64_t a1 = 1, a2 = 2, b1 = 1, b2 = 2;
        SpookyHash128(buffer.data(), length, &a1, &a2);
        SpookyHash128(shifted.data() + 1, length, &b1, &b2);
        EXPECT_EQ(a1, b1);
        EXPECT_EQ(a2, b2);
        uint64_t c1 = 1, c2 = 3;
        SpookyHash128(buffer.data(), length, &c1, &c2);
        EXPECT_NE(a1, c1);  // the second seed matters
    }
}

TEST(Hash128, TextAndClear)
{
    Hash128 hash;
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(Hash128ToString(hash), "00112233445566778899aabbccddeeff");
    ClearHash128(hash);
    EXPECT_EQ(Hash128ToString(hash), "00000000000000000000000000000000");
}

TEST(GUID, TextWritesEachWordLeastSignificantDigitFirst)
{
    // 0x01234567 is written from its lowest hex digit up, as 76543210, and the word 1 as 10000000.
    GUID guid = {{0x01234567u, 0x89ABCDEFu, 0u, 1u}};
    EXPECT_EQ(GUIDToString(guid), "76543210fedcba980000000010000000");
}

TEST(GUID, GeneratedIdentifiersDiffer)
{
    std::set<LabeledString> seen;
    for (int i = 0; i < 100; ++i) {
        GUID guid;
        GenerateGUID(guid);
        EXPECT_FALSE(guid == (GUID{{0, 0, 0, 0}}));
        seen.insert(GUIDToString(guid));
    }
    // The set drops duplicates, so 100 entries mean that no text was repeated.
    EXPECT_EQ(seen.size(), 100u);
}
