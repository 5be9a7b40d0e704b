// The meta pass on the OpenGL ES device: renderers drawn with the scene tests' lit shader's "Meta" pass into the
// realtime lightmap's atlas space, read back, dilated and halved.
#include "Runtime/GI/GIKit/GIKitRuntimeManager.h"
#include "Runtime/GI/GIKit/GILightDescription.h"
#include "Runtime/GI/GIKit/MetaPass.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/TestSupport/LightingTestModule.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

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
    for (const char* file : {"GIDebug-TextureUV.shader", "GIDebug-UV1sAsPositions.shader"}) {
        SCOPED_TRACE(file);
        Shader* shader = MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource(file));
        ASSERT_NE(shader, nullptr);
        EXPECT_TRUE(shader->IsSupported());
        Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
        EXPECT_NE(material->SetPass(0, *Tessary::GetGlobalProperties()), nullptr);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Renderers, MetaPassGLESTest, ::testing::Values(2, 3));

}  // namespace MetaPassGLESTest
