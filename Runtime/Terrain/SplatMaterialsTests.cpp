// The splat materials and the generated base maps: the pass materials of an asset's texture layers (their
// textures, tiling, render queues, keyword), a shader that is not a four-splat shader, the base map and the
// specular/metallic map as textures (sizes, contents, regeneration for another colour space).
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TestSupport/TerrainDataFixture.h"
#include "Runtime/Terrain/TestSupport/TerrainTestModule.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

int s_SplatTestColorSpace = kGammaColorSpace;
int SplatTestColorSpace() { return s_SplatTestColorSpace; }

FastPropertyName SplatName(const std::string& name) { return FastPropertyName::FromString(name.c_str()); }

// The shader language's rig (programs of the OpenGL ES sources compile on its recording device), the asset, the
// textures and the shader assets up, and a script mapper listing the built-in terrain shaders.
class SplatMaterialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Rig.emplace();
        m_Engine.Start(
            {Module::Objects, Module::ShaderAssets, Module::Textures, Module::TextureObjects, Module::Terrain});
        if (HasFatalFailure())
            return;
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectFromClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
        s_SplatTestColorSpace = kGammaColorSpace;
        SetActiveColorSpaceHook(&SplatTestColorSpace);
        for (const char* type : {"Diffuse", "Standard", "Specular"}) {
            for (const char* suffix : {"", "-AddPass", "-Base"}) {
                const std::string file = std::string("TerrainSplatmap-") + type + suffix + ".shader";
                std::ifstream in(std::string(VEXIL_BUILTIN_DATA_DIR) + "/" + file, std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                ASSERT_TRUE(MakeShader(text.str())->IsSupported()) << file;
            }
        }
    }
    void TearDown() override
    {
        m_Materials.clear();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = PPtr<Object>::FromInstanceID(*it))
                DestroyObjectImmediate(object);
        SetActiveColorSpaceHook(nullptr);
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
        DeleteObject(m_Mapper);
        m_Engine.Stop();
        m_Rig.reset();
    }
    // A shader of that source, parsed and listed under its declared name.
    Shader* MakeShader(const std::string& source)
    {
        Shader* shader = static_cast<Shader*>(
            CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
        m_Objects.push_back(shader->GetInstanceID());
        shader->SetScriptAndParse(source);
        m_Mapper->AddShader(shader, shader->GetDeclaredName());
        return shader;
    }
    Texture2D* MakeTexture(ColorRGBA32 colour, int side = 4, TextureFormat format = kTexFormatRGB24)
    {
        Texture2D* texture = CreateTexture2DFromCode(kInstantiateAwakeFromLoad, kMemTexture);
        texture->InitTexture(side, side, format, Texture2D::kMipmapFlag);
        std::vector<ColorRGBAf> pixels(size_t(side) * size_t(side), ColorRGBAf(colour.r / 255.0f, colour.g / 255.0f,
                                                                               colour.b / 255.0f, colour.a / 255.0f));
        texture->SetPixels(0, 0, side, side, int32_t(pixels.size()), pixels.data());
        texture->Apply(true, false);
        m_Objects.push_back(texture->GetInstanceID());
        return texture;
    }
    // An asset of the fixture's shape whose layers and blend maps are real textures: splat s flat colour
    // colours[s], alpha map i a flat weight per channel.
    Vexil::TerrainData& MakeData(int splats, const std::vector<ColorRGBA32>& alphaWeights,
                                 const std::vector<ColorRGBA32>& colours = {})
    {
        auto* data = ObjectTest::MakeObject<Vexil::TerrainData>();
        m_Objects.push_back(data->GetInstanceID());
        data->Reset();
        TerrainTest::TerrainDataShape shape;
        shape.levels = 1;
        shape.scale = Vector3f(2, 10, 2);
        shape.splats = splats;
        shape.alphaMaps = int(alphaWeights.size());
        TerrainTest::FillTerrainData(*data, shape);
        Vexil::SplatDatabase& database = data->GetSplatDatabase();
        for (int s = 0; s < splats; ++s) {
            const ColorRGBA32 colour = size_t(s) < colours.size() ? colours[size_t(s)] : ColorRGBA32(40 * s, 0, 0, 255);
            database.m_Splats[size_t(s)].texture = MakeTexture(colour);
            database.m_Splats[size_t(s)].normalMap = PPtr<Texture2D>();
        }
        for (size_t i = 0; i < alphaWeights.size(); ++i)
            database.m_AlphaTextures[i] = MakeTexture(alphaWeights[i], database.m_AlphamapResolution, kTexFormatARGB32);
        database.m_MaterialRequiresSmoothness = false;
        database.m_MaterialRequiresMetallic = false;
        return *data;
    }
    Vexil::SplatMaterials& MakeMaterials(Vexil::TerrainData& data, Vexil::Material* materialTemplate = nullptr,
                                         int type = 1)
    {
        m_Materials.push_back(std::make_unique<Vexil::SplatMaterials>(
            &data, materialTemplate, Vexil::GetSplatShaderNames(type), ColorRGBA32(127, 127, 127, 255), 0.078125f));
        return *m_Materials.back();
    }
    static std::vector<ColorRGBA32> Pixels(Texture2D& texture)
    {
        std::vector<ColorRGBA32> pixels(size_t(texture.GetDataWidth()) * size_t(texture.GetDataHeight()));
        EXPECT_TRUE(texture.GetPixels32(0, pixels.data(), int32_t(pixels.size())));
        return pixels;
    }

    struct Rig : TessaryTest::Test {
        void TestBody() override {}
    };
    std::optional<Rig> m_Rig;
    EngineTestScope m_Engine;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<SInt32> m_Objects;
    std::vector<std::unique_ptr<Vexil::SplatMaterials>> m_Materials;
};

// Six layers over two blend maps: two passes of four splats, the second with two empty slots and drawn after
// the first; each splat's tiling over the terrain; no normal map leaves the normal-map keyword off, one turns it
// on for its pass alone.
TEST_F(SplatMaterialsTest, SixSplatsOverTwoAlphaMapsGiveTwoPassMaterialsInOrder)
{
    Vexil::TerrainData& data = MakeData(6, {ColorRGBA32(255, 0, 0, 0), ColorRGBA32(0, 0, 0, 0)});
    Vexil::SplatDatabase& splats = data.GetSplatDatabase();
    splats.m_Splats[1].normalMap = MakeTexture(ColorRGBA32(128, 128, 255, 255));
    Vexil::SplatMaterials& materials = MakeMaterials(data);
    ASSERT_NE(materials.GetFirstPassShader(), nullptr);
    EXPECT_EQ(materials.GetFirstPassShader()->GetDeclaredName(), "Nature/Terrain/Diffuse");
    EXPECT_EQ(materials.GetAddPassShader()->GetDeclaredName(), "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass");
    EXPECT_EQ(materials.GetBaseMapShader()->GetDeclaredName(), "Hidden/TerrainEngine/Splatmap/Diffuse-Base");
    Vexil::Material* passes[Vexil::SplatMaterials::kMaxPasses] = {};
    ASSERT_EQ(materials.GetPassMaterials(passes), 2);
    EXPECT_EQ(passes[1]->GetRenderQueue(), passes[0]->GetRenderQueue() + 1);
    const Vector3f size = data.GetHeightmap().GetSize();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Vexil::Material& material = *passes[pass];
        EXPECT_EQ(material.GetTexture(SplatName("_Control")), splats.GetAlphaTexture(pass));
        for (int j = 0; j < 4; ++j) {
            const size_t s = size_t(pass * 4 + j);
            const FastPropertyName name = SplatName("_Splat" + std::to_string(j));
            if (s >= splats.m_Splats.size()) {
                EXPECT_EQ(material.GetTexture(name), nullptr) << j;
                continue;
            }
            const SplatPrototype& splat = splats.m_Splats[s];
            EXPECT_EQ(material.GetTexture(name), static_cast<Texture2D*>(splat.texture)) << j;
            const Vector2f scale(size.x / splat.tileSize.x, size.z / splat.tileSize.y);
            EXPECT_FLOAT_EQ(material.GetTextureScale(name).x, scale.x);
            EXPECT_FLOAT_EQ(material.GetTextureScale(name).y, scale.y);
            EXPECT_FLOAT_EQ(material.GetTextureOffset(name).x, scale.x * splat.tileOffset.x / size.x);
            EXPECT_FLOAT_EQ(material.GetTextureOffset(name).y, scale.y * splat.tileOffset.y / size.z);
        }
    }
    const auto keywords = [](Vexil::Material& material) {
        const std::vector<std::string> names = material.GetKeywordNames();
        return std::find(names.begin(), names.end(), "_TERRAIN_NORMAL_MAP") != names.end();
    };
    EXPECT_TRUE(keywords(*passes[0]));
    EXPECT_FALSE(keywords(*passes[1]));
    // The base-map material shows the base map.
    ASSERT_NE(materials.GetBaseMapMaterial(), nullptr);
    EXPECT_EQ(materials.GetBaseMapMaterial()->GetTexture(SplatName("_MainTex")), splats.GetBaseMap());
    // Fewer blend maps drop the passes beyond them.
    splats.m_AlphaTextures.pop_back();
    materials.Refresh();
    EXPECT_EQ(materials.GetPassMaterials(passes), 1);
}

// A custom template whose shader does not say it splats four textures: its passes get the base map alone.
// Each built-in material type finds its three shaders (the first pass's dependencies name the other two); a
// custom type without a template takes the legacy diffuse ones, and a template on the standard shader brings the
// standard add pass and base map. The standard passes take each splat's metallic value and smoothness and ask the
// base maps for both; the legacy specular ones take the terrain's specular colour and shininess.
TEST_F(SplatMaterialsTest, EachMaterialTypeFindsItsShadersAndFeedsTheirProperties)
{
    const struct {
        int type;
        const char* kind;  // the shaders' middle name
        bool templated;    // a template on the first pass's shader
        bool standard;
    } kCases[] = {
        {0, "Standard", false, true}, {1, "Diffuse", false, false}, {2, "Specular", false, false},
        {3, "Diffuse", false, false}, {3, "Standard", true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.kind);
        const std::string kind = c.kind;
        Vexil::Material* materialTemplate = nullptr;
        if (c.templated) {
            materialTemplate =
                Vexil::Material::CreateWithShader(m_Mapper->ShaderByName(("Nature/Terrain/" + kind).c_str()), 0);
            m_Objects.push_back(materialTemplate->GetInstanceID());
        }
        Vexil::TerrainData& data = MakeData(2, {ColorRGBA32(255, 0, 0, 0)});
        Vexil::SplatDatabase& splats = data.GetSplatDatabase();
        splats.m_Splats[0].specularMetallic = Vector4f(0.1f, 0.2f, 0.3f, 0.6f);
        splats.m_Splats[0].smoothness = 0.25f;
        splats.m_Splats[1].texture = MakeTexture(ColorRGBA32(10, 20, 30, 128), 4, kTexFormatRGBA32);
        splats.m_Splats[1].smoothness = 0.75f;
        Vexil::SplatMaterials& materials = MakeMaterials(data, materialTemplate, c.type);
        ASSERT_NE(materials.GetFirstPassShader(), nullptr);
        EXPECT_EQ(materials.GetFirstPassShader()->GetDeclaredName(), "Nature/Terrain/" + kind);
        EXPECT_EQ(materials.GetAddPassShader()->GetDeclaredName(),
                  "Hidden/TerrainEngine/Splatmap/" + kind + "-AddPass");
        EXPECT_EQ(materials.GetBaseMapShader()->GetDeclaredName(), "Hidden/TerrainEngine/Splatmap/" + kind + "-Base");
        Vexil::Material* passes[Vexil::SplatMaterials::kMaxPasses] = {};
        ASSERT_EQ(materials.GetPassMaterials(passes), 1);
        Vexil::Material* baseMap = materials.GetBaseMapMaterial();
        ASSERT_NE(baseMap, nullptr);
        EXPECT_EQ(baseMap->GetTexture(SplatName("_MainTex")), splats.GetBaseMap());
        EXPECT_EQ(splats.m_MaterialRequiresMetallic, c.standard);
        EXPECT_EQ(splats.m_MaterialRequiresSmoothness, c.standard);
        if (c.standard) {
            EXPECT_FLOAT_EQ(passes[0]->GetFloat(SplatName("_Metallic0")), 0.6f);
            EXPECT_FLOAT_EQ(passes[0]->GetFloat(SplatName("_Smoothness0")), 0.25f);
            // A splat texture with alpha holds its smoothness there.
            EXPECT_FLOAT_EQ(passes[0]->GetFloat(SplatName("_Smoothness1")), 1.0f);
            EXPECT_FLOAT_EQ(passes[0]->GetFloat(SplatName("_Metallic2")), 0.0f);
            EXPECT_EQ(baseMap->GetTexture(SplatName("_MetallicTex")), splats.GetSpecularMetallicBaseMap());
        }
        if (c.type == 2) {
            for (Vexil::Material* material : {passes[0], baseMap}) {
                EXPECT_EQ(material->GetColor(SplatName("_SpecColor")),
                          ColorRGBAf(127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1));
                EXPECT_FLOAT_EQ(material->GetFloat(SplatName("_Shininess")), 0.078125f);
            }
        }
    }
}

TEST_F(SplatMaterialsTest, AShaderThatIsNotAFourSplatShaderGetsOnlyTheBaseMap)
{
    for (const char* tag : {"", "Tags { \"SplatCount\" = \"2\" }"}) {
        SCOPED_TRACE(tag);
        Shader* shader = MakeShader(std::string("Shader \"Test/Splat") + (tag[0] != 0 ? "Two" : "None") +
                                    "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _Control (\"C\", 2D) = "
                                    "\"red\" {} _Splat0 (\"S\", 2D) = \"white\" {} } SubShader { " +
                                    tag + " Pass { } } }");
        Vexil::Material* materialTemplate = Vexil::Material::CreateWithShader(shader, 0);
        m_Objects.push_back(materialTemplate->GetInstanceID());
        Vexil::TerrainData& data = MakeData(4, {ColorRGBA32(255, 0, 0, 0)});
        Vexil::SplatMaterials& materials = MakeMaterials(data, materialTemplate, 3);
        Vexil::Material* passes[Vexil::SplatMaterials::kMaxPasses] = {};
        ASSERT_EQ(materials.GetPassMaterials(passes), 1);
        EXPECT_EQ(passes[0]->GetShader(), shader);
        EXPECT_EQ(passes[0]->GetTexture(SplatName("_MainTex")), data.GetSplatDatabase().GetBaseMap());
        EXPECT_EQ(passes[0]->GetTexture(SplatName("_Control")), nullptr);
        EXPECT_EQ(passes[0]->GetTexture(SplatName("_Splat0")), nullptr);
    }
}

// The generated maps: their sizes from the two resolutions; without layers a white base map and a zero
// specular/metallic map; four flat layers with known weights blend to the weighted sum.
TEST_F(SplatMaterialsTest, TheBaseMapsAreTexturesOfTheBlendedLayers)
{
    struct Case {
        int alphaResolution, baseResolution, specularSide;
    };
    for (const Case& c : {Case{512, 512, 128}, Case{64, 512, 64}, Case{64, 128, 32}}) {
        Vexil::TerrainData& data = MakeData(0, {});
        Vexil::SplatDatabase& splats = data.GetSplatDatabase();
        splats.m_AlphamapResolution = c.alphaResolution;
        splats.m_BaseMapResolution = c.baseResolution;
        ASSERT_TRUE(splats.RegenerateBaseMap());
        Texture2D* base = splats.GetBaseMap();
        Texture2D* specular = splats.GetSpecularMetallicBaseMap();
        ASSERT_NE(base, nullptr);
        ASSERT_NE(specular, nullptr);
        EXPECT_EQ(base->GetDataWidth(), c.baseResolution);
        EXPECT_EQ(specular->GetDataWidth(), c.specularSide);
        EXPECT_EQ(specular->GetDataHeight(), c.specularSide);
        EXPECT_GT(base->CountMipmaps(), 1);
        for (const ColorRGBA32& texel : Pixels(*base))
            ASSERT_EQ(texel, ColorRGBA32(255, 255, 255, 255));
        for (const ColorRGBA32& texel : Pixels(*specular))
            ASSERT_EQ(texel, ColorRGBA32(0, 0, 0, 0));
    }
    const std::vector<ColorRGBA32> colours = {ColorRGBA32(200, 0, 0, 255), ColorRGBA32(0, 180, 0, 255),
                                              ColorRGBA32(0, 0, 160, 255), ColorRGBA32(100, 100, 100, 255)};
    const ColorRGBA32 weights(100, 50, 25, 80);
    Vexil::TerrainData& data = MakeData(4, {weights}, colours);
    Vexil::SplatDatabase& splats = data.GetSplatDatabase();
    splats.m_Splats[2].specularMetallic = Vector4f(1, 0.5f, 0, 0.2f);
    TessaryTest::Console().clear();
    ASSERT_TRUE(splats.RegenerateBaseMap());
    EXPECT_EQ(TessaryTest::Console(), "");
    const UInt8 w[4] = {weights.r, weights.g, weights.b, weights.a};
    double expected[3] = {0, 0, 0};
    for (int s = 0; s < 4; ++s) {
        expected[0] += colours[size_t(s)].r * w[s] / 255.0;
        expected[1] += colours[size_t(s)].g * w[s] / 255.0;
        expected[2] += colours[size_t(s)].b * w[s] / 255.0;
    }
    for (const ColorRGBA32& texel : Pixels(*splats.GetBaseMap())) {
        ASSERT_NEAR(texel.r, expected[0], 1.0);
        ASSERT_NEAR(texel.g, expected[1], 1.0);
        ASSERT_NEAR(texel.b, expected[2], 1.0);
    }
    // The specular colours (in bytes, alpha 255) by the same weights.
    double specular[4] = {0, 0, 0, 0};
    for (int s = 0; s < 4; ++s) {
        const Vector4f& value = splats.m_Splats[size_t(s)].specularMetallic;
        const float channels[4] = {value.x, value.y, value.z, 1.0f};
        for (int k = 0; k < 4; ++k)
            specular[k] += std::floor(channels[k] * 255.0f + 0.5f) * w[s] / 255.0;
    }
    for (const ColorRGBA32& texel : Pixels(*splats.GetSpecularMetallicBaseMap())) {
        ASSERT_NEAR(texel.r, specular[0], 1.0);
        ASSERT_NEAR(texel.g, specular[1], 1.0);
        ASSERT_NEAR(texel.b, specular[2], 1.0);
        ASSERT_NEAR(texel.a, std::min(specular[3], 255.0), 1.0);
    }
}

// The base map is built for the active colour space: another one regenerates it at the next request; the first
// request made the blend maps the asset lacked.
TEST_F(SplatMaterialsTest, AColourSpaceChangeRegeneratesTheBaseMapAndMissingAlphaMapsAreMade)
{
    Vexil::TerrainData& data = MakeData(5, {});
    Vexil::SplatDatabase& splats = data.GetSplatDatabase();
    splats.AwakeFromLoad();
    ASSERT_EQ(splats.m_AlphaTextures.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        Texture2D* alpha = splats.GetAlphaTexture(i);
        ASSERT_NE(alpha, nullptr);
        m_Objects.push_back(alpha->GetInstanceID());
        EXPECT_EQ(alpha->GetDataWidth(), splats.m_AlphamapResolution);
        EXPECT_EQ(Pixels(*alpha)[0], i == 0 ? ColorRGBA32(255, 0, 0, 0) : ColorRGBA32(0, 0, 0, 0));
    }
    EXPECT_STREQ(splats.GetAlphaTexture(1)->GetName(), "SplatAlpha 2");
    EXPECT_FALSE(splats.IsBaseMapDirty());
    EXPECT_EQ(splats.m_ColorSpace, kGammaColorSpace);
    // The first layer alone is weighted: the base map is its colour.
    EXPECT_EQ(Pixels(*splats.GetBaseMap())[0], ColorRGBA32(0, 0, 0, 255));
    splats.m_Splats[0].texture = MakeTexture(ColorRGBA32(10, 20, 30, 255));
    EXPECT_EQ(Pixels(*splats.GetBaseMap())[0], ColorRGBA32(0, 0, 0, 255));
    s_SplatTestColorSpace = kLinearColorSpace;
    EXPECT_EQ(Pixels(*splats.GetBaseMap())[0], ColorRGBA32(10, 20, 30, 255));
    EXPECT_EQ(splats.m_ColorSpace, kLinearColorSpace);
    // Without a colour of its own the requirement changes mark it for the next cull.
    splats.SetMaterialRequiresMetallic(true);
    EXPECT_TRUE(splats.IsBaseMapDirty());
    splats.UpdateBaseMapIfDirty();
    EXPECT_FALSE(splats.IsBaseMapDirty());
}

// The blend maps the awake made for missing ones belong to the asset: they go with it (with its base maps), and
// the one it was given stays.
TEST_F(SplatMaterialsTest, TheBlendMapsMadeForMissingOnesGoWithTheAsset)
{
    Vexil::TerrainData& data = MakeData(5, {ColorRGBA32(255, 0, 0, 0)});
    Vexil::SplatDatabase& splats = data.GetSplatDatabase();
    const SInt32 given = splats.GetAlphaTexture(0)->GetInstanceID();
    auto textures = [] {
        std::vector<Object*> found;
        FindObjectsOfType(Texture2D::GetClassIDStatic(), &found, false);
        return found.size();
    };
    const size_t before = textures();
    splats.AwakeFromLoad();
    ASSERT_EQ(splats.m_AlphaTextures.size(), 2u);
    ASSERT_NE(splats.GetAlphaTexture(1), nullptr);
    const SInt32 made = splats.GetAlphaTexture(1)->GetInstanceID();
    EXPECT_EQ(textures(), before + 3);  // the missing blend map, the base map and the specular/metallic map
    DestroyObjectImmediate(&data);
    EXPECT_EQ(textures(), before);
    EXPECT_EQ(InstanceIDToObject(made, kInstanceIDToObjectNoLoad), nullptr);
    EXPECT_NE(InstanceIDToObject(given, kInstanceIDToObjectNoLoad), nullptr);
}

}  // namespace

namespace {

// A damaged asset's counts would ask one regeneration for gigabytes of weights: it is refused once, with the
// reason, and not retried at every cull.
TEST_F(SplatMaterialsTest, ABlendTooLargeToMakeIsRefusedOnce)
{
    Vexil::TerrainData& data = MakeData(20, {});
    Vexil::SplatDatabase& splats = data.GetSplatDatabase();
    splats.m_AlphamapResolution = 100000;  // taken as 2048
    // Nor are blend maps made for them.
    splats.AwakeFromLoad();
    EXPECT_EQ(splats.GetAlphaTexture(0), nullptr);
    ASSERT_EQ(splats.m_AlphaTextures.size(), 5u);
    TessaryTest::Console().clear();
    EXPECT_FALSE(splats.RegenerateBaseMap());
    const std::string text = TessaryTest::Console();
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Unable to create base map: 20 splats over 2048x2048 texels"), 1)
        << text;
    EXPECT_EQ(splats.GetSpecularMetallicBaseMap(), nullptr);
    EXPECT_FALSE(splats.IsBaseMapDirty());
    TessaryTest::Console().clear();
    splats.UpdateBaseMapIfDirty();
    EXPECT_EQ(splats.GetBaseMap(), nullptr);
    EXPECT_EQ(TessaryTest::Console(), "");
}

}  // namespace

namespace {

// A custom template's saved values are copied into the pass materials only when its hash changed since the
// last copy: an unchanged template leaves what the materials hold.
TEST_F(SplatMaterialsTest, TheTemplateIsCopiedAgainOnlyWhenItChanged)
{
    Shader* shader = MakeShader(
        "Shader \"Test/Tinted\" { Properties { _Color (\"Tint\", Color) = (1,1,1,1) } "
        "SubShader { Pass { } } }");
    Vexil::Material* materialTemplate = Vexil::Material::CreateWithShader(shader, 0);
    m_Objects.push_back(materialTemplate->GetInstanceID());
    const FastPropertyName tint = SplatName("_Color");
    materialTemplate->SetColor(tint, ColorRGBAf(1, 0, 0, 1));
    Vexil::TerrainData& data = MakeData(4, {ColorRGBA32(255, 0, 0, 0)});
    Vexil::SplatMaterials& materials = MakeMaterials(data, materialTemplate, 3);
    Vexil::Material* passes[Vexil::SplatMaterials::kMaxPasses] = {};
    ASSERT_EQ(materials.GetPassMaterials(passes), 1);
    EXPECT_EQ(passes[0]->GetColor(tint), ColorRGBAf(1, 0, 0, 1));
    passes[0]->SetColor(tint, ColorRGBAf(0, 1, 0, 1));
    materials.Refresh();
    EXPECT_EQ(passes[0]->GetColor(tint), ColorRGBAf(0, 1, 0, 1));
    materialTemplate->SetColor(tint, ColorRGBAf(0, 0, 1, 1));
    materials.Refresh();
    EXPECT_EQ(passes[0]->GetColor(tint), ColorRGBAf(0, 0, 1, 1));
}

}  // namespace
