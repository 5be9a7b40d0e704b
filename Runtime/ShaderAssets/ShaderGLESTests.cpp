// Shader assets drawn on the OpenGL ES devices: a shader that does not parse draws as the error shader.
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsGLESTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ShaderGLESTestsFile {

namespace {

using Pixel = std::array<uint8_t, 4>;

std::string ReadBuiltin(const char* file)
{
    std::ifstream in(std::string(VEXIL_BUILTIN_DATA_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShaderGLESTest : public ShaderAssetsTest::GLESTest {
protected:
    // Draws the shader's first pass over the whole target, in the unit square of the orthographic projection.
    void DrawFirstPass(Shader& shader)
    {
        LoadUnitOrthoProjection(0, Device(), -1.0f, 100.0f);
        Tessary::ParsedShader& parsed = *shader.GetParsedForm();
        const int32_t key = parsed.ComputeStateKey(&m_Sheet, Tessary::GetGlobalProperties());
        parsed.UpdatePassStates(key, &m_Sheet, Tessary::GetGlobalProperties());
        const ShaderChannelAssignment* channels =
            shader.ApplyPass(shader.ChosenSubShaderIndex(), 0, key, &m_Sheet, Tessary::GetGlobalProperties());
        ASSERT_NE(channels, nullptr);
        const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        DrawTestQuad(*channels, corners);
    }

    static inline SInt32 s_ErrorID = 0;
    Tessary::PropertySheet m_Sheet;
};

TEST_P(ShaderGLESTest, AShaderThatDoesNotParseDrawsAsTheErrorShader)
{
    s_ErrorID = MakeShader(ReadBuiltin("Internal-ErrorShader.shader"))->GetInstanceID();
    DefaultResourceRegistry::Instance().RegisterBuiltinResources(
        [](const std::string&, SInt64 local) { return local == 17 ? s_ErrorID : SInt32(0); });
    ASSERT_NE(GetErrorShader(), nullptr);

    const float black[4] = {0, 0, 0, 1};
    const struct {
        const char* source;
        Pixel drawn;
    } cases[] = {
        {R"(Shader "Flat" { SubShader { Pass { Cull Off Color (0, 1, 0, 1) } } })", {0, 255, 0, 255}},
        {R"(Shader "Broken" { SubShader { Pass { Cull Off Color (0, 1, 0, 1) ZTest } } })", {255, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Shader* shader = MakeShader(c.source);
        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        DrawFirstPass(*shader);
        EXPECT_EQ(ReadPixel(kSize / 2, kSize / 2), c.drawn);
        EXPECT_EQ(ReadPixel(3, kSize - 3), c.drawn);  // the unit square covers the whole target
    }
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The pass's only variant for the renderer does not compile, found at its first draw. The second draw used to
// read program slots the first choice never set, and the shader was never queued, so it stayed supported.
TEST_P(ShaderGLESTest, AProgramThatFailsToCompileAtItsFirstDrawDrawsAsTheErrorShader)
{
    s_ErrorID = MakeShader(ReadBuiltin("Internal-ErrorShader.shader"))->GetInstanceID();
    DefaultResourceRegistry::Instance().RegisterBuiltinResources(
        [](const std::string&, SInt64 local) { return local == 17 ? s_ErrorID : SInt32(0); });
    Shader* error = GetErrorShader();
    ASSERT_NE(error, nullptr);

    // The first subprogram is for another renderer: the one this renderer takes is compiled when first drawn.
    Shader* shader = MakeShader(R"(Shader "Broken/Compile" { SubShader { Pass { Cull Off
    Program "vp" {
        SubProgram { "!!GLSL for another renderer" }
        SubProgram "gles " { Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = ; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }
#endif
" }
        SubProgram "gles " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = ; }
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }
#endif
" }
    } } } Fallback Off })");
    ASSERT_TRUE(shader->IsSupported()) << TessaryTest::Console();

    TessaryTest::Console().clear();
    const float black[4] = {0, 0, 0, 1};
    const Pixel magenta = {255, 0, 255, 255};
    ExpectGLErrors compileError(1);  // compiled once, at the first draw
    for (int draw = 0; draw < 2; ++draw) {
        SCOPED_TRACE(draw);
        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        DrawFirstPass(*shader);
        EXPECT_EQ(ReadPixel(kSize / 2, kSize / 2), magenta);
    }
    const std::string failure = "Creation of internal variant of shader 'Broken/Compile' failed";
    EXPECT_EQ(Occurrences(TessaryTest::Console(), failure), 1u) << TessaryTest::Console();
    EXPECT_TRUE(shader->IsSupported());  // settled between frames, not while drawing

    ProcessPendingShaderChecks();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetParsedForm(), error->GetParsedForm());
    Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
    DrawFirstPass(*shader);
    EXPECT_EQ(ReadPixel(kSize / 2, kSize / 2), magenta);
    EXPECT_EQ(Occurrences(TessaryTest::Console(), failure), 1u);
}

// The scene tests' shared lit shader: every variant of each path's passes (the forward base and additive passes
// with their vertex lights, light types and shadow receivers, the vertex-lit pass, the pre-pass base and final
// passes, the shadow caster pass for depth and cube maps, the realtime GI's meta pass, the deferred G-buffer
// pass, with the fog modes and the HDR keyword where they have them) compiles and links on this renderer.
TEST_P(ShaderGLESTest, TheSceneTestsLitShaderCompilesEveryVariant)
{
    std::ifstream in(std::string(VEXIL_SCENE_SHADERS_DIR) + "/Lit.shader", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Shader* shader = MakeShader(text.str());
    ASSERT_TRUE(shader->IsSupported()) << TessaryTest::Console();
    Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
    using Keywords = std::vector<const char*>;
    const std::vector<const char*> fogs = {nullptr, "FOG_LINEAR", "FOG_EXP", "FOG_EXP2"}, noFog = {nullptr};
    // A receiver's shadows: a depth map, compared by the sampler or not, soft on OpenGL ES 3 alone; a directional
    // light's screen-space map; a point light's cube.
    const bool soft = GetParam() == 3;
    const auto shadows = [&](const char* light) {
        std::vector<Keywords> out = {{}};
        if (std::strcmp(light, "POINT") == 0) {
            out.push_back({"SHADOWS_CUBE"});
            if (soft)
                out.push_back({"SHADOWS_CUBE", "SHADOWS_SOFT"});
            return out;
        }
        for (const Keywords& depth : {Keywords{"SHADOWS_DEPTH"}, Keywords{"SHADOWS_DEPTH", "SHADOWS_NATIVE"}}) {
            out.push_back(depth);
            if (soft) {
                out.push_back(depth);
                out.back().push_back("SHADOWS_SOFT");
            }
        }
        if (std::strcmp(light, "DIRECTIONAL") == 0)
            out.push_back({"SHADOWS_SCREEN"});
        return out;
    };
    const auto with = [&](const std::vector<Keywords>& firsts, const char* const* lights, size_t lightCount) {
        std::vector<Keywords> out;
        for (size_t i = 0; i < lightCount; ++i)
            for (const Keywords& shadow : shadows(lights[i] != nullptr ? lights[i] : "DIRECTIONAL"))
                for (const Keywords& first : firsts) {
                    out.push_back(first);
                    if (lights[i] != nullptr && first.empty())
                        out.back().push_back(lights[i]);
                    out.back().insert(out.back().end(), shadow.begin(), shadow.end());
                }
        return out;
    };
    const char* const baseLight[] = {nullptr};
    const char* const addLights[] = {"POINT", "SPOT", "DIRECTIONAL"};
    const std::vector<Keywords> base = with({{}, {"VERTEXLIGHT_ON"}}, baseLight, 1);
    const std::vector<Keywords> add = with({{}}, addLights, 3);
    const struct {
        int pass;
        const char* lightMode;
        std::vector<Keywords> kinds;
        const std::vector<const char*>& fogs;
    } passes[] = {{0, "FORWARDBASE", base, fogs},
                  {1, "FORWARDADD", add, fogs},
                  {2, "VERTEX", {{}}, fogs},
                  {3, "PREPASSBASE", {{}}, noFog},
                  {4, "PREPASSFINAL", {{}, {"VEXIL_HDR_ON"}}, fogs},
                  {5, "SHADOWCASTER", {{"SHADOWS_DEPTH"}, {"SHADOWS_CUBE"}}, noFog},
                  {6, "META", {{}}, noFog},
                  {7, "DEFERRED", {{}, {"VEXIL_HDR_ON"}}, noFog}};
    // A device without the deferred path (OpenGL ES 2: one render target) drops the deferred pass, the last.
    const Tessary::SubShader& sub = *shader->GetParsedForm()->subShaders[size_t(shader->ChosenSubShaderIndex())];
    const size_t passCount = GetGraphicsCaps().renderPath3Usable ? std::size(passes) : std::size(passes) - 1;
    EXPECT_EQ(GetParam() == 3, GetGraphicsCaps().renderPath3Usable);
    ASSERT_EQ(sub.passes.size(), passCount);
    TessaryTest::Console().clear();
    int drawn = 0;
    for (const auto& pass : passes) {
        if (size_t(pass.pass) >= passCount)
            continue;
        EXPECT_STREQ(Tessary::LightModeName(sub.passes[size_t(pass.pass)]->lightMode), pass.lightMode);
        for (const Keywords& kind : pass.kinds) {
            // The receivers' code stands apart from the fog's: a shadowed variant is drawn without fog alone.
            const bool shadowed = std::any_of(kind.begin(), kind.end(), [](const char* keyword) {
                return std::strncmp(keyword, "SHADOWS_", 8) == 0;
            });
            for (const char* fog : pass.fogs) {
                if (shadowed && fog != nullptr)
                    continue;
                std::string trace = pass.lightMode;
                Keywords wanted = kind;
                if (fog != nullptr)
                    wanted.push_back(fog);
                global.globalKeywords[0] = global.globalKeywords[1] = 0;
                for (const char* keyword : wanted) {
                    trace += std::string(" ") + keyword;
                    const int index = GetOrCreateShaderKeyword(keyword);
                    global.globalKeywords[index >> 6] |= uint64_t(1) << (index & 63);
                }
                SCOPED_TRACE(trace);
                LoadUnitOrthoProjection(0, Device(), -1.0f, 100.0f);
                Tessary::ParsedShader& parsed = *shader->GetParsedForm();
                const int32_t key = parsed.ComputeStateKey(&m_Sheet, &global);
                parsed.UpdatePassStates(key, &m_Sheet, &global);
                const ShaderChannelAssignment* channels =
                    shader->ApplyPass(shader->ChosenSubShaderIndex(), pass.pass, key, &m_Sheet, &global);
                ASSERT_NE(channels, nullptr);
                const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
                DrawTestQuad(*channels, corners);
                ++drawn;
            }
        }
    }
    global.globalKeywords[0] = global.globalKeywords[1] = 0;
    // The forward passes' variants: the base pass's shadows as a directional light's (6 on OpenGL ES 3, 4 on 2),
    // the additive pass's point (3 or 2), spot (5 or 3) and directional (6 or 4), the shadowed ones without fog.
    const int baseVariants = 2 * (4 + (soft ? 5 : 3)), addVariants = 3 * 4 + (soft ? 2 + 4 + 5 : 1 + 2 + 3);
    EXPECT_EQ(drawn, baseVariants + addVariants + 4 + 1 + 8 + 2 + 1 + (passCount == std::size(passes) ? 2 : 0));
    EXPECT_EQ(Occurrences(TessaryTest::Console(), "failed"), 0u) << TessaryTest::Console();
    ProcessPendingShaderChecks();
    EXPECT_TRUE(shader->IsSupported());
}

INSTANTIATE_TEST_SUITE_P(Renderers, ShaderGLESTest, ::testing::Values(2, 3));

}  // namespace

}  // namespace ShaderGLESTestsFile
