// The engine's built-in shaders: what they build into on both OpenGL ES renderers, and what the clear passes
// write on the device.
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Tessary/Pass.h"
#include "Runtime/Shaders/Tessary/Program.h"
#include "Runtime/Shaders/Tessary/SubShader.h"
#include "Runtime/Shaders/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace Tessary;
using TessaryTest::Messages;
using Pixel = std::array<uint8_t, 4>;

// A file that cannot be opened yields an empty string, not an error, so a caller that wants a
// clear failure checks for that. Binary mode hands the parser the bytes as they are stored.
std::string ReadBuiltin(const char* file)
{
    std::ifstream in(std::string(VEXIL_BUILTIN_DATA_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the shaders for the renderer number given as test parameter, without drawing. The same
// number goes to the base fixture and to each Build call.
class BuiltinShaderTest : public TessaryTest::Test, public ::testing::WithParamInterface<int32_t> {
protected:
    BuiltinShaderTest() : TessaryTest::Test(GetParam()) {}
};

TEST_P(BuiltinShaderTest, TheErrorShaderIsOneFlatPass)
{
    const std::string source = ReadBuiltin("Internal-ErrorShader.shader");
    // Separates a missing data file from a shader that does not build.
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

// The pass index doubles as a set of clear flags: 1 for colour, 2 for depth, 4 for stencil. Pass
// 5, for example, must write colour and stencil and leave depth alone, so reordering the passes in
// the shader breaks this mapping.
TEST_P(BuiltinShaderTest, EachClearPassWritesTheBuffersOfItsFlags)
{
    ParsedShader* shader = Build(ReadBuiltin("Internal-Clear.shader"), GetParam());
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    ASSERT_EQ(shader->subShaders.size(), 1u);
    const std::vector<Pass*>& passes = shader->subShaders[0]->passes;
    ASSERT_EQ(passes.size(), 8u);
    for (UInt32 flags = 0; flags < 8; ++flags) {
        const DeviceStateSet& states = passes[flags]->state.deviceStates.front();
        // 15 sets the write bits of all four colour components, 0 clears them.
        EXPECT_EQ(states.blend->sourceState.renderTargetWriteMask, (flags & 1) != 0 ? 15u : 0u) << flags;
        EXPECT_EQ(states.depth->sourceState.depthWrite, (flags & 2) != 0 ? 1 : 0) << flags;
        // The comparison has to let the quad through in all eight passes, or depth already in the
        // buffer could stop a colour or stencil clear.
        EXPECT_EQ(states.depth->sourceState.depthFunc, kGfxCompareAlways) << flags;
        const GfxStencilStateDesc& stencil = states.stencil->sourceState;
        EXPECT_EQ(stencil.stencilEnable, (flags & 4) != 0 ? 1 : 0) << flags;
        if ((flags & 4) != 0) {
            // Front and back are both checked, so the stencil is replaced whichever way the quad
            // faces.
            EXPECT_EQ(stencil.stencilPassOpFront, kStencilOpReplace);
            EXPECT_EQ(stencil.stencilPassOpBack, kStencilOpReplace);
        }
        EXPECT_EQ(passes[flags]->state.programs[kShaderVertex]->VariantCount(), 1u);
    }
}

// Runs each test of the fixture once per renderer number.
INSTANTIATE_TEST_SUITE_P(Renderers, BuiltinShaderTest, ::testing::Values(8, 11));

// ---- On the OpenGL ES devices ----

class BuiltinShaderGLESTest : public GLESRenderTest, public ::testing::WithParamInterface<int> {
protected:
    BuiltinShaderGLESTest() : GLESRenderTest(GetParam()) {}
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be tested here before going on.
        if (HasFatalFailure())
            return;
        // DrawQuad and Pass::Apply are given these global properties, so they must exist before a
        // test body runs.
        CreateGlobalProperties();
        ResetProgramBindingGLES();
        TessaryTest::Console().clear();
        SetConsoleOutputHook(&TessaryTest::CaptureConsole);
    }
    // Passes, parser and the vertex buffer go before the base TearDown, so that the buffer is
    // deleted while the device set up by the base fixture is still there.
    void TearDown() override
    {
        SetConsoleOutputHook(nullptr);
        for (Pass* pass : m_Passes)
            pass->Release();
        m_Passes.clear();
        m_Parser.reset();
        ConstantBuffersGLES::Clear();
        if (m_Buffer != 0)
            glDeleteBuffers(1, &m_Buffer);
        DestroyGlobalProperties();
        GLESRenderTest::TearDown();
    }

    // The passes of a built-in shader's first subshader, made on the device without the support checks.
    void MakePasses(const char* file)
    {
        const std::string source = ReadBuiltin(file);
        // Kept in a member, so the parsed shader lives as long as the passes made from it. An
        // ASSERT here returns only from this helper, which is why the tests check m_Passes.size()
        // afterwards.
        m_Parser = ParseShaderSource(source.data(), source.size(), Device().GetRenderer(), m_Errors);
        ASSERT_NE(m_Parser, nullptr) << Messages(m_Errors);
        for (const std::unique_ptr<ParserBasePass>& parsed : m_Parser->subShaders[0]->passes) {
            Pass* pass = CreatePass(static_cast<const ParserPass&>(*parsed), nullptr);
            ASSERT_NE(pass, nullptr);
            m_Passes.push_back(pass);
        }
    }

    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // Callers get the sole variant with its program creation already requested.
    SubProgram& VertexVariant(Pass& pass)
    {
        Program* program = pass.state.programs[kShaderVertex];
        EXPECT_NE(program, nullptr);
        EXPECT_EQ(program->VariantCount(), 1u);
        program->Variant(0)->EnsureGpuProgram();  // as its first choice would
        return *program->Variant(0);
    }

    // A clip-space quad at depth z through the variant's program with _ClearColor = color.
    void DrawQuad(SubProgram& variant, const Vector4f& color, float z)
    {
        // The cast gives null both for a missing program and for one of another type; the
        // assertion catches either.
        auto* program = dynamic_cast<GlslGpuProgramGLES*>(variant.GetGpuProgram());
        ASSERT_NE(program, nullptr);
        m_Sheet.SetVector(FastPropertyName::FromString("_ClearColor"), color);
        GpuProgramParameterSet& params = variant.GetParameters();
        // The 16 extra bytes keep the buffer non-empty, so data() is a valid pointer even for a
        // program without values.
        std::vector<UInt8> values(size_t(params.GetValuesSize()) + 16);
        params.PrepareValues(&m_Sheet, &GetGlobalProperties()->sheet, values.data(), values.data());
        ApplyGpuProgramGLES(*program, params, values.data());
        // Four vertices of x, y, z, w in strip order. With w = 1 the corners at -1 and 1 cover the
        // whole viewport, so the pixel read back lies inside the quad wherever it is chosen.
        const float quad[] = {-1, -1, z, 1, 1, -1, z, 1, -1, 1, z, 1, 1, 1, z, 1};
        // Created by the first draw and reused after that; TearDown deletes it.
        if (m_Buffer == 0)
            glGenBuffers(1, &m_Buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        // The stride of 16 bytes is one vertex of four floats, and the null pointer means offset 0
        // in the buffer bound above.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // Until the device applies blend and stencil states itself, the colour mask and stencil of a pass's
    // descriptions are set here as the device would.
    static void ApplyMasks(const DeviceStateSet& states, SInt32 reference)
    {
        const UInt32 mask = states.blend->sourceState.renderTargetWriteMask;
        // Bit 8 is red, 4 green, 2 blue and 1 alpha, so a mask of 15 writes all and 0 writes none.
        glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        const GfxStencilStateDesc& stencil = states.stencil->sourceState;
        // With the stencil test off, OpenGL leaves the stencil buffer unchanged, which is what a
        // pass without the stencil flag must do.
        if (stencil.stencilEnable == 0) {
            glDisable(GL_STENCIL_TEST);
            return;
        }
        glEnable(GL_STENCIL_TEST);
        // The test passes for every fragment, so the stencil value changes wherever the depth test
        // passes too. The front operation is used for both faces.
        glStencilFunc(GL_ALWAYS, reference, stencil.readMask);
        glStencilOp(GL_KEEP, GL_KEEP, stencil.stencilPassOpFront == kStencilOpReplace ? GL_REPLACE : GL_KEEP);
        glStencilMask(stencil.writeMask);
    }

    // By default resets everything to a known start: the given colour with alpha 1, depth 1 and
    // stencil 0. With kGfxClearColor alone the depth and stencil written by a pass survive, which
    // the probes rely on.
    void ClearAll(float r, float g, float b, UInt32 flags = kGfxClearColor | kGfxClearDepth | kGfxClearStencil)
    {
        const float color[4] = {r, g, b, 1.0f};
        Device().Clear(flags, color, 1.0f, 0);
    }

    ShaderErrors m_Errors;
    std::unique_ptr<ParserShader> m_Parser;
    std::vector<Pass*> m_Passes;
    PropertySheet m_Sheet;
    GLuint m_Buffer = 0;
};

TEST_P(BuiltinShaderGLESTest, BothShadersBuildOnTheDevice)
{
    // The support check asks the device for the passes' texture combiners.
    TextureCombinersHandle combiners = Device().CreateTextureCombiners(0, nullptr, nullptr, true, false);
    // Skips instead of failing where the device returns no combiners, since the build's support
    // check would then reject the shaders for a reason outside them.
    if (combiners == nullptr)
        GTEST_SKIP() << "the OpenGL ES device makes no texture combiners yet";
    Device().DeleteTextureCombiners(combiners);
    for (const char* file : {"Internal-ErrorShader.shader", "Internal-Clear.shader"}) {
        const std::string source = ReadBuiltin(file);
        std::vector<int32_t> dependencies;
        std::unique_ptr<ParserShader> parser;
        std::unique_ptr<ParsedShader> shader = ParseAndBuildShader(source.data(), source.size(), dependencies, false,
                                                                   parser, m_Errors, Device().GetRenderer(), nullptr);
        EXPECT_NE(shader, nullptr) << file << Messages(m_Errors) << TessaryTest::Console();
    }
}

TEST_P(BuiltinShaderGLESTest, TheErrorShaderProgramCompiles)
{
    MakePasses("Internal-ErrorShader.shader");
    ASSERT_EQ(m_Passes.size(), 1u);
    GpuProgram* program = VertexVariant(*m_Passes[0]).GetGpuProgram();
    ASSERT_NE(program, nullptr) << TessaryTest::Console();
    EXPECT_TRUE(program->IsSupported());
}

// Each round clears to red, draws one pass in green, then reads the three buffers: colour
// directly, depth and stencil through probe quads. Pass 0 must give red, blue, black; pass 7 must
// give green, black, yellow.
TEST_P(BuiltinShaderGLESTest, ClearPassesWriteExactlyTheirBuffers)
{
    MakePasses("Internal-Clear.shader");
    ASSERT_EQ(m_Passes.size(), 8u);
    // The same 5 is the reference given to ApplyMasks and the value the stencil probe compares
    // with.
    m_Sheet.SetFloat(FastPropertyName::FromString("_ClearStencil"), 5.0f);
    const Vector4f green(0, 1, 0, 1), blue(0, 0, 1, 1), yellow(1, 1, 0, 1);
    // Off the vertical centre, so the pixel does not lie on the diagonal where the quad's two
    // triangles meet.
    const int x = kSize / 2, y = kSize / 3;
    for (UInt32 flags = 0; flags < 8; ++flags) {
        Pass& pass = *m_Passes[flags];
        ClearAll(1, 0, 0);
        // Comes before ApplyMasks, so the masks set by hand are the ones in force for the draw.
        pass.Apply(0, ShaderKeywordSet(), &m_Sheet, GetGlobalProperties());
        ApplyMasks(pass.state.deviceStates.front(), 5);
        DrawQuad(VertexVariant(pass), green, 0.0f);
        EXPECT_EQ(ReadPixel(x, y), (flags & 1) != 0 ? (Pixel{0, 255, 0, 255}) : (Pixel{255, 0, 0, 255})) << flags;

        // Depth: a probe behind the quad's depth is hidden only where the pass wrote depth.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        GfxDepthStateDesc less;
        // The probe must only read depth; writing it would change what is being measured.
        less.depthWrite = 0;
        less.depthFunc = kGfxCompareLess;
        Device().SetDepthState(Device().CreateDepthState(less));
        // Black removes the pass's colour while its depth and stencil stay for the probes.
        ClearAll(0, 0, 0, kGfxClearColor);
        // Set again after the clear, so that the probe runs with this state whatever the clear
        // left behind.
        Device().SetDepthState(Device().CreateDepthState(less));
        // With the default depth range, z 0.5 becomes depth 0.75 and the pass's z 0 became 0.5.
        // The probe fails against a written 0.5 but passes against the cleared 1. Pass 1 only
        // lends its program here; its states are not applied.
        DrawQuad(VertexVariant(*m_Passes[1]), blue, 0.5f);
        EXPECT_EQ(ReadPixel(x, y), (flags & 2) != 0 ? (Pixel{0, 0, 0, 255}) : (Pixel{0, 0, 255, 255})) << flags;

        // Stencil: a probe that needs the reference passes only where the pass wrote it.
        GfxDepthStateDesc always;
        always.depthWrite = 0;
        // Depth no longer decides anything, so only the stencil test can hide the next probe.
        always.depthFunc = kGfxCompareAlways;
        Device().SetDepthState(Device().CreateDepthState(always));
        ClearAll(0, 0, 0, kGfxClearColor);
        glEnable(GL_STENCIL_TEST);
        // Where the pass replaced the stencil it holds 5 and the probe draws; elsewhere it still
        // holds the cleared 0 and the black stays.
        glStencilFunc(GL_EQUAL, 5, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        DrawQuad(VertexVariant(*m_Passes[1]), yellow, 0.0f);
        glDisable(GL_STENCIL_TEST);
        EXPECT_EQ(ReadPixel(x, y), (flags & 4) != 0 ? (Pixel{255, 255, 0, 255}) : (Pixel{0, 0, 0, 255})) << flags;
    }
}

// The values go to GLESRenderTest, so each device test runs once for 2 and once for 3.
INSTANTIATE_TEST_SUITE_P(Apis, BuiltinShaderGLESTest, ::testing::Values(2, 3));

}  // namespace
