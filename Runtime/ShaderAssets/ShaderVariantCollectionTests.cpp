/*
 * Tests the warm-up by counting, by name, the calls that a recording device logs. One test mixes
 * drawable and undrawable variants and checks the restored state and the once-only rule; the other
 * covers a frame that is already open and an empty collection. The log is cleared just before each
 * counted warm-up, so calls made while setting up do not count.
 */
#include "Runtime/ShaderAssets/ShaderVariantCollection.h"

#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class ShaderVariantCollectionTest : public ShaderAssetsTest::Test {
protected:
    // Counts whole-string matches, so a name must be given exactly as the device logs it.
    int Count(const char* call)
    {
        const std::vector<std::string>& calls = Device().calls;
        return int(std::count(calls.begin(), calls.end(), std::string(call)));
    }
};

TEST_F(ShaderVariantCollectionTest, EachListedVariantDrawsOnceWithItsKeywordsThenTheStateComesBack)
{
    Shader* shader = MakeShader(R"(Shader "W" { SubShader {
Pass { }
Pass { Tags { "LightMode" = "ShadowCaster" } }
GrabPass { Tags { "LightMode" = "ForwardBase" } }
} })");
    ASSERT_TRUE(shader->IsSupported());
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    ASSERT_NE(globals, nullptr);
    // A value that is not zero makes the restoring visible: the last variant drawn has no keywords
    // and would leave 0 behind.
    globals->globalKeywords[0] = 0x5;
    ShaderVariantCollection collection;
    ShaderKeywordSet keywords;
    keywords.Enable(40);
    collection.shaders[shader->GetInstanceID()] = {
        {keywords, 0},  // the first pass
        {{}, 8},        // the shadow caster
        {{}, 12},       // no such pass type: skipped
        {{}, -1},       // likewise
        {{}, 4},        // a grab pass: not drawn
        {{}, 5},        // no pass of the type
    };
    collection.shaders[123456] = {{{}, 0}};  // a shader that is gone
    const Matrix4x4f world = Device().GetWorldMatrix();

    Device().calls.clear();
    ShaderVariantCollection::WarmUp(collection);
    EXPECT_TRUE(collection.warmedUp);
    // Only types 0 and 8 reach a draw. 12 and -1 are out of range, 4 finds the grab pass, 5 finds
    // nothing, and the ID 123456 has no shader.
    EXPECT_EQ(Count("DrawBuffers"), 2);
    EXPECT_EQ(Count("BeginFrame"), 1);
    EXPECT_EQ(Count("EndFrame"), 1);
    EXPECT_EQ(globals->globalKeywords[0], 0x5u);
    EXPECT_EQ(std::memcmp(&Device().GetWorldMatrix(), &world, sizeof(world)), 0);

    // Warmed once: more variants later change nothing.
    collection.shaders[shader->GetInstanceID()].push_back({{}, 0});
    // Without this the two draws of the first warm-up would still be counted.
    Device().calls.clear();
    ShaderVariantCollection::WarmUp(collection);
    EXPECT_EQ(Count("DrawBuffers"), 0);
    EXPECT_EQ(Count("BeginFrame"), 0);
}

TEST_F(ShaderVariantCollectionTest, InsideAFrameNoFrameIsBegun)
{
    Shader* shader = MakeShader(R"(Shader "F" { SubShader { Pass { } } })");
    ShaderVariantCollection collection;
    collection.shaders[shader->GetInstanceID()] = {{{}, 0}};
    Device().BeginFrame();
    Device().calls.clear();
    ShaderVariantCollection::WarmUp(collection);
    EXPECT_EQ(Count("DrawBuffers"), 1);
    // Counts cannot be negative, so a sum of 0 means neither call was made.
    EXPECT_EQ(Count("BeginFrame") + Count("EndFrame"), 0);
    Device().EndFrame();

    ShaderVariantCollection empty;
    ShaderVariantCollection::WarmUp(empty);
    EXPECT_TRUE(empty.warmedUp);
}

}  // namespace
