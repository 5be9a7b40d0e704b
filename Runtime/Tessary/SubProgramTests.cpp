// Program variants from compiled subprograms: the platform filter, keywords, channels and parameter layouts.
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace Tessary;
using TessaryTest::Messages;

// Wraps subprogram text in a shader with a single pass, builds it, and lets each test inspect the
// vertex program the parser left in that pass's state.
class SubProgramTest : public TessaryTest::Test {
protected:
    // Returns null when the build fails, so callers must ASSERT_NE before using the result. The
    // failure is recorded with EXPECT because googletest's fatal assertions can't be used in a
    // function that returns a value. The pass state keeps holding the program; no reference is
    // taken for the caller.
    Program* VertexProgram(const std::string& subPrograms, int32_t renderer = 8)
    {
        ParsedShader* shader =
            Build("Shader \"P\" { SubShader { Pass { Program \"vp\" { " + subPrograms + " } } } }", renderer);
        EXPECT_NE(shader, nullptr) << Messages(m_Errors);
        return shader != nullptr ? shader->subShaders[0]->passes[0]->state.programs[kShaderVertex] : nullptr;
    }
};

TEST_F(SubProgramTest, PlatformStringsFilterByRenderer)
{
    struct Case {
        int32_t renderer;
        const char* platform;
        bool skipped;
    };
    // For renderer 8 the space after the name counts: "gles " and "d3d9 gles opengl" both hold it
    // and are kept, while a bare "gles" is skipped.
    const Case kCases[] = {
        {8, "gles ", false},   {8, "opengl", true},  {8, "gles", true},         {8, "d3d9 gles opengl", false},
        {11, "opengl", false}, {16, "d3d11", false}, {0, "gles opengl", false}, {2, "d3d11_9x", false},
        {1, "d3d11", true},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(SubProgramIsForOtherPlatform(c.renderer, c.platform), c.skipped) << c.renderer << c.platform;
    // No platform string at all means the subprogram is for every renderer.
    EXPECT_FALSE(SubProgramIsForOtherPlatform(8, nullptr));

    // Renderer 8 drops only the "opengl" entry and keeps two variants; renderer 11 accepts both
    // names, so all three stay. The entry without a platform counts in both.
    const std::string both = R"(SubProgram "gles " { "ok-a" } SubProgram "opengl" { Keywords { "B_ON" } "ok-b" }
                                SubProgram { "ok-c" })";
    Program* gles2 = VertexProgram(both, 8);
    ASSERT_NE(gles2, nullptr);
    EXPECT_EQ(gles2->VariantCount(), 2u);
    Program* gles3 = VertexProgram(both, 11);
    ASSERT_NE(gles3, nullptr);
    EXPECT_EQ(gles3->VariantCount(), 3u);
}

TEST_F(SubProgramTest, KeywordsChannelsAndTheFirstVariantCompiledAtOnce)
{
    Program* program = VertexProgram(R"(
SubProgram { "ok-0" Bind "vertex" Vertex Bind "texcoord1" TexCoord0 }
SubProgram { Keywords { "SHADOWS_SCREEN" "EXTRA_ON" } "ok-1" }
SubProgram { Keywords { "SHADOWS_NATIVE" } "ok-2" })");
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->VariantCount(), 3u);
    EXPECT_NE(program->Variant(0)->GetGpuProgram(), nullptr);
    EXPECT_EQ(program->Variant(1)->GetGpuProgram(), nullptr);  // made when first chosen
    // Building the shader compiles variant 0 alone; the other two cost no device program until a
    // draw picks them.
    EXPECT_EQ(m_Device.programsCreated, 1);
    EXPECT_TRUE(program->UsesShadowKeywords());
    EXPECT_TRUE(program->Variant(1)->GetKeywords().IsEnabled(7));
    EXPECT_TRUE(program->Variant(1)->GetKeywords().IsEnabled(GetOrCreateShaderKeyword("EXTRA_ON")));

    const ShaderChannelAssignment& bound = program->Variant(0)->GetChannels();
    EXPECT_EQ(bound.GetSourceForTarget(0), kShaderChannelVertex);
    // In a Bind the quoted name is the source and the bare word the target, so target 4
    // (TexCoord0) reads the mesh's texcoord1.
    EXPECT_EQ(bound.GetSourceForTarget(4), kShaderChannelTexCoord1);
    // Without bindings: the vertex alone.
    const ShaderChannelAssignment& plain = program->Variant(1)->GetChannels();
    // One bit per target: 1 is bit 0 alone, the vertex.
    EXPECT_EQ(plain.targetMap, 1u);
    EXPECT_EQ(plain.GetSourceForTarget(0), kShaderChannelVertex);

    // Native shadow maps are needed for the native shadow keyword.
    GetGraphicsCaps().hasNativeShadowMap = false;
    Program* withoutNative = VertexProgram(R"(SubProgram { "ok" } SubProgram { Keywords { "SHADOWS_NATIVE" } "ok" })");
    ASSERT_NE(withoutNative, nullptr);
    // The keyworded variant is dropped while the program is built, so it can't be chosen later;
    // the plain one remains.
    EXPECT_EQ(withoutNative->VariantCount(), 1u);
}

TEST_F(SubProgramTest, ParameterLayoutsAndConstantBuffers)
{
    Program* program = VertexProgram(R"(SubProgram { "ok"
    Vector 0 [_Outside]
    Matrix 16 [_OutsideMatrix] 3
    ConstBuffer "Odd" 20
    Vector 0 [_InOdd]
    Float 16 [_InOddFloat]
    ConstBuffer "Even" 16
    BindCB "Even" 2
    VectorHalf 0 [_InEven] 2
    SetTexture [_MainTex] 2D
    SetTexture [_Second] 2D
    SetTexture 5 [_Cube] CUBE 3
    SetBuffer 1 [_Data]
})");
    ASSERT_NE(program, nullptr);
    // The first variant's GPU program came without a parameter set of its own: the declared one stays.
    const GpuProgramParameterSet& set = program->Variant(0)->GetParameters();
    // Parameters belong to the latest ConstBuffer above them. Only _Outside and _OutsideMatrix
    // come before the first one, so only they stay outside the buffers.
    ASSERT_EQ(set.GetValueParams().size(), 2u);
    const auto& buffers = set.GetConstantBuffers();
    ASSERT_EQ(buffers.size(), 2u);
    // Sizes round up to a multiple of 16: the declared 20 becomes 32, and the device is asked for
    // the rounded size too.
    EXPECT_EQ(buffers[0].size, 32);
    EXPECT_EQ(buffers[0].values.size(), 2u);
    // "Odd" has no BindCB line, which leaves its bind index at -1.
    EXPECT_EQ(buffers[0].bindIndex, -1);
    EXPECT_EQ(buffers[1].size, 16);
    EXPECT_EQ(buffers[1].bindIndex, 2);
    ASSERT_EQ(buffers[1].values.size(), 1u);
    // The trailing 2 of VectorHalf is the column count.
    EXPECT_EQ(buffers[1].values[0].colCount, 2);
    ASSERT_EQ(m_Device.constantBuffers.size(), 2u);
    EXPECT_EQ(m_Device.constantBuffers[0], (std::pair<SInt32, SInt32>(FastPropertyName::FromString("Odd").index, 32)));
    EXPECT_EQ(m_Device.constantBuffers[1].second, 16);

    const auto& textures = set.GetTextureParams();
    ASSERT_EQ(textures.size(), 3u);
    // Matched by name, so the order of the list doesn't matter. Textures without an index take the
    // next one in turn, 0 then 1, with a sampler of the same number; _Cube states both, index 5
    // and sampler 3.
    for (const auto& texture : textures) {
        if (texture.nameIndex == FastPropertyName::FromString("_MainTex").index) {
            EXPECT_EQ(texture.index, 0);
            EXPECT_EQ(texture.samplerIndex, 0);
        } else if (texture.nameIndex == FastPropertyName::FromString("_Second").index) {
            EXPECT_EQ(texture.index, 1);
            EXPECT_EQ(texture.samplerIndex, 1);
        } else {
            EXPECT_EQ(texture.index, 5);
            EXPECT_EQ(texture.samplerIndex, 3);
            EXPECT_EQ(texture.dimension, 4);
        }
    }
    EXPECT_EQ(set.GetBufferParams().size(), 1u);

    // Every non-built-in name joins the pass's dependencies.
    const ReferencedPropertyNames& dependencies = m_Built.back()->subShaders[0]->passes[0]->dependencies;
    // The binary search relies on the dependency names being kept sorted by id.
    for (const char* name : {"_Outside", "_InOdd", "_InEven", "_MainTex", "_Data"}) {
        const int32_t id = FastPropertyName::FromString(name).index;
        EXPECT_TRUE(std::binary_search(dependencies.names.begin(), dependencies.names.end(), id)) << name;
    }
}

// A size from the source used to reach the device's allocation unchecked up to nearly 2 GiB.
TEST_F(SubProgramTest, ConstantBuffersBeyondTheDeviceLimitAreRefused)
{
    struct Case {
        int32_t deviceLimit;  // the capabilities' uniform block limit (0: none reported)
        const char* declared;
        int32_t created;  // -1: refused
    };
    // The limit applies to the rounded size: 16369 becomes 16384 and just fits, 16385 becomes
    // 16400 and is refused. With no reported limit, 65536 is the largest accepted. 2147483647
    // can't be rounded up within 32 bits and 99999999999 doesn't fit in them at all; both must be
    // refused, not wrapped to a small size.
    const Case kCases[] = {
        {16384, "0", 0},           {16384, "16369", 16384}, {16384, "16384", 16384},    {16384, "16385", -1},
        {16384, "2147483647", -1}, {16384, "-16", -1},      {16384, "99999999999", -1}, {0, "65536", 65536},
        {0, "65537", -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.declared) + " under the limit " + std::to_string(c.deviceLimit));
        // Set before the build, because the constant buffers are made during it.
        GetGraphicsCaps().gles.maxUniformBlockSize = c.deviceLimit;
        // The device and console records pile up across cases; without clearing them, the count of
        // one buffer and the empty console below would fail.
        m_Device.constantBuffers.clear();
        TessaryTest::Console().clear();
        Program* program = VertexProgram(std::string(R"(SubProgram { "ok" ConstBuffer "Big" )") + c.declared +
                                         R"( Vector 0 [_InBig] })");
        ASSERT_NE(program, nullptr);
        const auto& buffers = program->Variant(0)->GetParameters().GetConstantBuffers();
        ASSERT_EQ(buffers.size(), 1u);
        EXPECT_EQ(buffers[0].values.size(), 1u);  // its parameters still name it
        // A declared size of 0 is not a refusal: the device still gets one request, of size 0.
        if (c.created >= 0) {
            ASSERT_EQ(m_Device.constantBuffers.size(), 1u);
            EXPECT_EQ(m_Device.constantBuffers[0].second, c.created);
            EXPECT_EQ(buffers[0].size, c.created);
            EXPECT_EQ(TessaryTest::Console(), "");
        } else {
            EXPECT_TRUE(m_Device.constantBuffers.empty());
            // A refused buffer keeps its entry with size 0, so the list still has one element.
            EXPECT_EQ(buffers[0].size, 0);
            const std::string& console = TessaryTest::Console();
            const size_t at = console.find("Shader 'P': constant buffer 'Big' declares ");
            EXPECT_NE(at, std::string::npos) << console;
            // The search resumes 21 characters past the start of the message, beyond its own
            // "constant buffer" at offset 12, so a hit means a second message.
            EXPECT_EQ(console.find("constant buffer", at + 1 + std::strlen("Shader 'P': constant")), std::string::npos)
                << "logged once: " << console;
        }
    }
}

// Both builds return null. In the first, renderer 8 can't use the GLES3 text, which leaves the
// only pass without a variant, and Fallback Off leaves nothing to take its place.
TEST_F(SubProgramTest, ProgramsOfOtherRenderersAndDuplicateSlots)
{
    // A program the device cannot use is skipped; a program with no usable variant makes its pass unusable.
    EXPECT_EQ(Build(R"(Shader "P" { SubShader { Pass { Program "vp" { SubProgram { "!!GLES3 text" } } } }
                       Fallback Off })",
                    8),
              nullptr);
    // A second program of one type replaces the first with an error.
    EXPECT_EQ(Build(R"(Shader "D" { SubShader { Pass { Program "vp" { SubProgram { "ok" } }
                                                        Program "vp" { SubProgram { "ok" } } } } })"),
              nullptr);
    // The whole error text is compared, so a further message would fail the test as well.
    EXPECT_EQ(Messages(m_Errors), "E2:Shader program of type 'vp' already exists\n");
}

}  // namespace
