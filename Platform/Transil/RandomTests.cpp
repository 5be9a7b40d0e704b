#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <thread>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Guid.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Random.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"

namespace RandomTestsFile {

using namespace Transil;
using TestSupport::ThrownClass;

namespace {

// A second, independent statement of the subtractive generator, written from its published
// description (Knuth's lagged-Fibonacci subtractive method as Numerical Recipes states it, with
// the class library's parameters: modulus 2^31 - 1, seed constant 161803398, the state spread in
// steps of 21, four warm-up rounds, lags 55 and 24, 32-bit words that wrap). No table of
// published outputs was at hand, so the expected sequences come from this statement; the first
// values of seeds 0 and 42 are also pinned below so that neither statement can drift.
class ReferenceGenerator {
public:
    explicit ReferenceGenerator(int32_t seed)
    {
        const uint32_t m = 2147483647;
        uint32_t s = seed == INT32_MIN ? m : static_cast<uint32_t>(seed < 0 ? -seed : seed);
        uint32_t mj = 161803398u - s;
        m_State[55] = mj;
        uint32_t mk = 1;
        for (int k = 1; k < 55; ++k) {
            int index = 21 * k % 55;
            m_State[index] = mk;
            mk = mj - mk;
            if (static_cast<int32_t>(mk) < 0)
                mk += m;
            mj = m_State[index];
        }
        for (int round = 0; round < 4; ++round)
            for (int k = 1; k <= 55; ++k) {
                m_State[k] -= m_State[1 + (k + 30) % 55];
                if (static_cast<int32_t>(m_State[k]) < 0)
                    m_State[k] += m;
            }
    }
    int32_t Next()
    {
        const uint32_t m = 2147483647;
        m_I = m_I % 55 + 1;
        m_J = m_J % 55 + 1;
        uint32_t v = m_State[m_I] - m_State[m_J];
        if (v == m)
            --v;
        if (static_cast<int32_t>(v) < 0)
            v += m;
        m_State[m_I] = v;
        return static_cast<int32_t>(v);
    }

private:
    std::array<uint32_t, 56> m_State{};
    int m_I = 0;
    int m_J = 21;
};

}  // namespace

TEST(Random, SeededSequencesMatchTheReference)
{
    struct Pinned {
        int32_t seed;
        int32_t first[3];
    };
    const Pinned kPinned[] = {{0, {1559595546, 1755192844, 1649316166}}, {42, {1434747710, 302596119, 269548474}}};
    for (const Pinned& p : kPinned) {
        SCOPED_TRACE(p.seed);
        Random* random = Random::New(p.seed);
        for (int32_t value : p.first)
            EXPECT_EQ(value, random->Next());
    }
    for (int32_t seed : {0, 42, -7, 1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(seed);
        Random* random = Random::New(seed);
        ReferenceGenerator reference(seed);
        for (int i = 0; i < 2000; ++i)  // past several trips round the 55-word state
            ASSERT_EQ(reference.Next(), random->Next()) << i;
    }
    // The derived forms scale the same samples.
    Random* random = Random::New(42);
    ReferenceGenerator reference(42);
    EXPECT_EQ(reference.Next() * (1.0 / 2147483647), random->NextDouble());
    EXPECT_EQ(static_cast<int32_t>(reference.Next() * (1.0 / 2147483647) * 100), random->NextMax(100));
    EXPECT_EQ(static_cast<int32_t>(reference.Next() * (1.0 / 2147483647) * 10) - 5, random->NextRange(-5, 5));
    Array<uint8_t>* bytes = Array<uint8_t>::New(4);
    random->NextBytes(bytes);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<uint8_t>(reference.Next() % 256), (*bytes)[i]);
}

TEST(Random, RangesAndErrors)
{
    Random* random = Random::New(7);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = random->NextRange(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        double d = random->NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        int64_t wide = random->NextRange(INT32_MIN, INT32_MAX);  // the two-sample path
        ASSERT_GE(wide, INT32_MIN);
        ASSERT_LT(wide, INT32_MAX);
    }
    EXPECT_EQ(0, random->NextMax(0));
    EXPECT_EQ(5, random->NextRange(5, 5));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { random->NextMax(-1); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { random->NextRange(2, 1); }));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { random->NextBytes(nullptr); }));
    // Unseeded generators differ (seeded from the secure source).
    Random* a = static_cast<Random*>(NewObject(Random::StaticClass()));
    Random* b = static_cast<Random*>(NewObject(Random::StaticClass()));
    a->Ctor();
    b->Ctor();
    EXPECT_FALSE(a->Next() == b->Next() && a->Next() == b->Next());
}

// A seeded run draws the same unseeded generators and GUIDs again; another seed others; unseeding goes back to
// the secure source, and the secure generator itself is never seeded.
TEST(Random, ASeededSourceRepeatsUnseededGeneratorsAndGuids)
{
    struct Draw {
        int32_t first, second;
        Guid guid;
    };
    auto draw = [] {
        Random* random = static_cast<Random*>(NewObject(Random::StaticClass()));
        random->Ctor();
        Draw d{random->Next(), random->Next(), Guid::NewGuid()};
        return d;
    };
    SeedScriptRandomSource(7);
    EXPECT_TRUE(IsScriptRandomSourceSeeded());
    const Draw a = draw();
    const Draw a2 = draw();
    Array<uint8_t>* secure = Array<uint8_t>::New(16);
    RandomNumberGenerator::Create()->GetBytes(secure);
    SeedScriptRandomSource(7);
    const Draw b = draw();
    SeedScriptRandomSource(8);
    const Draw c = draw();
    UnseedScriptRandomSource();
    EXPECT_FALSE(IsScriptRandomSourceSeeded());
    const Draw d = draw();
    const Draw e = draw();

    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    EXPECT_TRUE(a.guid == b.guid);
    EXPECT_FALSE(a.guid == a2.guid);  // the sequence goes on: no GUID repeats within a run
    EXPECT_NE(a.first, c.first);
    EXPECT_FALSE(a.guid == c.guid);
    EXPECT_FALSE(d.guid == e.guid);
    EXPECT_FALSE(d.guid == a.guid);
    // Still a version 4 GUID of the standard variant.
    EXPECT_EQ(0x4000, a.guid.m_C & 0xF000);
    EXPECT_EQ(0x80, a.guid.m_D & 0xC0);
    // The secure generator drew nothing from the seeded source: its bytes are not the seeded GUID's.
    EXPECT_NE(0, std::memcmp(secure->Data(), &b.guid, 16));
}

TEST(RandomNumberGenerator, SecureBytes)
{
    RandomNumberGenerator* generator = RandomNumberGenerator::Create();
    EXPECT_EQ(RNGCryptoServiceProvider::StaticClass(), generator->m_Class);
    Array<uint8_t>* first = Array<uint8_t>::New(32);
    Array<uint8_t>* second = Array<uint8_t>::New(32);
    generator->GetBytes(first);
    generator->GetBytes(second);
    EXPECT_NE(0, std::memcmp(first->Data(), second->Data(), 32));
    Array<uint8_t>* nonZero = Array<uint8_t>::New(256);
    generator->GetNonZeroBytes(nonZero);
    for (uint8_t byte : *nonZero)
        ASSERT_NE(0, byte);
    std::set<uint8_t> seen(first->begin(), first->end());
    EXPECT_GT(seen.size(), 8u);
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { generator->GetBytes(nullptr); }));
    // From another attached thread too.
    bool differs = false;
    std::thread worker([&] {
        ThreadScope attached;
        Array<uint8_t>* bytes = Array<uint8_t>::New(32);
        RandomNumberGenerator::Create()->GetBytes(bytes);
        differs = std::memcmp(bytes->Data(), first->Data(), 32) != 0;
    });
    worker.join();
    EXPECT_TRUE(differs);
}

}  // namespace RandomTestsFile
