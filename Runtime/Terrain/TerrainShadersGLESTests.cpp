// The terrain's built-in shaders on the OpenGL ES devices: the first splat pass, the add pass and the base-map
// shader of each built-in material type (legacy diffuse, standard, legacy specular) compile, link and draw on both
// renderers, and carry the tag and dependencies the splat materials read.
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsGLESTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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
        // The base-map shaders also draw the terrain for realtime GI: their last pass is "Meta".
        const Tessary::SubShader& subShader = *parsed.subShaders[size_t(shader->ChosenSubShaderIndex())];
        const bool baseMapShader = std::string(c.name).ends_with("-Base");
        ASSERT_EQ(subShader.passes.size(), baseMapShader ? 2u : 1u);
        if (baseMapShader) {
            EXPECT_EQ(subShader.passes[1]->lightMode, Tessary::kLightModeMeta);
            const ShaderChannelAssignment* metaChannels =
                shader->ApplyPass(shader->ChosenSubShaderIndex(), 1, key, sheet, Tessary::GetGlobalProperties());
            ASSERT_NE(metaChannels, nullptr);
            DrawTestQuad(*metaChannels, corners);
        }
        sheet->Release(kMemShader);
        EXPECT_EQ(TessaryTest::Console().find("failed"), std::string::npos) << TessaryTest::Console();
        ProcessPendingShaderChecks();
        EXPECT_TRUE(shader->IsSupported());
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, TerrainShadersGLESTest, ::testing::Values(2, 3));

}  // namespace
