// The terrain's built-in shaders on the OpenGL ES devices: the first splat pass, the add pass and the base-map
// shader of each built-in material type (legacy diffuse, standard, legacy specular) have every render path's
// passes, compile, link and draw on both renderers, and carry the tag and dependencies the splat materials read.
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowMaps.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsGLESTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/SubShader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadTerrainShader(const char* file)
{
    std::ifstream in(std::string(VEXIL_BUILTIN_DATA_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TerrainShadersGLESTest : public ShaderAssetsTest::GLESTest {};

TEST_P(TerrainShadersGLESTest, TheSplatAndBaseMapShadersCompileAndDraw)
{
    const struct {
        const char* file;
        const char* name;
        const char* splatCount;  // null: no tag
        const char* addPass;
        const char* baseMap;
    } kShaders[] = {
        {"TerrainSplatmap-Diffuse.shader", "Nature/Terrain/Diffuse", "4",
         "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-Base"},
        {"TerrainSplatmap-Diffuse-AddPass.shader", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", "4", nullptr,
         nullptr},
        {"TerrainSplatmap-Diffuse-Base.shader", "Hidden/TerrainEngine/Splatmap/Diffuse-Base", nullptr, nullptr,
         nullptr},
        {"TerrainSplatmap-Standard.shader", "Nature/Terrain/Standard", "4",
         "Hidden/TerrainEngine/Splatmap/Standard-AddPass", "Hidden/TerrainEngine/Splatmap/Standard-Base"},
        {"TerrainSplatmap-Standard-AddPass.shader", "Hidden/TerrainEngine/Splatmap/Standard-AddPass", "4", nullptr,
         nullptr},
        {"TerrainSplatmap-Standard-Base.shader", "Hidden/TerrainEngine/Splatmap/Standard-Base", nullptr, nullptr,
         nullptr},
        {"TerrainSplatmap-Specular.shader", "Nature/Terrain/Specular", "4",
         "Hidden/TerrainEngine/Splatmap/Specular-AddPass", "Hidden/TerrainEngine/Splatmap/Specular-Base"},
        {"TerrainSplatmap-Specular-AddPass.shader", "Hidden/TerrainEngine/Splatmap/Specular-AddPass", "4", nullptr,
         nullptr},
        {"TerrainSplatmap-Specular-Base.shader", "Hidden/TerrainEngine/Splatmap/Specular-Base", nullptr, nullptr,
         nullptr},
    };
    for (const auto& c : kShaders) {
        SCOPED_TRACE(c.file);
        TessaryTest::Console().clear();
        Shader* shader = MakeShader(ReadTerrainShader(c.file));
        ASSERT_TRUE(shader->IsSupported()) << TessaryTest::Console();
        EXPECT_EQ(shader->GetDeclaredName(), c.name);
        Tessary::ParsedShader& parsed = *shader->GetParsedForm();
        const int32_t tag = parsed.GetTag(Tessary::ShaderTagToID("SplatCount"), false);
        EXPECT_STREQ(tag >= 0 ? Tessary::ShaderTagIDToName(tag) : nullptr, c.splatCount);
        const char* addPass = parsed.FindDependency("AddPassShader");
        const char* baseMap = parsed.FindDependency("BaseMapShader");
        EXPECT_STREQ(addPass, c.addPass);
        EXPECT_STREQ(baseMap, c.baseMap);

        Tessary::PropertySheet* sheet = shader->CreatePropertySheet();
        ASSERT_NE(sheet, nullptr);
        LoadUnitOrthoProjection(0, Device(), -1.0f, 100.0f);
        const int32_t key = parsed.ComputeStateKey(sheet, Tessary::GetGlobalProperties());
        parsed.UpdatePassStates(key, sheet, Tessary::GetGlobalProperties());
        const ShaderChannelAssignment* channels =
            shader->ApplyPass(shader->ChosenSubShaderIndex(), 0, key, sheet, Tessary::GetGlobalProperties());
        ASSERT_NE(channels, nullptr);
        const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        DrawTestQuad(*channels, corners);
        // Every path's passes, in the order the render loops and the devices rely on: a further splat pass is
        // blended onto the first and leaves the depth, the normals, the caster and the G-buffer to it; the
        // base-map shaders also draw the terrain for realtime GI ("Meta", before the deferred pass, which a device
        // without that path, OpenGL ES 2, drops as the last one).
        const bool baseMapShader = std::string(c.name).ends_with("-Base");
        const bool furtherPass = std::string(c.name).ends_with("-AddPass");
        std::vector<int32_t> expected = {Tessary::kLightModeForwardBase, Tessary::kLightModeForwardAdd,
                                         Tessary::kLightModeVertex};
        if (furtherPass) {
            expected.push_back(Tessary::kLightModePrePassFinal);
        } else {
            expected.insert(expected.end(), {Tessary::kLightModePrePassBase, Tessary::kLightModePrePassFinal,
                                             Tessary::kLightModeShadowCaster});
            if (baseMapShader)
                expected.push_back(Tessary::kLightModeMeta);
            if (GetParam() == 3)  // OpenGL ES 2 has no deferred path
                expected.push_back(Tessary::kLightModeDeferred);
        }
        const Tessary::SubShader& subShader = *parsed.subShaders[size_t(shader->ChosenSubShaderIndex())];
        std::vector<int32_t> modes;
        for (const Tessary::Pass* pass : subShader.passes)
            modes.push_back(pass->lightMode);
        EXPECT_EQ(modes, expected);
        // Each pass's plain variant compiles and draws (the keyword variants share its body).
        for (int32_t pass = 1; pass < int32_t(subShader.passes.size()); ++pass) {
            SCOPED_TRACE(pass);
            const ShaderChannelAssignment* passChannels =
                shader->ApplyPass(shader->ChosenSubShaderIndex(), pass, key, sheet, Tessary::GetGlobalProperties());
            ASSERT_NE(passChannels, nullptr);
            DrawTestQuad(*passChannels, corners);
        }
        sheet->Release(kMemShader);
        EXPECT_EQ(TessaryTest::Console().find("failed"), std::string::npos) << TessaryTest::Console();
        ProcessPendingShaderChecks();
        EXPECT_TRUE(shader->IsSupported());
    }
}

// Every variant of every pass (each light type and cookie, shadow receiver, fog mode, vertex lights and HDR the
// passes carry) compiles and links: the surfaces' code joins the lit bodies differently per pass and variant, and
// a variant that fails only shows where its light, shadow and fog meet.
TEST_P(TerrainShadersGLESTest, EveryVariantOfEveryPassCompiles)
{
    for (const char* file : {"TerrainSplatmap-Diffuse.shader", "TerrainSplatmap-Diffuse-AddPass.shader",
                             "TerrainSplatmap-Diffuse-Base.shader", "TerrainSplatmap-Standard.shader",
                             "TerrainSplatmap-Standard-AddPass.shader", "TerrainSplatmap-Standard-Base.shader",
                             "TerrainSplatmap-Specular.shader", "TerrainSplatmap-Specular-AddPass.shader",
                             "TerrainSplatmap-Specular-Base.shader"}) {
        SCOPED_TRACE(file);
        TessaryTest::Console().clear();
        Shader* shader = MakeShader(ReadTerrainShader(file));
        ASSERT_TRUE(shader->IsSupported()) << TessaryTest::Console();
        const Tessary::SubShader& subShader =
            *shader->GetParsedForm()->subShaders[size_t(shader->ChosenSubShaderIndex())];
        for (size_t p = 0; p < subShader.passes.size(); ++p) {
            SCOPED_TRACE(p);
            Tessary::Program* program = subShader.passes[p]->state.programs[kShaderVertex];
            ASSERT_NE(program, nullptr);
            ASSERT_GT(program->VariantCount(), 0u);
            for (size_t v = 0; v < program->VariantCount(); ++v) {
                program->Variant(v)->EnsureGpuProgram();
                ASSERT_NE(program->Variant(v)->GetGpuProgram(), nullptr) << TessaryTest::Console();
                EXPECT_TRUE(program->Variant(v)->GetGpuProgram()->IsSupported()) << v << TessaryTest::Console();
            }
        }
        // A program that does not compile is settled as such by the checks, and names itself on the console.
        ProcessPendingShaderChecks();
        EXPECT_TRUE(shader->IsSupported());
        EXPECT_EQ(TessaryTest::Console().find("failed"), std::string::npos) << TessaryTest::Console();
    }
}

// The trees', tree billboards' and grass's shaders: every pass, in each path's order, and for every set of keywords
// the renderer asks of a pass (each light type and cookie, shadowed as SetShadowKeywords marks it or not, each fog
// mode), the variant chosen is that set's own, neither missing a keyword the lit passes declare for it nor holding
// one it was not asked, and it compiles and links: a set that fell back to another variant would draw a light
// unshadowed, unfogged or as another type.
TEST_P(TerrainShadersGLESTest, EachVariantTheRendererAsksOfTheTreeAndGrassShadersIsItsOwnAndCompiles)
{
    const bool es3 = GetParam() == 3;
    const char* const kFogs[] = {nullptr, "FOG_LINEAR", "FOG_EXP", "FOG_EXP2"};
    // The keywords a chosen variant must keep of the set asked: the lights', the shadows' and the fog's the lit
    // passes declare. "SHADOWS_NATIVE" and "SHADOWS_SOFT" beside a screen-space map (the map is collected soft or
    // hard before the pass reads it) and "SHADOWS_SOFT" on OpenGL ES 2 (drawn hard there) are asked for but have
    // no variants of their own.
    auto kept = [&](ShaderKeywordSet asked) {
        for (const char* ignored : {"SHADOWS_OFF", "SHADOWS_SPLIT_SPHERES", "SHADOWS_SINGLE_CASCADE"})
            asked.Disable(GetOrCreateShaderKeyword(ignored));
        if (asked.IsEnabled(kShadowKeywordScreen)) {
            asked.Disable(kShadowKeywordNative);
            asked.Disable(kShadowKeywordSoft);
        }
        if (!es3)
            asked.Disable(kShadowKeywordSoft);
        return asked;
    };
    auto names = [](const ShaderKeywordSet& set) {
        std::string text;
        ShaderKeywordSetToString(set, text);
        return text;
    };
    auto with = [](ShaderKeywordSet set, const char* keyword) {
        if (keyword != nullptr)
            set.Enable(GetOrCreateShaderKeyword(keyword));
        return set;
    };
    // A light's sets: unshadowed, and for each shadow type (and for a directional light each map) shadowed.
    auto lightSets = [&](const char* lightKeyword, int32_t lightType) {
        std::vector<ShaderKeywordSet> sets;
        ShaderKeywordSet none;
        SetNoShadowKeywords(none);
        sets.push_back(with(none, lightKeyword));
        for (int32_t shadowType : {1, 2}) {
            for (bool screen : {false, true}) {
                if (screen && lightType != kLightTypeDirectional)
                    continue;
                ShaderKeywordSet shadowed = with(ShaderKeywordSet(), lightKeyword);
                SetShadowKeywords(shadowed, lightType, shadowType, screen, true);
                sets.push_back(shadowed);
            }
        }
        return sets;
    };
    std::vector<std::vector<ShaderKeywordSet>> asked(Tessary::kLightModeCount);
    for (const ShaderKeywordSet& shadow : lightSets(nullptr, kLightTypeDirectional))
        for (const char* vertexLights : {static_cast<const char*>(nullptr), "VERTEXLIGHT_ON"})
            for (const char* fog : kFogs)
                asked[Tessary::kLightModeForwardBase].push_back(with(with(shadow, vertexLights), fog));
    const struct {
        const char* keyword;
        int32_t type;
    } kLights[] = {{"POINT", kLightTypePoint},
                   {"SPOT", kLightTypeSpot},
                   {"DIRECTIONAL", kLightTypeDirectional},
                   {"POINT_COOKIE", kLightTypePoint},
                   {"DIRECTIONAL_COOKIE", kLightTypeDirectional}};
    for (const auto& light : kLights)
        for (const ShaderKeywordSet& set : lightSets(light.keyword, light.type))
            for (const char* fog : kFogs)
                asked[Tessary::kLightModeForwardAdd].push_back(with(set, fog));
    for (const char* fog : kFogs) {
        asked[Tessary::kLightModeVertex].push_back(with(ShaderKeywordSet(), fog));
        for (const char* hdr : {static_cast<const char*>(nullptr), "VEXIL_HDR_ON"})
            asked[Tessary::kLightModePrePassFinal].push_back(with(with(ShaderKeywordSet(), hdr), fog));
    }
    asked[Tessary::kLightModePrePassBase].push_back(ShaderKeywordSet());
    for (const char* hdr : {static_cast<const char*>(nullptr), "VEXIL_HDR_ON"})
        asked[Tessary::kLightModeDeferred].push_back(with(ShaderKeywordSet(), hdr));
    for (const char* caster : {"SHADOWS_DEPTH", "SHADOWS_CUBE"})
        asked[Tessary::kLightModeShadowCaster].push_back(with(ShaderKeywordSet(), caster));

    for (const char* file : {"Nature-TreeSoftOcclusion.shader", "TerrainEngine-BillboardTree.shader",
                             "TerrainEngine-Details-Vertexlit.shader", "TerrainEngine-Details-WavingDoublePass.shader",
                             "TerrainEngine-Details-BillboardWavingDoublePass.shader"}) {
        SCOPED_TRACE(file);
        TessaryTest::Console().clear();
        Shader* shader = MakeShader(ReadTerrainShader(file));
        ASSERT_TRUE(shader->IsSupported()) << TessaryTest::Console();
        const Tessary::SubShader& subShader =
            *shader->GetParsedForm()->subShaders[size_t(shader->ChosenSubShaderIndex())];
        std::vector<int32_t> modes;
        for (const Tessary::Pass* pass : subShader.passes)
            modes.push_back(pass->lightMode);
        std::vector<int32_t> expected = {Tessary::kLightModeForwardBase,  Tessary::kLightModeForwardAdd,
                                         Tessary::kLightModeVertex,       Tessary::kLightModePrePassBase,
                                         Tessary::kLightModePrePassFinal, Tessary::kLightModeShadowCaster};
        if (es3)  // OpenGL ES 2 has no deferred path
            expected.push_back(Tessary::kLightModeDeferred);
        ASSERT_EQ(modes, expected);
        for (const Tessary::Pass* pass : subShader.passes) {
            SCOPED_TRACE(pass->lightMode);
            Tessary::Program* program = pass->state.programs[kShaderVertex];
            ASSERT_NE(program, nullptr);
            for (const ShaderKeywordSet& set : asked[size_t(pass->lightMode)]) {
                SCOPED_TRACE(names(set));
                Tessary::SubProgram* variant = program->FindBestVariant(set);
                ASSERT_NE(variant, nullptr);
                EXPECT_EQ(names(variant->GetKeywords()), names(kept(set)));
                variant->EnsureGpuProgram();
                ASSERT_NE(variant->GetGpuProgram(), nullptr) << TessaryTest::Console();
                EXPECT_TRUE(variant->GetGpuProgram()->IsSupported()) << TessaryTest::Console();
            }
        }
        ProcessPendingShaderChecks();
        EXPECT_TRUE(shader->IsSupported());
        EXPECT_EQ(TessaryTest::Console().find("failed"), std::string::npos) << TessaryTest::Console();
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, TerrainShadersGLESTest, ::testing::Values(2, 3));

}  // namespace
