// The engine's built-in shaders: what they build into on both OpenGL ES renderers, and what the clear passes
// write on the device.
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace Tessary;
using TessaryTest::Messages;
using Pixel = std::array<uint8_t, 4>;

std::string ReadBuiltin(const char* file)
{
    std::ifstream in(std::string(VEXIL_BUILTIN_DATA_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BuiltinShaderTest : public TessaryTest::Test, public ::testing::WithParamInterface<int32_t> {
protected:
    BuiltinShaderTest() : TessaryTest::Test(GetParam()) {}
};

TEST_P(BuiltinShaderTest, TheErrorShaderIsOneFlatPass)
{
    const std::string source = ReadBuiltin("Internal-ErrorShader.shader");
    ASSERT_FALSE(source.empty());
    ParsedShader* shader = Build(source, GetParam());
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    EXPECT_TRUE(shader->defaultProperties->GetVectorsMap().empty());  // no property a material could set
    ASSERT_EQ(shader->subShaders.size(), 1u);
    ASSERT_EQ(shader->subShaders[0]->passes.size(), 1u);
    const Program* program = shader->subShaders[0]->passes[0]->state.programs[kShaderVertex];
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->VariantCount(), 1u);  // the other renderer's program is skipped
    // Made at load only when it is the first subprogram, else on first use.
    program->Variant(0)->EnsureGpuProgram();
    EXPECT_NE(program->Variant(0)->GetGpuProgram(), nullptr);
}

TEST_P(BuiltinShaderTest, EachClearPassWritesTheBuffersOfItsFlags)
{
    ParsedShader* shader = Build(ReadBuiltin("Internal-Clear.shader"), GetParam());
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    ASSERT_EQ(shader->subShaders.size(), 1u);
    const std::vector<Pass*>& passes = shader->subShaders[0]->passes;
    ASSERT_EQ(passes.size(), 8u);
    for (UInt32 flags = 0; flags < 8; ++flags) {
        const DeviceStateSet& states = passes[flags]->state.deviceStates.front();
        EXPECT_EQ(states.blend->sourceState.renderTargetWriteMask, (flags & 1) != 0 ? 15u : 0u) << flags;
        EXPECT_EQ(states.depth->sourceState.depthWrite, (flags & 2) != 0 ? 1 : 0) << flags;
        EXPECT_EQ(states.depth->sourceState.depthFunc, kGfxCompareAlways) << flags;
        const GfxStencilStateDesc& stencil = states.stencil->sourceState;
        EXPECT_EQ(stencil.stencilEnable, (flags & 4) != 0 ? 1 : 0) << flags;
        if ((flags & 4) != 0) {
            EXPECT_EQ(stencil.stencilPassOpFront, kStencilOpReplace);
            EXPECT_EQ(stencil.stencilPassOpBack, kStencilOpReplace);
        }
        EXPECT_EQ(passes[flags]->state.programs[kShaderVertex]->VariantCount(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, BuiltinShaderTest, ::testing::Values(8, 11));

// ---- On the OpenGL ES devices ----

// The clear program's texts, for the probes that read back what a clear pass wrote.
const char kProbePrograms[] = R"(Program "vp" {
    SubProgram "gles " { Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
void main() { gl_FragColor = _ClearColor; }
#endif
" }
    SubProgram "gles " { Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
out lowp vec4 fragColor;
void main() { fragColor = _ClearColor; }
#endif
" }
})";

class BuiltinShaderGLESTest : public GLESRenderTest, public ::testing::WithParamInterface<int> {
protected:
    BuiltinShaderGLESTest() : GLESRenderTest(GetParam()) {}
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        CreateGlobalProperties();
        TessaryTest::Console().clear();
        SetConsoleOutputHook(&TessaryTest::CaptureConsole);
    }
    void TearDown() override
    {
        SetConsoleOutputHook(nullptr);
        m_Shaders.clear();
        DestroyGlobalProperties();
        GLESRenderTest::TearDown();
    }

    ParsedShader* Build(const std::string& source)
    {
        std::vector<int32_t> dependencies;
        std::unique_ptr<ParserShader> parser;
        m_Errors.Clear();
        m_Shaders.push_back(ParseAndBuildShader(source.data(), source.size(), dependencies, false, parser, m_Errors,
                                                Device().GetRenderer(), nullptr));
        return m_Shaders.back().get();
    }

    // Applies the pass with the test's sheet and draws a clip-space quad at depth z with the channels it gives.
    void DrawPass(ParsedShader& shader, size_t passIndex, float z)
    {
        Pass& pass = *shader.subShaders[0]->passes[passIndex];
        const int32_t key = shader.ComputeStateKey(&m_Sheet, GetGlobalProperties());
        shader.UpdatePassStates(key, &m_Sheet, GetGlobalProperties());
        const ShaderChannelAssignment* channels =
            pass.Apply(key, ShaderKeywordSet(), &m_Sheet, GetGlobalProperties(), nullptr);
        ASSERT_NE(channels, nullptr);
        const float corners[4][3] = {{-1, -1, z}, {1, -1, z}, {-1, 1, z}, {1, 1, z}};
        DrawTestQuad(*channels, corners);
    }

    void ClearAll(float r, float g, float b, UInt32 flags = kGfxClearColor | kGfxClearDepth | kGfxClearStencil)
    {
        const float color[4] = {r, g, b, 1.0f};
        Device().Clear(flags, color, 1.0f, 0);
    }
    void SetVector(const char* name, const Vector4f& value)
    {
        m_Sheet.SetVector(FastPropertyName::FromString(name), value);
    }

    ShaderErrors m_Errors;
    std::vector<std::unique_ptr<ParsedShader>> m_Shaders;
    PropertySheet m_Sheet;
};

TEST_P(BuiltinShaderGLESTest, BothShadersBuildOnTheDevice)
{
    for (const char* file : {"Internal-ErrorShader.shader", "Internal-Clear.shader"}) {
        ParsedShader* shader = Build(ReadBuiltin(file));
        ASSERT_NE(shader, nullptr) << file << Messages(m_Errors) << TessaryTest::Console();
        for (Pass* pass : shader->subShaders[0]->passes) {
            Program* program = pass->state.programs[kShaderVertex];
            ASSERT_NE(program, nullptr);
            ASSERT_EQ(program->VariantCount(), 1u);  // the other renderer's program is skipped
            program->Variant(0)->EnsureGpuProgram();
            ASSERT_NE(program->Variant(0)->GetGpuProgram(), nullptr) << TessaryTest::Console();
            EXPECT_TRUE(program->Variant(0)->GetGpuProgram()->IsSupported());
        }
    }
    // The error shader's flat colour, whatever the sheet holds.
    ParsedShader* error = m_Shaders.front().get();
    ClearAll(0, 0, 0);
    SetVector("_Color", Vector4f(0, 1, 0, 1));
    DrawPass(*error, 0, 0.0f);
    EXPECT_EQ(ReadPixel(kSize / 2, kSize / 2), (Pixel{255, 0, 255, 255}));
}

// The terrain's detail, tree and tree billboard shaders: every variant of each program (the lit ones' lights,
// shadows and fog) compiles and links on the device, and the mesh tree's shader names its billboard variant.
TEST_P(BuiltinShaderGLESTest, TheTerrainDetailAndTreeShadersBuildOnTheDevice)
{
    for (const char* file :
         {"TerrainEngine-Details-WavingDoublePass.shader", "TerrainEngine-Details-BillboardWavingDoublePass.shader",
          "TerrainEngine-Details-Vertexlit.shader", "TerrainEngine-BillboardTree.shader",
          "Nature-TreeSoftOcclusion.shader", "Nature-TreeSoftOcclusionRendertex.shader"}) {
        ParsedShader* shader = Build(ReadBuiltin(file));
        ASSERT_NE(shader, nullptr) << file << Messages(m_Errors) << TessaryTest::Console();
        ASSERT_EQ(shader->subShaders.size(), 1u) << file;
        for (Pass* pass : shader->subShaders[0]->passes) {
            Program* program = pass->state.programs[kShaderVertex];
            ASSERT_NE(program, nullptr) << file;
            ASSERT_GT(program->VariantCount(), 0u) << file;
            for (size_t v = 0; v < program->VariantCount(); ++v) {
                program->Variant(v)->EnsureGpuProgram();
                ASSERT_NE(program->Variant(v)->GetGpuProgram(), nullptr) << file << TessaryTest::Console();
                EXPECT_TRUE(program->Variant(v)->GetGpuProgram()->IsSupported())
                    << file << " variant " << v << TessaryTest::Console();
            }
        }
    }
    EXPECT_STREQ(m_Shaders[4]->FindDependency("BillboardShader"), "Hidden/Nature/Tree Soft Occlusion Rendertex");
}

// The deferred paths' shaders: every pass, and for the lighting passes the directional and spot variants and their
// shadowed ones too, compiles and links on the device. Deferred shading's G-buffer reads are built on OpenGL ES 2
// as well, which never runs that path but still loads the shader.
TEST_P(BuiltinShaderGLESTest, TheDeferredPathsShadersBuildOnTheDevice)
{
    // A lighting pass: a point, spot and directional light; shadowed, a point light's cube, a spot light's depth
    // map and a directional light's depth and screen-space maps, soft ones on OpenGL ES 3 alone, and the
    // comparison-sampled ones where the device has them (OpenGL ES 2 only with its shadow-sampler extension, whose
    // variants are otherwise dropped as unsupported).
    const bool es3 = GetParam() == 3;
    const bool native = es3 || GetGraphicsCaps().hasNativeShadowMap;
    const size_t lighting = 3 + (es3 ? 11 : native ? 6 : 4);
    const struct {
        const char* file;
        size_t passes;
        size_t variants[2];  // of each pass: the lighting passes' lights and shadows, the copies one
    } kShaders[] = {{"Internal-DeferredShading.shader", 2, {lighting, 1}},
                    {"Internal-PrePassLighting.shader", 2, {lighting, lighting}},
                    {"Internal-CombineDepthNormals.shader", 1, {1, 0}}};
    for (const auto& builtin : kShaders) {
        SCOPED_TRACE(builtin.file);
        ParsedShader* shader = Build(ReadBuiltin(builtin.file));
        ASSERT_NE(shader, nullptr) << Messages(m_Errors) << TessaryTest::Console();
        ASSERT_EQ(shader->subShaders.size(), 1u);
        ASSERT_EQ(shader->subShaders[0]->passes.size(), builtin.passes);
        for (size_t p = 0; p < builtin.passes; ++p) {
            SCOPED_TRACE(p);
            Program* program = shader->subShaders[0]->passes[p]->state.programs[kShaderVertex];
            ASSERT_NE(program, nullptr);
            const size_t variants = builtin.variants[p];
            ASSERT_EQ(program->VariantCount(), variants);
            for (size_t v = 0; v < variants; ++v) {
                program->Variant(v)->EnsureGpuProgram();
                ASSERT_NE(program->Variant(v)->GetGpuProgram(), nullptr) << TessaryTest::Console();
                EXPECT_TRUE(program->Variant(v)->GetGpuProgram()->IsSupported()) << v << TessaryTest::Console();
            }
        }
    }
}

TEST_P(BuiltinShaderGLESTest, ClearPassesWriteExactlyTheirBuffers)
{
    ParsedShader* clear = Build(ReadBuiltin("Internal-Clear.shader"));
    ASSERT_NE(clear, nullptr) << Messages(m_Errors) << TessaryTest::Console();
    ASSERT_EQ(clear->subShaders[0]->passes.size(), 8u);
    // Probes: one hidden behind written depth, one drawn only where the stencil holds 5.
    ParsedShader* probes = Build(std::string("Shader \"Probes\" { SubShader { ZWrite Off Cull Off\n") +
                                 "Pass { ZTest Less " + kProbePrograms + " }\n" +
                                 "Pass { ZTest Always Stencil { Ref 5 Comp Equal } " + kProbePrograms + " }\n} }");
    ASSERT_NE(probes, nullptr) << Messages(m_Errors) << TessaryTest::Console();
    m_Sheet.SetFloat(FastPropertyName::FromString("_ClearStencil"), 5.0f);
    const int x = kSize / 2, y = kSize / 3;
    for (UInt32 flags = 0; flags < 8; ++flags) {
        ClearAll(1, 0, 0);
        SetVector("_ClearColor", Vector4f(0, 1, 0, 1));
        DrawPass(*clear, flags, 0.0f);
        EXPECT_EQ(ReadPixel(x, y), (flags & 1) != 0 ? (Pixel{0, 255, 0, 255}) : (Pixel{255, 0, 0, 255})) << flags;

        ClearAll(0, 0, 0, kGfxClearColor);
        SetVector("_ClearColor", Vector4f(0, 0, 1, 1));
        DrawPass(*probes, 0, 0.5f);
        EXPECT_EQ(ReadPixel(x, y), (flags & 2) != 0 ? (Pixel{0, 0, 0, 255}) : (Pixel{0, 0, 255, 255})) << flags;

        ClearAll(0, 0, 0, kGfxClearColor);
        SetVector("_ClearColor", Vector4f(1, 1, 0, 1));
        DrawPass(*probes, 1, 0.0f);
        EXPECT_EQ(ReadPixel(x, y), (flags & 4) != 0 ? (Pixel{255, 255, 0, 255}) : (Pixel{0, 0, 0, 255})) << flags;
    }
}

TEST_P(BuiltinShaderGLESTest, FixedFunctionPassesDrawTheirColourAndBlend)
{
    ParsedShader* shader = Build(R"(Shader "Flat" {
Properties { _Tint ("Tint", Color) = (1, 1, 1, 1) }
SubShader { ZTest Always ZWrite Off Cull Off
    Pass { Color (0.2, 0.4, 1, 1) }
    Pass { Color [_Tint] Blend SrcAlpha OneMinusSrcAlpha }
} })");
    ASSERT_NE(shader, nullptr) << Messages(m_Errors) << TessaryTest::Console();
    ClearAll(0, 0, 0);
    DrawPass(*shader, 0, 0.0f);
    const Pixel flat = ReadPixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(flat[0], 51, 1);
    EXPECT_NEAR(flat[1], 102, 1);
    EXPECT_EQ(flat[2], 255);

    // The colour from the material's sheet, half over blue.
    ClearAll(0, 0, 1);
    SetVector("_Tint", Vector4f(1, 0, 0, 0.5f));
    DrawPass(*shader, 1, 0.0f);
    const Pixel blended = ReadPixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(blended[0], 128, 1);
    EXPECT_EQ(blended[1], 0);
    EXPECT_NEAR(blended[2], 127, 1);
}

INSTANTIATE_TEST_SUITE_P(Apis, BuiltinShaderGLESTest, ::testing::Values(2, 3));

}  // namespace
