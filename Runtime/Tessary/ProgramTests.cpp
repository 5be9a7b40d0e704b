/*
 * Checks how a Program picks, compiles, caches and gives up on its variants, and tests
 * VariantCache on its own. The Program tests run on a fake device that decides from the source
 * text whether a variant compiles, so each test chooses the outcome by string and can count the
 * creations. The fixture installs that device before a test builds its Program and removes it
 * after the Program is released.
 */
#include "Runtime/Tessary/Program.h"

#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessary;

// Sources "ok" compile, "unsupported" compile into an unsupported program, anything else fails.
class ProgramDevice : public RecordingGfxDevice {
public:
    // m_Renderer is inherited, so it has to be assigned in the body instead of an initializer
    // list.
    explicit ProgramDevice(SInt32 renderer) { m_Renderer = renderer; }
    GpuProgram* CreateGpuProgram(const char* source, CreateGpuProgramOutput& output) override
    {
        // Counted before the source is looked at, so failed and unsupported creations count as
        // well.
        ++created;
        output.CreateChannelAssignment();
        if (std::string(source) == "ok")
            return new RecordingGpuProgram(true);
        if (std::string(source) == "unsupported")
            return new RecordingGpuProgram(false);
        return nullptr;
    }
    int created = 0;
};

ShaderKeywordSet Set(std::initializer_list<int> indices)
{
    ShaderKeywordSet set;
    for (int index : indices)
        set.Enable(index);
    return set;
}

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() : m_Device(8) { SetGfxDevice(&m_Device); }
    ~ProgramTest() override
    {
        // The program goes before the device is taken away; the pointer is still null in a test
        // that did not call Make.
        if (m_Program != nullptr)
            m_Program->Release(kMemShader);
        SetGfxDevice(nullptr);
    }
    // Variants keep the order of the list, so Variant(0) is the first one given. Call this at most
    // once per test, because the destructor releases just the program in m_Program.
    Program& Make(std::initializer_list<std::pair<ShaderKeywordSet, const char*>> variants)
    {
        m_Program = VexilNew<Program>(kMemShader, variants.size(), 1);
        for (const auto& variant : variants)
            m_Program->AddVariant(new SubProgram(variant.first, variant.second, "Test", nullptr));
        return *m_Program;
    }

    // Declared first, so it is constructed before the device and destroyed after it.
    ShaderPropertyTestScope m_Scope;
    ProgramDevice m_Device;
    Program* m_Program = nullptr;
};

constexpr int A = 40, B = 41, C = 42;

TEST_F(ProgramTest, ScoresPreferFewerUnwantedKeywords)
{
    struct Case {
        std::vector<ShaderKeywordSet> variants;
        ShaderKeywordSet wanted;
        size_t chosen;
    };
    // Wanting {A}, the exact match beats {} and {A, B}. Wanting nothing, {A} and {B} each carry
    // one unwanted keyword and the earlier one wins the tie. Wanting {A, B, C}, two matches beat
    // one.
    const Case kCases[] = {
        {{Set({}), Set({A}), Set({A, B})}, Set({A}), 1},
        {{Set({A}), Set({B})}, Set({}), 0},
        {{Set({A, B}), Set({A})}, Set({A, B, C}), 0},
    };
    for (const Case& c : kCases) {
        Program* program = VexilNew<Program>(kMemShader, c.variants.size(), 1);
        for (const ShaderKeywordSet& set : c.variants)
            program->AddVariant(new SubProgram(set, "ok", "Test", nullptr));
        EXPECT_EQ(program->FindBestVariant(c.wanted), program->Variant(c.chosen));
        program->Release(kMemShader);
    }
    // With one keyword word in use, a bit of the second word changes no score.
    Program& program = Make({{Set({}), "ok"}, {Set({100}), "ok"}});
    // Index 100 is bit 36 of the second 64-bit word, so both variants score alike here and the
    // first one is taken.
    EXPECT_EQ(program.FindBestVariant(Set({100})), program.Variant(0));
    Tessary::GetGlobalProperties()->keywordWordCount = 2;
    EXPECT_EQ(program.FindBestVariant(Set({100})), program.Variant(1));
}

TEST_F(ProgramTest, CachesChoicesAndNeverChoosesAFailedVariantAgain)
{
    Program& program = Make({{Set({}), "ok"}, {Set({A}), "broken"}});
    ShaderKeywordSet used;
    int32_t status = -1;
    // The first request returns the variant that failed, with the failed status, and caches
    // nothing, so the next request scores again and falls back to {}.
    EXPECT_EQ(program.VariantForKeywords(Set({A}), used, status), program.Variant(1));
    EXPECT_EQ(status, Program::kStatusFailed);
    EXPECT_EQ(used, Set({A}));
    EXPECT_EQ(program.CachedCount(), 0u);

    EXPECT_EQ(program.VariantForKeywords(Set({A}), used, status), program.Variant(0));
    EXPECT_EQ(status, Program::kStatusNormal);
    EXPECT_EQ(used, Set({}));
    EXPECT_EQ(program.CachedCount(), 1u);
    // One creation for the broken source and one for the good one.
    EXPECT_EQ(m_Device.created, 2);
    EXPECT_TRUE(program.Variant(0)->GetSource().empty());  // dropped once compiled

    // A hit neither scores nor creates again.
    EXPECT_EQ(program.VariantForKeywords(Set({A}), used, status), program.Variant(0));
    EXPECT_EQ(m_Device.created, 2);
    // {B} is a new key and takes its own cache entry, although its answer is the variant already
    // compiled.
    EXPECT_EQ(program.VariantForKeywords(Set({B}), used, status), program.Variant(0));
    EXPECT_EQ(program.CachedCount(), 2u);
    EXPECT_EQ(program.FailedKeywords().size(), 1u);

    // Removing a variant empties the cache, and the failed variant moves up to index 0.
    program.RemoveVariants({Set({})});
    EXPECT_EQ(program.CachedCount(), 0u);
    ASSERT_EQ(program.VariantCount(), 1u);
    EXPECT_EQ(program.VariantForKeywords(Set({A}), used, status), nullptr);  // only the failed one is left
    // The null answer is cached too, since the program still holds a variant.
    EXPECT_EQ(program.CachedCount(), 1u);
}

TEST_F(ProgramTest, UnsupportedProgramsAndEmptyPrograms)
{
    Program& empty = Make({});
    ShaderKeywordSet used;
    int32_t status = -1;
    EXPECT_EQ(empty.VariantForKeywords(Set({A}), used, status), nullptr);
    // Without any variant the null answer is not cached.
    EXPECT_EQ(empty.CachedCount(), 0u);
    EXPECT_FALSE(empty.IsUsable());

    // A variant whose GPU program already exists and is unsupported is not kept.
    SubProgram* compiled = new SubProgram(Set({A}), "unsupported", "Test", nullptr);
    // Compiles before the variant is added, so AddVariant already finds an unsupported GPU program
    // and records the keywords as failed.
    compiled->EnsureGpuProgram();
    empty.AddVariant(compiled);
    EXPECT_EQ(empty.VariantCount(), 0u);
    EXPECT_EQ(empty.FailedKeywords().size(), 1u);
    SubProgram* shadow = new SubProgram(Set({7}), "ok", "Test", nullptr);
    empty.AddVariant(shadow);
    empty.UpdateShadowKeywordFlag();
    EXPECT_TRUE(empty.UsesShadowKeywords());
    EXPECT_TRUE(empty.IsUsable());
}

TEST(VariantCacheTest, GrowsBelowHalfFullAndKeepsEveryAnswer)
{
    VariantCache cache;
    EXPECT_EQ(cache.BucketCount(), 32u);
    std::vector<ShaderKeywordSet> sets(200);
    for (size_t i = 0; i < sets.size(); ++i) {
        // Sets that differ only in the second word share the hash: they probe past each other.
        sets[i].words[0] = i < 100 ? uint64_t(i) << 20 : 7;
        sets[i].words[1] = i < 100 ? 0 : i;
        cache.Insert(sets[i], reinterpret_cast<SubProgram*>(uintptr_t(i + 1) * 8));
        EXPECT_LT(cache.Size() * 2, cache.BucketCount()) << i;
    }
    EXPECT_EQ(cache.Size(), 200u);
    // 200 entries need more than 400 buckets, and 512 is the first power of two above that.
    EXPECT_EQ(cache.BucketCount(), 512u);
    for (size_t i = 0; i < sets.size(); ++i) {
        const VariantCache::Entry* entry = cache.Find(sets[i]);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->variant, reinterpret_cast<SubProgram*>(uintptr_t(i + 1) * 8)) << i;
    }
    // A repeated key keeps its first answer; the empty-bucket key is never stored.
    cache.Insert(sets[3], nullptr);
    // The second insert passed null, so a non-null answer proves that the first one was kept.
    EXPECT_NE(cache.Find(sets[3])->variant, nullptr);
    ShaderKeywordSet emptyKey;
    // A first word of all ones marks an empty bucket, so a key with that word is ignored on insert
    // and not found.
    emptyKey.words[0] = ~uint64_t(0);
    cache.Insert(emptyKey, nullptr);
    EXPECT_EQ(cache.Find(emptyKey), nullptr);
    EXPECT_EQ(cache.Size(), 200u);

    cache.Clear();
    EXPECT_EQ(cache.BucketCount(), 32u);
    EXPECT_EQ(cache.Find(sets[3]), nullptr);
}

}  // namespace
