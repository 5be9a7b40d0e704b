#pragma once
// System.Random, the class library's subtractive generator (Knuth's lagged-Fibonacci method with a
// 55-word state, in the variant the class library documents): the same seed gives the same
// sequence on every machine. And the secure source: RandomNumberGenerator and
// RNGCryptoServiceProvider (System.Security.Cryptography) over the system's cryptographic
// generator.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"

namespace Transil {

struct Random : Object {
    TRANSIL_CLASS(Random);
    Array<int32_t>* m_SeedArray;  // 16: 56 words, [1..55] used
    int32_t m_Inext;              // 24
    int32_t m_Inextp;             // 28

    static Random* New(int32_t seed);
    void Ctor();  // seeded from the secure source
    void CtorSeed(int32_t seed);
    int32_t Next();                                         // [0, Int32.MaxValue)
    int32_t NextMax(int32_t maxValue);                      // [0, maxValue); ArgumentOutOfRange below 0
    int32_t NextRange(int32_t minValue, int32_t maxValue);  // [min, max); ArgumentOutOfRange if min > max
    double NextDouble();                                    // [0, 1)
    void NextBytes(Array<uint8_t>* buffer);
    double Sample();

private:
    int32_t InternalSample();
    double SampleForLargeRange();
};

// Fills the bytes from the system's cryptographic generator; raises when it fails.
void FillSecureRandom(void* bytes, size_t count);

// The source of the seeds of Random() (no seed given) and of Guid.NewGuid: the secure generator, unless a run
// seeds it (the programs' --seed) so that two runs with one seed draw the same seeds and the same GUIDs. The
// secure source itself (RandomNumberGenerator, ciphers' salts) is never seeded. Any thread.
void SeedScriptRandomSource(uint64_t seed) noexcept;
// Back to the secure generator.
void UnseedScriptRandomSource() noexcept;
bool IsScriptRandomSourceSeeded() noexcept;
// Fills the bytes from the source above.
void FillScriptRandom(void* bytes, size_t count);

// System.Security.Cryptography.RandomNumberGenerator: Create() gives a usable generator.
struct RandomNumberGenerator : Object {
    TRANSIL_CLASS(RandomNumberGenerator);
    static RandomNumberGenerator* Create();
    void GetBytes(Array<uint8_t>* data);
    void GetNonZeroBytes(Array<uint8_t>* data);
    void Dispose() {}
};

struct RNGCryptoServiceProvider : RandomNumberGenerator {
    TRANSIL_CLASS(RNGCryptoServiceProvider);
    void Ctor() {}
};

}  // namespace Transil
