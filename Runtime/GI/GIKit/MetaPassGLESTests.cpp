// Realtime GI on the OpenGL ES device: the meta pass (renderers drawn with the scene tests' lit shader's "Meta"
// pass, terrains with the built-in base-map shader's, into the realtime lightmap's atlas space, read back, dilated
// and halved), the skybox's environment capture and the debug view over a camera's image.
#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/GI/GIDebugView.h"
#include "Runtime/GI/GIKit/GIKitRuntimeManager.h"
#include "Runtime/GI/GIKit/GILightDescription.h"
#include "Runtime/GI/GIKit/GITextures.h"
#include "Runtime/GI/GIKit/HLRTManager.h"
#include "Runtime/GI/GIKit/MetaPass.h"
#include "Runtime/GI/GISceneManager.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/TestSupport/LightingTestModule.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TestSupport/StubTerrainManager.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace MetaPassGLESTest {

class MetaPassGLESTest : public GLESRenderTest, public ::testing::WithParamInterface<int> {
protected:
    MetaPassGLESTest() : GLESRenderTest(GetParam()) {}
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallTextureObjectHooks();
        m_Engine.Start({Module::Objects, Module::Player, Module::Textures, Module::TextureObjects, Module::ShaderAssets,
                        Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Rendering, Module::Lighting});
        std::ifstream in(std::string(VEXIL_SCENE_SHADERS_DIR) + "/Lit.shader", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        m_Shader = MaterialTest::MakeShader(text.str());
    }
    void TearDown() override
    {
        for (Vexil::GameObject* gameObject : m_Made)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        MaterialTest::DeleteAllObjects();
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }

    // A quad over the whole of its second UV set (the lightmap UVs), of one colour and lightmap flags.
    MeshRenderer& MakeQuad(const ColorRGBAf& color, uint32_t lightmapFlags)
    {
        Mesh* mesh = ObjectTest::MakeObject<Mesh>();
        const Vector3f positions[4] = {{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const SInt32 indices[6] = {0, 2, 1, 0, 3, 2};
        mesh->SetVertices(positions, 4);
        mesh->SetUv(0, uvs, 4);
        mesh->SetUv(1, uvs, 4);
        mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
        mesh->RecalculateBounds();
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Made);
        auto* filter = ObjectTest::MakeObject<MeshFilter>();
        gameObject.AddComponentInternal(filter);
        auto* renderer = ObjectTest::MakeObject<MeshRenderer>();
        renderer->Reset();
        gameObject.AddComponentInternal(renderer);
        filter->SetSharedMesh(mesh->GetInstanceID());
        Vexil::Material* material = Vexil::Material::CreateWithShader(m_Shader, 0);
        material->SetColor(FastPropertyName::FromString("_Color"), color);
        material->SetLightmapFlags(lightmapFlags);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0);
        gameObject.Activate();
        Renderer::UpdatePendingRenderers();
        return *renderer;
    }

    static MetaPassRecord Record(const MeshRenderer& renderer, float scaleX = 1.0f)
    {
        return MetaPassRecord{renderer.GetInstanceID(), {scaleX, 1, 0, 0}, {1, 1}, {0, 0}};
    }

    EngineTestScope m_Engine;
    Shader* m_Shader = nullptr;
    std::vector<Vexil::GameObject*> m_Made;
};

TEST_P(MetaPassGLESTest, AFlatQuadsAlbedoIsItsColourAndDilationPadsTheChartsEdge)
{
    ASSERT_TRUE(m_Shader->IsSupported());
    MeshRenderer& quad = MakeQuad(ColorRGBAf(0.2f, 0.6f, 0.8f, 1.0f), 1);
    // The left half of a 32 x 16 render: a 16 x 8 output, texel columns 0..7 covered, column 8 dilated into.
    const MetaPassRecord records[] = {Record(quad, 0.5f)};
    std::vector<uint8_t> out(16 * 8 * 4, 0xEE);
    ASSERT_TRUE(RenderAlbedo(32, 16, records, 1, out.data(), 1, 1, kMetaAlbedo, true, nullptr));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const auto texel = [&](int x, int y) { return &out[size_t(y * 16 + x) * 4]; };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_NEAR(texel(x, y)[0], 51, 1);
            EXPECT_NEAR(texel(x, y)[1], 153, 1);
            EXPECT_NEAR(texel(x, y)[2], 204, 1);
            EXPECT_EQ(texel(x, y)[3], 255);
        }
    // Column 16 of the render (empty) took its covered neighbours; the next one did not.
    EXPECT_NE(texel(8, 3)[3], 0);
    EXPECT_EQ(texel(9, 3)[3], 0);
    EXPECT_EQ(texel(15, 7)[3], 0);
}

TEST_P(MetaPassGLESTest, EmissionDrawsOnlyTheMaterialsItsFlagsAskFor)
{
    ASSERT_TRUE(m_Shader->IsSupported());
    const struct {
        uint32_t materialFlags;
        uint32_t passFlags;
        bool drawn;
    } cases[] = {
        {2, kMetaEmissionRealtime, false},
        {2, kMetaEmissionRealtime | kMetaEmissionBaked, true},
        {1, kMetaEmissionRealtime, true},
        {5, kMetaEmissionRealtime | kMetaEmissionBaked, false},
        {6, kMetaEmissionRealtime | kMetaEmissionBaked, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.materialFlags << " / " << c.passFlags);
        MeshRenderer& quad = MakeQuad(ColorRGBAf(1, 1, 1, 1), c.materialFlags);
        const MetaPassRecord records[] = {Record(quad)};
        std::vector<uint8_t> out(4 * 4 * 4, 0xEE);
        ASSERT_TRUE(RenderEmission(8, 8, records, 1, out.data(), 1, 1, c.passFlags, true, nullptr));
        // The lit shader emits black: a drawn quad shows in alpha alone.
        EXPECT_EQ(out[3], c.drawn ? 255 : 0);
        EXPECT_EQ(out[0], 0);
        ObjectTest::DeleteGameObjectWithComponents(*m_Made.back());
        m_Made.pop_back();
    }
    // Nothing to draw: every byte zero.
    std::vector<uint8_t> out(4 * 4 * 4, 0xEE);
    ASSERT_TRUE(RenderAlbedo(8, 8, nullptr, 0, out.data(), 1, 1, kMetaAlbedo, true, nullptr));
    for (uint8_t byte : out)
        ASSERT_EQ(byte, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The terrain module as realtime GI reaches it: one terrain (by an instance ID no object has), drawn with a
// base-map material over the terrain's GI quad.
class OneTerrainManager : public StubTerrainManager {
public:
    static constexpr SInt32 kTerrainID = 0x7A7A7A;

    AABB GetTerrainBounds(const Vexil::Terrain&) const override { return bounds; }
    Mesh* GetTerrainGIMesh(Vexil::Terrain& terrain) override { return &terrain == Terrain() ? mesh : nullptr; }
    Vexil::Material* GetTerrainBaseMapMaterial(const Vexil::Terrain& terrain) const override
    {
        return &terrain == Terrain() ? material : nullptr;
    }
    // Never looked into: only its address stands for the terrain.
    Vexil::Terrain* FindTerrain(SInt32 instanceID) const override
    {
        return instanceID == kTerrainID ? Terrain() : nullptr;
    }
    Vector4f GetTerrainRealtimeLightmapScaleOffset(const Vexil::Terrain& terrain) const override
    {
        return &terrain == Terrain() ? lightmapST : Vector4f(1, 1, 0, 0);
    }
    Vexil::Terrain* Terrain() const { return reinterpret_cast<Vexil::Terrain*>(const_cast<char*>(&m_Token)); }

    Vexil::Material* material = nullptr;
    Mesh* mesh = nullptr;
    AABB bounds;
    Vector4f lightmapST = Vector4f(1, 1, 0, 0);

private:
    char m_Token = 0;
};

// The terrain's GI quad as the terrain makes it: x and z from 0 to 1, the first UVs alike.
Mesh* MakeTerrainGIQuad()
{
    Mesh* mesh = ObjectTest::MakeObject<Mesh>();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const UInt16 triangles[6] = {0, 1, 2, 2, 1, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetUv(0, uvs, 4);
    mesh->SetSubMeshCount(1);
    mesh->SetIndexData(triangles, 6, 0, kPrimitiveTriangles, Mesh::kIndexData16Bit);
    return mesh;
}

// A terrain's albedo: its GI quad at the record's rectangle with the built-in base-map shader's meta pass, the
// chunk's part of a 2 x 2 base map (point-sampled) under the record's scale and offset, which are put back after;
// the record's rectangle is taken through the terrain's own realtime lightmap scale-offset.
TEST_P(MetaPassGLESTest, ATerrainChunksAlbedoIsItsPartOfTheBaseMap)
{
    Shader* shader = MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("TerrainSplatmap-Diffuse-Base.shader"));
    ASSERT_TRUE(shader->IsSupported());
    Texture2D* baseMap = CreateGITexture2D(2, 2, kTexFormatRGBA32, 0, "base map");
    ASSERT_NE(baseMap, nullptr);
    // Texels (0, 0), (1, 0), (0, 1), (1, 1).
    const uint8_t texels[16] = {200, 20, 20, 255, 20, 200, 20, 255, 20, 20, 200, 255, 200, 200, 20, 255};
    memcpy(baseMap->GetTexData()->GetImageData(0, 0), texels, sizeof(texels));
    baseMap->SetFilterMode(0);
    baseMap->Apply(false, false);
    OneTerrainManager terrains;
    terrains.mesh = MakeTerrainGIQuad();
    terrains.material = Vexil::Material::CreateWithShader(shader, 0);
    const FastPropertyName mainTex = FastPropertyName::FromString("_MainTex");
    terrains.material->SetTexture(mainTex, baseMap);
    SetTerrainManagerInterface(&terrains);

    const auto albedoAt = [&](const MetaPassRecord& record, int size, int x, int y) {
        std::vector<uint8_t> out(size_t(size * size) * 4, 0xEE);
        EXPECT_TRUE(RenderAlbedo(size * 2, size * 2, &record, 1, out.data(), 1, 0, kMetaAlbedo, true, nullptr));
        const uint8_t* texel = &out[size_t(y * size + x) * 4];
        return std::vector<int>{texel[0], texel[1], texel[2], texel[3]};
    };
    const MetaPassRecord rightHalf{OneTerrainManager::kTerrainID, {0.5f, 1, 0.5f, 0}, {1, 1}, {0, 0}};
    const Vector4f half(0.5f, 0.5f, 0.5f, 0.5f);
    const struct {
        MetaPassRecord record;
        int x, y;
        std::vector<int> albedo;
        Vector4f terrainST = Vector4f(1, 1, 0, 0);
    } cases[] = {
        // The whole terrain over the whole atlas: each quarter one texel.
        {{OneTerrainManager::kTerrainID, {1, 1, 0, 0}, {1, 1}, {0, 0}}, 1, 1, {200, 20, 20, 255}},
        {{OneTerrainManager::kTerrainID, {1, 1, 0, 0}, {1, 1}, {0, 0}}, 6, 1, {20, 200, 20, 255}},
        {{OneTerrainManager::kTerrainID, {1, 1, 0, 0}, {1, 1}, {0, 0}}, 1, 6, {20, 20, 200, 255}},
        {{OneTerrainManager::kTerrainID, {1, 1, 0, 0}, {1, 1}, {0, 0}}, 6, 6, {200, 200, 20, 255}},
        // The chunk of column 1, row 1 of 2 x 2 placed at the atlas's left half: all of texel (1, 1) there.
        {{OneTerrainManager::kTerrainID, {0.5f, 1, 0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}}, 0, 0, {200, 200, 20, 255}},
        {{OneTerrainManager::kTerrainID, {0.5f, 1, 0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}}, 3, 7, {200, 200, 20, 255}},
        {{OneTerrainManager::kTerrainID, {0.5f, 1, 0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}}, 6, 3, {0, 0, 0, 0}},
        // The atlas's right half through the terrain's (0.5, 0.5, 0.5, 0.5): x from 0.75 to 1, y from 0.5 to 1.
        {rightHalf, 6, 4, {200, 20, 20, 255}, half},
        {rightHalf, 7, 4, {20, 200, 20, 255}, half},
        {rightHalf, 6, 7, {20, 20, 200, 255}, half},
        {rightHalf, 7, 7, {200, 200, 20, 255}, half},
        {rightHalf, 5, 5, {0, 0, 0, 0}, half},
        {rightHalf, 6, 3, {0, 0, 0, 0}, half},
        // Another object's ID draws nothing.
        {{OneTerrainManager::kTerrainID + 1, {1, 1, 0, 0}, {1, 1}, {0, 0}}, 3, 3, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record.lightmapST[0] << " " << c.record.terrainScale[0] << " "
                                        << c.terrainST.x << " at " << c.x << ", " << c.y);
        terrains.lightmapST = c.terrainST;
        const std::vector<int> albedo = albedoAt(c.record, 8, c.x, c.y);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(albedo[size_t(channel)], c.albedo[size_t(channel)], 1) << channel;
        EXPECT_EQ(terrains.material->GetTextureScale(mainTex), Vector2f(1, 1));
        EXPECT_EQ(terrains.material->GetTextureOffset(mainTex), Vector2f(0, 0));
    }
    // A terrain without a base-map material takes the default material, here without a meta pass: not drawn, said.
    terrains.material = nullptr;
    LogCapture capture;
    const std::vector<int> none = albedoAt({OneTerrainManager::kTerrainID, {1, 1, 0, 0}, {1, 1}, {0, 0}}, 8, 3, 3);
    EXPECT_EQ(none, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(),
                                           "GI: material does not have Meta pass, and could not find "
                                           "default material. Object will not be affecting GI."),
              1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    SetTerrainManagerInterface(nullptr);
}

// A six-pass sky: pass p draws its face in the grey (p + 1) / 8.
std::string FlatSkyShader()
{
    std::string passes;
    for (int p = 0; p < 6; ++p)
        passes +=
            "Pass { ZTest Always ZWrite Off Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" "
            "Vertex \"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex; uniform highp mat4 "
            "glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef "
            "FRAGMENT\nout lowp vec4 fragColor;\nvoid main() { fragColor = vec4(vec3(" +
            std::to_string(float(p + 1) / 8.0f) + "), 1.0); }\n#endif\n\" } } }\n";
    return "Shader \"Test/FlatSky\" { SubShader { Tags { \"Queue\"=\"Background\" } " + passes + "} }";
}

// The skybox ambient: each cube face the sky pass that faces it ({2, 3, 4, 5, 0, 1} for +X .. -Z), read back and
// decoded from sRGB into the environment's float texels.
TEST_P(MetaPassGLESTest, ASkyboxEnvironmentIsCapturedFaceByFace)
{
    if (GetParam() != 3)
        GTEST_SKIP() << "the flat sky's shader is OpenGL ES 3";
    Shader* shader = MaterialTest::MakeShader(FlatSkyShader());
    ASSERT_TRUE(shader->IsSupported());
    auto* settings = ObjectTest::MakeObject<RenderSettings>();
    settings->Reset();
    GetManagerContext().SetManager(ManagerContext::kRenderSettings, settings);
    settings->SetAmbientMode(0);
    settings->SetAmbientIntensity(1.0f);
    settings->SetSkyboxMaterial(Vexil::Material::CreateWithShader(shader, 0));
    GIKitRuntimeManager manager(nullptr, 1);
    std::vector<float> faces(6 * 8 * 8 * 4, -1.0f);
    ASSERT_TRUE(manager.ComputeEnvironmentValues(8, faces.data()));
    const int passOfFace[6] = {2, 3, 4, 5, 0, 1};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const float expected = GIGammaToLinear(float(passOfFace[face] + 1) / 8.0f);
        for (int texel : {0, 27, 63}) {
            EXPECT_NEAR(faces[size_t(face * 64 + texel) * 4], expected, 0.01f) << texel;
            EXPECT_EQ(faces[size_t(face * 64 + texel) * 4 + 3], 1.0f);
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GetManagerContext().SetManager(ManagerContext::kRenderSettings, nullptr);
    DeleteObject(settings);
}

// The GI debug view's two built-in shaders build on the renderer.
TEST_P(MetaPassGLESTest, TheDebugViewsShadersBuild)
{
    for (const char* file : {"GIDebug-TextureUV.shader", "GIDebug-UV1sAsPositions.shader", "Unlit-Color.shader"}) {
        SCOPED_TRACE(file);
        Shader* shader = MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource(file));
        ASSERT_NE(shader, nullptr);
        EXPECT_TRUE(shader->IsSupported());
        Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
        EXPECT_NE(material->SetPass(0, *Tessary::GetGlobalProperties()), nullptr);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

int32_t ReadDebugViewGIMode() { return 1; }

// The debug view over a camera's image, read back whole and compared with the frame it must be: the selection's
// bounds in the layout colour (a mesh
// renderer's world box, or a terrain's from the terrain module), and its system's input sample points lit (debug
// texture 7: 5 points on 2 x 3 pixels) fitted into the screen less 10 pixels in a white 1-pixel border. The
// layout over the preview needs wireframe, which OpenGL ES has not: the preview shows the texture alone, and the
// terrain's layout is checked on a recording device with wireframe.
TEST_P(MetaPassGLESTest, TheDebugViewShowsTheSelectionsBoundsAndItsSystemsLitSamplePoints)
{
    auto* mapper = static_cast<ScriptMapper*>(
        CreateObjectFromClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, mapper);
    const std::pair<const char*, const char*> debugShaders[] = {
        {"GIDebug-TextureUV.shader", "Hidden/GIDebug/TextureUV"},
        {"GIDebug-UV1sAsPositions.shader", "Hidden/GIDebug/UV1sAsPositions"},
        {"Unlit-Color.shader", "Unlit/Color"}};
    for (const auto& [file, name] : debugShaders) {
        Shader* shader = MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource(file));
        ASSERT_TRUE(shader->IsSupported()) << file;
        mapper->AddShader(shader, name);
    }
    CreateFileSystemRegistry();
    char pattern[] = "/tmp/GIDebugViewXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = std::string(pattern) + "/GI";
    std::vector<GIDataWriter::System> systems = {GIDataWriter::MakeSystem(1, 4, 2)};
    systems[0].description.inputPointCount = 5;
    ASSERT_TRUE(GIDataWriter::WriteFolder(folder, systems, {}));

    auto* renderSettings = ObjectTest::MakeObject<RenderSettings>();
    renderSettings->Reset();
    renderSettings->SetAmbientMode(3);
    renderSettings->SetAmbientIntensity(1.0f);
    renderSettings->SetAmbientColors(ColorRGBAf(0.8f, 0.6f, 0.4f, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    GetManagerContext().SetManager(ManagerContext::kRenderSettings, renderSettings);
    auto* lightmaps = ObjectTest::MakeObject<LightmapSettings>();
    lightmaps->Reset();
    GetManagerContext().SetManager(ManagerContext::kLightmapSettings, lightmaps);
    MeshRenderer& quad = MakeQuad(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), 0);
    GIKitSceneMapping& mapping = lightmaps->GetGIKitSceneMapping();
    mapping.m_SystemAtlases.push_back({4, GIDataWriter::MakeHash(100), 0});
    GIKitSystemInformation system;
    system.rendererSize = 1;
    system.radiositySystemHash = systems[0].hash;
    mapping.m_Systems.push_back(system);
    GIKitRendererInformation record;
    record.renderer = PPtr<Object>::FromInstanceID(quad.GetInstanceID());
    mapping.m_Renderers.push_back(record);
    mapping.BuildRendererIndex();
    OneTerrainManager terrains;
    terrains.bounds = AABB(Vector3f(1, 0, 5), Vector3f(0.5f, 0.5f, 0));
    SetTerrainManagerInterface(&terrains);
    {
        GISceneManager registry{&ReadDebugViewGIMode};
        GIKitRuntimeManager manager(&registry, 1);
        manager.LoadLevelGI(folder);
        manager.SetEnvironmentHash(GIEnvironmentHash{1, 1});
        manager.UpdateLate();
        float lighting[gikit::kInputLightingFloats] = {};
        ASSERT_NE(manager.GetExistingUpdateManager(), nullptr);
        manager.GetExistingUpdateManager()->QueueCopyInputLighting({systems[0].description.guid, lighting});
        manager.GetExistingUpdateManager()->Flush();
        const ColorRGBA32 lit = ColorRGBAf(lighting[0], lighting[1], lighting[2], 1).ToColorRGBA32();
        ASSERT_GT(lit.r, 20);

        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 2, ColorRGBAf(0, 0, 0, 1));
        GIDebugView view;
        view.textureType = 7;
        view.systemGuid = systems[0].description.guid;
        // The frame as it must be, y from the bottom: the background; the box's four sides (x and y from -2 to 2
        // over the screen, the box grown by 1 %), where a pixel within 1.5 of a side may be either its colour or
        // the background's; over them the border and the preview, point 5 (the sixth texel) black.
        const auto expected = [&](const AABB& box, int x, int y, bool& either) {
            either = false;
            if (x >= 4 && x <= 169 && y >= 4 && y <= 251) {
                if (x == 4 || x == 169 || y == 4 || y == 251)
                    return ColorRGBA32(255, 255, 255, 255);
                const int texel = (y - 5) / 82 * 2 + (x - 5) / 82;
                return texel < 5 ? lit : ColorRGBA32(0, 0, 0, 255);
            }
            const auto pixelOf = [](float world) { return (world + 2.0f) * float(kSize) / 4.0f; };
            const float x0 = pixelOf(box.m_Center.x - box.m_Extent.x * 1.01f);
            const float x1 = pixelOf(box.m_Center.x + box.m_Extent.x * 1.01f);
            const float y0 = pixelOf(box.m_Center.y - box.m_Extent.y * 1.01f);
            const float y1 = pixelOf(box.m_Center.y + box.m_Extent.y * 1.01f);
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            const bool withinX = cx > x0 - 1.5f && cx<x1 + 1.5f, withinY = cy> y0 - 1.5f && cy < y1 + 1.5f;
            either = (withinY && (std::abs(cx - x0) < 1.5f || std::abs(cx - x1) < 1.5f)) ||
                     (withinX && (std::abs(cy - y0) < 1.5f || std::abs(cy - y1) < 1.5f));
            return ColorRGBA32(64, 64, 64, 255);
        };
        const ColorRGBA32 layout(125, 176, 250, 255);
        const auto near = [](const uint8_t* pixel, const ColorRGBA32& color) {
            return std::abs(pixel[0] - color.r) <= 1 && std::abs(pixel[1] - color.g) <= 1 &&
                   std::abs(pixel[2] - color.b) <= 1;
        };
        const struct {
            const char* name;
            int32_t selected;
            AABB box;
            int edgeX;  // a column of the box's right side, inside its height
        } cases[] = {{"mesh renderer", quad.GetInstanceID(), quad.GetWorldAABB(), 192},
                     {"terrain", OneTerrainManager::kTerrainID, terrains.bounds, 224}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            GfxDevice& device = GetGfxDevice();
            device.SetViewport(0, 0, kSize, kSize);
            const float grey[4] = {0.25f, 0.25f, 0.25f, 1};
            device.Clear(7, grey, 1.0f, 0);
            Matrix4x4f projection;
            projection.SetOrtho(-2, 2, -2, 2, -10, 10);
            device.SetProjectionMatrix(projection);
            Matrix4x4f identity;
            identity.SetIdentity();
            device.SetViewMatrix(identity);
            view.selectedObject = c.selected;
            DrawGIDebugView(view, camera, &manager);
            ASSERT_NE(view.texture, nullptr);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

            std::vector<uint8_t> frame(size_t(kSize) * kSize * 4);
            ASSERT_TRUE(device.CaptureScreenshot(0, 0, kSize, kSize, frame.data()));
            int wrong = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const uint8_t* pixel = &frame[size_t(y * kSize + x) * 4];
                    bool either = false;
                    const ColorRGBA32 want = expected(c.box, x, y, either);
                    if (near(pixel, want) || (either && near(pixel, layout)))
                        continue;
                    if (wrong++ == 0)
                        ADD_FAILURE() << "first wrong pixel " << x << ", " << y << ": " << int(pixel[0]) << " "
                                      << int(pixel[1]) << " " << int(pixel[2]) << ", expected " << int(want.r) << " "
                                      << int(want.g) << " " << int(want.b);
                }
            EXPECT_EQ(wrong, 0);
            // The side is drawn, not only allowed.
            bool side = false;
            for (int x = c.edgeX - 1; x <= c.edgeX + 1; ++x)
                side = side || near(&frame[size_t(128 * kSize + x) * 4], layout);
            EXPECT_TRUE(side);
        }
        // The layout needs wireframe: on a recording device that has it, the terrain's GI quad lies at its
        // rectangle in the system, the right half, through its own (0.5, 0.5, 0.5, 0.5).
        struct WireframeDevice : RecordingGfxDevice {
            bool wire = false;
            std::vector<Vector4f> wireframeST;
            void SetWireframe(bool on) override { wire = on; }
            bool GetWireframe() const override { return wire; }
            void BeforeDrawCall() override
            {
                RecordingGfxDevice::BeforeDrawCall();
                if (wire)
                    wireframeST.push_back(GetBuiltinParamValues().GetVectorParam(kShaderVecLightmapST));
            }
        } wireframe;
        GIKitRendererInformation terrain;
        terrain.renderer = PPtr<Object>::FromInstanceID(OneTerrainManager::kTerrainID);
        terrain.dynamicLightmapSTInSystem = Vector4f(0.5f, 1, 0.5f, 0);
        mapping.m_Renderers.push_back(terrain);
        mapping.BuildRendererIndex();
        terrains.lightmapST = Vector4f(0.5f, 0.5f, 0.5f, 0.5f);
        GfxDevice& gles = GetGfxDevice();
        SetGfxDevice(&wireframe);
        terrains.mesh = MakeTerrainGIQuad();
        view.selectedObject = OneTerrainManager::kTerrainID;
        DrawGIDebugView(view, camera, &manager);
        EXPECT_EQ(wireframe.wireframeST, (std::vector<Vector4f>{Vector4f(0.25f, 0.5f, 0.75f, 0.5f)}));
        EXPECT_FALSE(wireframe.wire);
        DeleteObject(terrains.mesh);
        SetGfxDevice(&gles);
        DeleteObject(view.texture);
        view.texture = nullptr;
    }
    SetTerrainManagerInterface(nullptr);
    GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
    GetManagerContext().SetManager(ManagerContext::kRenderSettings, nullptr);
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
    DeleteObject(lightmaps);
    DeleteObject(renderSettings);
    DeleteObject(mapper);
    std::filesystem::remove_all(pattern);
    DestroyArchiveFileSystem();
    DestroyFileSystemRegistry();
}

INSTANTIATE_TEST_SUITE_P(Renderers, MetaPassGLESTest, ::testing::Values(2, 3));

}  // namespace MetaPassGLESTest
