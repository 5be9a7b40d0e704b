#include "Runtime/Rendering/Internal/ListPassItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The forward and vertex-lit orders share one comparison and differ in their keys: each key set must decide the
// keys it names its own way, and the keys the lists share alike.
TEST(OpaqueItemOrder, EachListsKeysDecideTheirOwnWay)
{
    constexpr uint32_t kFirst = 1u << 24;
    constexpr OpaqueOrderKeys kBothHalvesDescending{
        .firstPass = kFirst, .bakedLightmapOnly = false, .staticBatchDescending = true, .shader = false};
    constexpr OpaqueOrderKeys kBakedAscending{
        .firstPass = kFirst, .bakedLightmapOnly = true, .staticBatchDescending = false, .shader = false};
    struct Case {
        const char* what;
        void (*change)(RenderObjectRecord& second);
        uint32_t firstWord, secondWord;
        bool secondFirstBothHalves, secondFirstBaked;  // whether the second record's item sorts first
    };
    const Case cases[] = {
        {"a smaller renderer sort key", [](RenderObjectRecord& r) { r.rendererSortKey = 0; }, 0, 0, true, true},
        {"a larger static batch key", [](RenderObjectRecord& r) { r.staticBatchKey = 9; }, 0, 0, true, false},
        {"a smaller realtime lightmap", [](RenderObjectRecord& r) { r.lightmapIndices = 0x00010005u; }, 0, 0, true,
         false},
        {"a nearer record of equal keys", [](RenderObjectRecord& r) { r.sortDistance = 1.5f; }, 0, 0, true, true},
        {"its first pass", [](RenderObjectRecord&) {}, 0, kFirst, true, true},
        {"a later pass index", [](RenderObjectRecord&) {}, 0, 1, false, false},
        {"nothing: the record index", [](RenderObjectRecord&) {}, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderObjectRecord records[2] = {};
        for (RenderObjectRecord& r : records) {
            r.rendererSortKey = 1;
            r.lightmapIndices = 0x00020005u;
            r.staticBatchKey = 4;
            r.sortDistance = 1.25f;
        }
        c.change(records[1]);
        const uint64_t a = uint64_t(c.firstWord) << 32 | 0, b = uint64_t(c.secondWord) << 32 | 1;
        const OpaqueItemOrder<kBothHalvesDescending> both{records};
        const OpaqueItemOrder<kBakedAscending> baked{records};
        EXPECT_EQ(both(b, a), c.secondFirstBothHalves);
        EXPECT_EQ(both(a, b), !c.secondFirstBothHalves);
        EXPECT_EQ(baked(b, a), c.secondFirstBaked);
        EXPECT_EQ(baked(a, b), !c.secondFirstBaked);
    }
}

// The pass words a subshader emits: its enabled passes in order, the first and the more-than-one flags where the
// list keeps them, the light mode only for the list that keeps it.
TEST(ForEachPassWord, EmitsTheEnabledPassesWithTheListsFlags)
{
    Tessary::SubShader subShader;  // releases the passes
    for (int32_t mode : {3, 5, 7}) {
        subShader.passes.push_back(new Tessary::Pass(Tessary::Pass::kNormal));
        subShader.passes.back()->lightMode = mode;
    }
    subShader.passCount = 3;
    const Tessary::Pass* const middle = subShader.passes[1];
    const Tessary::Pass* const last = subShader.passes[2];
    const PassWordLayout withMode{.firstPass = 1u << 24, .multiPass = 1u << 25, .lightMode = true};
    const PassWordLayout plain{.firstPass = 1u << 16, .multiPass = 1u << 17, .lightMode = false};
    auto words = [&](const PassWordLayout& layout, auto enabled) {
        std::vector<uint32_t> out;
        ForEachPassWord(subShader, layout, enabled, [&](uint32_t word) { out.push_back(word); });
        return out;
    };
    auto notTheMiddle = [&](const Tessary::Pass& pass) { return &pass != middle; };
    auto onlyTheLast = [&](const Tessary::Pass& pass) { return &pass == last; };
    EXPECT_EQ(words(withMode, notTheMiddle),
              (std::vector<uint32_t>{0u | 3u << 8 | 1u << 24 | 1u << 25, 2u | 7u << 8 | 1u << 25}));
    EXPECT_EQ(words(plain, notTheMiddle), (std::vector<uint32_t>{0u | 1u << 16 | 1u << 17, 2u | 1u << 17}));
    EXPECT_EQ(words(plain, onlyTheLast), (std::vector<uint32_t>{2u | 1u << 16})) << "one pass is no multi-pass";
    // A pass count past the passes held draws only those held.
    subShader.passCount = 9;
    EXPECT_EQ(words(plain, onlyTheLast).size(), 1u);
}

}  // namespace
