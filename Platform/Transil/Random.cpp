/*
 * Implements a repeatable number generator over a 56-word array, and the two byte sources behind
 * it. Public draws go through InternalSample, which advances two indices and overwrites one word,
 * so a constructor must fill the array first and each draw shifts all later ones. Unseeded
 * generators take their seed from FillScriptRandom, which serves a process-wide counter while that
 * is seeded and OpenSSL otherwise. The cryptographic classes call FillSecureRandom directly and
 * bypass the counter.
 */
#include "Platform/Transil/Random.h"

#include <openssl/rand.h>

#include <mutex>

#include "Platform/Transil/Exception.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(Random, "System", "Random", "mscorlib", Object)
{
    b.Flags(kClassSerializable);
    b.Field<&Random::m_SeedArray>("SeedArray", kFieldPrivate);
    b.Field<&Random::m_Inext>("inext", kFieldPrivate);
    b.Field<&Random::m_Inextp>("inextp", kFieldPrivate);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorSeed);
    TRANSIL_METHOD(Next);
    TRANSIL_METHOD_AS(NextMax, "Next");
    TRANSIL_METHOD_AS(NextRange, "Next");
    TRANSIL_METHOD(NextDouble);
    TRANSIL_METHOD(NextBytes);
    TRANSIL_METHOD(Sample).Virtual();
}

namespace {

constexpr int32_t kBig = 0x7FFFFFFF;  // Int32.MaxValue, the modulus
constexpr int32_t kSeed = 161803398;  // the golden-ratio seed of the method

// The method works in 32-bit integers that wrap: with the seed Int32.MinValue the first word is
// negative and some differences leave the int range. Wrapping is spelled out (unsigned), so the
// sequence is the same on every compiler.
int32_t Minus(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

Random* Random::New(int32_t seed)
{
    auto* random = static_cast<Random*>(NewObject(StaticClass()));
    random->CtorSeed(seed);
    return random;
}

void Random::Ctor()
{
    int32_t seed;
    FillScriptRandom(&seed, sizeof(seed));
    CtorSeed(seed);
}

void Random::CtorSeed(int32_t seed)
{
    m_SeedArray = Array<int32_t>::New(56);
    int32_t* state = m_SeedArray->Data();
    // Only the magnitude counts, so 7 and -7 give the same sequence. INT32_MIN has no positive
    // counterpart in 32 bits; it becomes kBig and shares its sequence with INT32_MAX.
    int32_t subtraction = seed == INT32_MIN ? kBig : (seed < 0 ? -seed : seed);
    int32_t mj = kSeed - subtraction;
    // The loop below fills words 1 to 54 once each, because 21 and 55 share no factor. Word 55 is
    // set here and word 0 stays unused.
    state[55] = mj;
    int32_t mk = 1;
    // Spreads the seed over the state in the order 21, 42, 8, ... (21 i mod 55).
    for (int32_t i = 1; i < 55; ++i) {
        int32_t ii = (21 * i) % 55;
        state[ii] = mk;
        mk = Minus(mj, mk);
        if (mk < 0)
            mk += kBig;
        mj = state[ii];
    }
    // Four rounds of warming up.
    for (int32_t k = 1; k < 5; ++k)
        for (int32_t i = 1; i < 56; ++i) {
            // Subtracts the word 31 places ahead, wrapping within 1 to 55: i = 24 uses word 55, i
            // = 25 uses word 1. Words already changed in this round are read again, so the order
            // matters.
            state[i] = Minus(state[i], state[1 + (i + 30) % 55]);
            if (state[i] < 0)
                state[i] += kBig;
        }
    m_Inext = 0;
    m_Inextp = 21;
}

int32_t Random::InternalSample()
{
    int32_t* state = m_SeedArray->Data();
    int32_t next = m_Inext + 1;
    // Both indices wrap from 55 to 1, skipping word 0: when next is 35, nextp has just returned to
    // 1.
    if (next >= 56)
        next = 1;
    int32_t nextp = m_Inextp + 1;
    if (nextp >= 56)
        nextp = 1;
    int32_t value = Minus(state[next], state[nextp]);
    // A result of kBig would bring Sample up to 1.0, so it is lowered by one. A negative
    // difference such as -1 becomes kBig - 1.
    if (value == kBig)
        --value;
    if (value < 0)
        value += kBig;
    state[next] = value;
    m_Inext = next;
    m_Inextp = nextp;
    return value;
}

double Random::Sample() { return InternalSample() * (1.0 / kBig); }

double Random::SampleForLargeRange()
{
    // One sample gives 31 bits; a second one's parity the sign, spreading the value over twice the
    // range.
    int32_t value = InternalSample();
    // With value now between -(kBig - 1) and kBig - 1, the shift and division below give a result
    // of at least 0 and below 1.
    if (InternalSample() % 2 == 0)
        value = -value;
    double d = value;
    d += kBig - 1;
    d /= 2.0 * kBig - 1;
    return d;
}

int32_t Random::Next() { return InternalSample(); }

int32_t Random::NextMax(int32_t maxValue)
{
    if (maxValue < 0)
        ThrowArgumentOutOfRange("maxValue", "'maxValue' must be greater than zero.");
    // Truncation keeps the result below maxValue: a sample of 0.73 with maxValue 10 gives 7. Zero
    // returns 0 but still uses up a draw.
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t Random::NextRange(int32_t minValue, int32_t maxValue)
{
    if (minValue > maxValue)
        ThrowArgumentOutOfRange("minValue", "'minValue' cannot be greater than maxValue.");
    // Subtracts in 64 bits, since the span can reach 4294967295, from INT32_MIN to INT32_MAX.
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= kBig)
        return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
    // The offset may not fit an int32_t, so it is added before narrowing: 3000000000 above
    // INT32_MIN is 852516352.
    return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double Random::NextDouble() { return Sample(); }

void Random::NextBytes(Array<uint8_t>* buffer)
{
    if (buffer == nullptr)
        ThrowArgumentNull("buffer");
    for (int32_t i = 0; i < buffer->Length(); ++i)
        buffer->Data()[i] = static_cast<uint8_t>(InternalSample() % 256);
}

// ---- the secure source ----

void FillSecureRandom(void* bytes, size_t count)
{
    if (count == 0)
        return;
    // RAND_bytes takes an int and returns 1 on success; a larger count is refused before the cast
    // could cut it short.
    if (count > 0x7FFFFFFF || RAND_bytes(static_cast<unsigned char*>(bytes), static_cast<int>(count)) != 1)
        ThrowInvalidOperation("The system's cryptographic random source failed.");
}

// ---- the seedable source of seeds and GUIDs ----

namespace {

// SplitMix64: a 64-bit counter stepped by the golden ratio and mixed; every seed gives a full-period sequence.
struct ScriptRandomSource {
    std::mutex mutex;
    bool seeded = false;
    uint64_t state = 0;
};

ScriptRandomSource& GetScriptRandomSource()
{
    static ScriptRandomSource source;
    return source;
}

uint64_t SplitMix64Next(uint64_t& state) noexcept
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void SeedScriptRandomSource(uint64_t seed) noexcept
{
    ScriptRandomSource& source = GetScriptRandomSource();
    std::lock_guard<std::mutex> lock(source.mutex);
    source.seeded = true;
    source.state = seed;
}

void UnseedScriptRandomSource() noexcept
{
    ScriptRandomSource& source = GetScriptRandomSource();
    std::lock_guard<std::mutex> lock(source.mutex);
    source.seeded = false;
    source.state = 0;
}

bool IsScriptRandomSourceSeeded() noexcept
{
    ScriptRandomSource& source = GetScriptRandomSource();
    std::lock_guard<std::mutex> lock(source.mutex);
    return source.seeded;
}

void FillScriptRandom(void* bytes, size_t count)
{
    ScriptRandomSource& source = GetScriptRandomSource();
    {
        // Held for the whole request, so its bytes come from consecutive words even when threads
        // compete. The inner block releases it before the secure source is called.
        std::lock_guard<std::mutex> lock(source.mutex);
        if (source.seeded) {
            auto* out = static_cast<uint8_t*>(bytes);
            while (count > 0) {
                const uint64_t word = SplitMix64Next(source.state);
                // The rest of a partly used word is discarded: 12 bytes take two words and drop
                // the last four bytes.
                const size_t take = count < sizeof(word) ? count : sizeof(word);
                for (size_t i = 0; i < take; ++i)
                    out[i] = static_cast<uint8_t>(word >> (8 * i));
                out += take;
                count -= take;
            }
            return;
        }
    }
    FillSecureRandom(bytes, count);
}

TRANSIL_DEFINE_CLASS(RandomNumberGenerator, "System.Security.Cryptography", "RandomNumberGenerator", "mscorlib", Object)
{
    TRANSIL_METHOD(Create);
    TRANSIL_METHOD(GetBytes);
    TRANSIL_METHOD(GetNonZeroBytes);
    TRANSIL_METHOD(Dispose);
}

TRANSIL_DEFINE_CLASS(RNGCryptoServiceProvider, "System.Security.Cryptography", "RNGCryptoServiceProvider", "mscorlib",
                     RandomNumberGenerator)
{
    b.Flags(kClassSealed);
    TRANSIL_CONSTRUCTOR(Ctor);
}

RandomNumberGenerator* RandomNumberGenerator::Create()
{
    return static_cast<RandomNumberGenerator*>(NewObject(RNGCryptoServiceProvider::StaticClass()));
}

void RandomNumberGenerator::GetBytes(Array<uint8_t>* data)
{
    if (data == nullptr)
        ThrowArgumentNull("data");
    FillSecureRandom(data->Data(), static_cast<size_t>(data->Length()));
}

void RandomNumberGenerator::GetNonZeroBytes(Array<uint8_t>* data)
{
    if (data == nullptr)
        ThrowArgumentNull("data");
    for (int32_t i = 0; i < data->Length(); ++i) {
        uint8_t byte = 0;
        // Zeros are redrawn, which leaves the other 255 values equally likely. The initial 0 makes
        // the loop run at least once.
        while (byte == 0)
            FillSecureRandom(&byte, 1);
        data->Data()[i] = byte;
    }
}

}  // namespace Transil
