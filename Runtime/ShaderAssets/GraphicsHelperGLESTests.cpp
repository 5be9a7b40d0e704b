// Clears of the current target on the OpenGL ES devices: by the device over the whole target, with the clear
// shader's quad over part of it.
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsGLESTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/GraphicsHelper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Pixel = std::array<uint8_t, 4>;
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kBlack{0, 0, 0, 255};

std::string ReadBuiltin(const char* file)
{
    std::ifstream in(std::string(VEXIL_BUILTIN_DATA_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A flat blue quad in clip space at depth z, drawn where it passes ZTest Less.
const char kProbe[] = R"(Shader "Probe" { SubShader { Pass { ZTest Less ZWrite Off Cull Off
Program "vp" {
    SubProgram "gles " { Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }
#endif
" }
    SubProgram "gles " { Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 1.0, 1.0); }
#endif
" }
} } } })";

class ClearGLESTest : public ShaderAssetsTest::GLESTest {
protected:
    void SetUp() override
    {
        GLESTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Probe = MakeShader(kProbe);
    }
    // Makes the source the built-in clear shader.
    void InstallClearShader(const std::string& source)
    {
        s_ClearID = MakeShader(source)->GetInstanceID();
        DefaultResourceRegistry::Instance().RegisterBuiltinResources(
            [](const std::string&, SInt64 local) { return local == 68 ? s_ClearID : SInt32(0); });
        ASSERT_NE(GetClearShader(), nullptr);
    }
    void DeviceClear(const float rgb[3], float depth)
    {
        Device().SetViewport(0, 0, kSize, kSize);
        const float color[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
        Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, color, depth, 0);
    }
    // The probe over the whole target at depth 0.5 (window depth 0.75): drawn where the depth is farther.
    void DrawProbe(Shader* probe = nullptr)
    {
        if (probe == nullptr)
            probe = m_Probe;
        Device().SetViewport(0, 0, kSize, kSize);
        Tessary::ParsedShader& parsed = *probe->GetParsedForm();
        const int32_t key = parsed.ComputeStateKey(&m_Sheet, Tessary::GetGlobalProperties());
        parsed.UpdatePassStates(key, &m_Sheet, Tessary::GetGlobalProperties());
        const ShaderChannelAssignment* channels = probe->ApplyPass(0, 0, key, &m_Sheet, Tessary::GetGlobalProperties());
        ASSERT_NE(channels, nullptr);
        const float corners[4][3] = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {-1, 1, 0.5f}, {1, 1, 0.5f}};
        DrawTestQuad(*channels, corners);
    }
    Pixel Left() { return ReadPixel(kSize / 4, kSize / 2); }
    Pixel Right() { return ReadPixel(3 * kSize / 4, kSize / 2); }

    static inline SInt32 s_ClearID = 0;
    Shader* m_Probe = nullptr;
    Tessary::PropertySheet m_Sheet;
};

const float kRedRGB[3] = {1, 0, 0};

TEST_P(ClearGLESTest, TheViewportDecidesBetweenTheDeviceClearAndTheQuad)
{
    InstallClearShader(ReadBuiltin("Internal-Clear.shader"));
    const struct {
        const char* name;
        SInt32 viewport[4];
        uint32_t flags;
        Pixel left, right;            // after the clear to green
        Pixel leftProbe, rightProbe;  // after the probe, over a colour cleared black first
    } cases[] = {
        // The whole target: the device clears, with the depth asked for (near: the probe is hidden).
        {"whole", {0, 0, kSize, kSize}, kGfxClearColor | kGfxClearDepth, kGreen, kGreen, kBlack, kBlack},
        // The left half: the quad clears colour and depth (to far, the value asked for is not used); the right
        // half keeps its colour and its near depth.
        {"left half", {0, 0, kSize / 2, kSize}, kGfxClearColor | kGfxClearDepth, kGreen, kRed, kBlue, kBlack},
        {"left half, colour only", {0, 0, kSize / 2, kSize}, kGfxClearColor, kGreen, kRed, kBlack, kBlack},
        {"left half, depth only", {0, 0, kSize / 2, kSize}, kGfxClearDepth, kRed, kRed, kBlue, kBlack},
        {"right half offset", {kSize / 2, 0, kSize / 2, kSize}, kGfxClearColor, kRed, kGreen, kBlack, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceClear(kRedRGB, 0.0f);
        Device().SetViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        ClearCurrentRenderTarget(c.flags, ColorRGBAf(0, 1, 0, 1), 0.0f, 0, nullptr);
        EXPECT_EQ(Left(), c.left);
        EXPECT_EQ(Right(), c.right);

        const float black[4] = {0, 0, 0, 1};
        Device().Clear(kGfxClearColor, black, 1.0f, 0);
        DrawProbe();
        EXPECT_EQ(Left(), c.leftProbe);
        EXPECT_EQ(Right(), c.rightProbe);
    }
}

TEST_P(ClearGLESTest, TheScriptClearOfDepthAloneTakesTheDepthAndStencilPass)
{
    InstallClearShader(ReadBuiltin("Internal-Clear.shader"));
    EXPECT_EQ(GraphicsHelper::ClearFlagsFor(true, false), 6u);
    EXPECT_EQ(GraphicsHelper::ClearFlagsFor(false, true), 1u);
    EXPECT_EQ(GraphicsHelper::ClearFlagsFor(true, true), 7u);
    DeviceClear(kRedRGB, 0.0f);
    Device().SetViewport(0, 0, kSize / 2, kSize);
    GraphicsHelper::Clear(true, false, ColorRGBAf(0, 1, 0, 1), 0.0f);
    EXPECT_EQ(Left(), kRed);  // no colour written
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    DrawProbe();
    EXPECT_EQ(Left(), kBlue);  // depth cleared to far
    EXPECT_EQ(Right(), kBlack);
}

// The clear a device that cannot clear part of its target asks for: the quad writes the colour and the stencil
// value it was given over the viewport only.
TEST_P(ClearGLESTest, TheDevicesClearQuadWritesColourAndStencilValueOverTheViewport)
{
    InstallClearShader(ReadBuiltin("Internal-Clear.shader"));
    std::string source = kProbe;
    source.replace(source.find("ZTest Less"), 10, "ZTest Always Stencil { Ref 5 Comp Equal }");
    Shader* stencilProbe = MakeShader(source);
    ASSERT_NE(stencilProbe, nullptr);

    DeviceClear(kRedRGB, 1.0f);  // stencil 0 everywhere
    Device().SetViewport(0, 0, kSize / 2, kSize);
    const float green[4] = {0, 1, 0, 1};
    GraphicsHelper::ClearViewportWithQuad(kGfxClearColor | kGfxClearStencil, green, 0.0f, 5);
    EXPECT_EQ(Left(), kGreen);
    EXPECT_EQ(Right(), kRed);
    DrawProbe(stencilProbe);  // blue where the stencil is 5
    EXPECT_EQ(Left(), kBlue);
    EXPECT_EQ(Right(), kRed);

    // Stencil alone: the colour stays, the value is written.
    DeviceClear(kRedRGB, 1.0f);
    Device().SetViewport(kSize / 2, 0, kSize / 2, kSize);
    GraphicsHelper::ClearViewportWithQuad(kGfxClearStencil, green, 1.0f, 5);
    EXPECT_EQ(Right(), kRed);
    DrawProbe(stencilProbe);
    EXPECT_EQ(Left(), kRed);
    EXPECT_EQ(Right(), kBlue);
}

TEST_P(ClearGLESTest, AClearShaderWithoutEightPassesLeavesAPartialViewportAlone)
{
    std::string program = std::string(kProbe).substr(std::string(kProbe).find("Program"));
    program = program.substr(0, program.rfind("} } } }"));
    std::string source = "Shader \"Seven\" { SubShader { ZTest Always Cull Off\n";
    for (int i = 0; i < 7; ++i)
        source += "Pass { " + program + "} }\n";
    source += "} }";
    InstallClearShader(source);
    ASSERT_EQ(GetClearShader()->GetParsedForm()->subShaders[0]->passes.size(), 7u);
    DeviceClear(kRedRGB, 0.0f);
    Device().SetViewport(0, 0, kSize / 2, kSize);
    ClearCurrentRenderTarget(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0, nullptr);
    EXPECT_EQ(Left(), kRed);
    // The whole target still clears through the device.
    Device().SetViewport(0, 0, kSize, kSize);
    ClearCurrentRenderTarget(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0, nullptr);
    EXPECT_EQ(Left(), kGreen);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ClearGLESTest, ::testing::Values(2, 3));

}  // namespace
