// A directional light's cascaded shadows drawn whole through a forward camera on the OpenGL ES device, with
// screen-space collection switched on for the test (no device of this system collects): the light's map rendered
// in two or four tiles, collected over the camera's depth texture into the screen-space map, and read by the
// scene tests' lit shader. Four floating squares along the view each throw their shadow into another cascade;
// each shadow is the ambient alone, the floor beside it lit, and the frame matches the picture kept in TestData
// (VEXIL_GLES_REFERENCES=write, outside CI, writes it anew; look at it before committing it). The second run draws
// the camera's depth after the first run left its light's bias set: the collector finds the floor where it is only
// when that depth is drawn without the bias.
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/TestSupport/LightingTestModule.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TestSupport/GLESSceneTestSupport.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TestSupport/PNGTestSupport.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kCascadeAlbedo = 0.6f;
constexpr float kCascadeAmbient = 0.2f;
constexpr float kCascadeCameraHeight = 3.0f;

std::string ReadCascadeTestFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A flat square facing up: x and z from -half to half about the centre.
Mesh& MakeUpwardSquare(const Vector3f& centre, float halfX, float halfZ)
{
    Mesh* mesh = ObjectTest::MakeObject<Mesh>();
    const float y = centre.y;
    const Vector3f positions[4] = {{centre.x - halfX, y, centre.z - halfZ},
                                   {centre.x + halfX, y, centre.z - halfZ},
                                   {centre.x + halfX, y, centre.z + halfZ},
                                   {centre.x - halfX, y, centre.z + halfZ}};
    const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    const SInt32 indices[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
    mesh->RecalculateBounds();
    return *mesh;
}

// The squares that cast, each floating as high as it is wide, so that the light (towards (-1, 1, 0) / sqrt 2)
// throws its shadow one width along +x, beside it: their shadows' centres lie 3.8, 8, 20 and 38 deep along the
// camera's view, within the first, second, third and fourth of four cascades over a shadow distance of 60 (and
// the first, first, second and second of two).
struct CascadeCaster {
    float floorZ;  // the shadow's centre on the floor (x = its width)
    float width;
};
const CascadeCaster kCascadeCasters[] = {{2.95f, 0.4f}, {7.42f, 0.8f}, {20.18f, 1.6f}, {39.33f, 2.0f}};

void WriteCascadeReference(const std::string& path, const std::vector<uint8_t>& topRowFirst, int size)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGBA;
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, topRowFirst.data(), 0, nullptr)) << path;
}

class ShadowCascadesGLESTest : public GLESSceneTest {
protected:
    ShadowCascadesGLESTest() : GLESSceneTest(3) {}
    void SetUp() override
    {
        if (!StartScene({Module::Lighting}, {.textureHooksFirst = true}))
            return;
        m_Settings = InstallManager<RenderSettings>(ManagerContext::kRenderSettings, [](RenderSettings& settings) {
            settings.Reset();
            settings.SetAmbientMode(kAmbientFlat);
            const ColorRGBAf ambient(kCascadeAmbient, kCascadeAmbient, kCascadeAmbient, 1);
            settings.SetAmbientColors(ambient, ambient, ambient);
            settings.SetAmbientIntensity(1);
            settings.UpdateAmbientProbe();
        });
        m_Mapper = InstallManager<ScriptMapper>(ManagerContext::kScriptMapper);
        Shader* collector =
            MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Internal-PrePassCollectShadows.shader"));
        m_Mapper->AddShader(collector, collector->GetDeclaredName());
        m_Quality = InstallManager<QualitySettings>(ManagerContext::kQualitySettings, [](QualitySettings& quality) {
            quality.GetQualitySettings().resize(1);
            QualitySetting& level = quality.GetQualitySettings()[0];
            level.pixelLightCount = 4;
            level.shadows = 2;
            level.shadowResolution = 3;
            level.shadowDistance = 60.0f;
        });
    }

    MeshRenderer& MakeMeshObject(Mesh& mesh, Vexil::Material& material)
    {
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Made);
        auto* filter = ObjectTest::MakeObject<MeshFilter>();
        gameObject.AddComponentInternal(filter);
        auto* renderer = ObjectTest::MakeObject<MeshRenderer>();
        renderer->Reset();
        gameObject.AddComponentInternal(renderer);
        filter->SetSharedMesh(mesh.GetInstanceID());
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<::Material>::FromInstanceID(material.GetInstanceID()), 0);
        gameObject.Activate();
        return *renderer;
    }

    // The camera 3 above the floor looking along +z, 20 degrees down; the light; the floor (receiving, casting
    // none) and the squares.
    Camera& MakeScene()
    {
        const std::string lit =
            ReadCascadeTestFile(std::string(VEXIL_BUILTIN_DATA_DIR) + "/../SceneTests/Shaders/Lit.shader");
        Shader* shader = MaterialTest::MakeShader(lit);
        EXPECT_TRUE(shader->IsSupported());
        Vexil::Material* floor = Vexil::Material::CreateWithShader(shader, 0);
        floor->SetColor(FastPropertyName::FromString("_Color"),
                        ColorRGBAf(kCascadeAlbedo, kCascadeAlbedo, kCascadeAlbedo, 1));
        Vexil::Material* caster = Vexil::Material::CreateWithShader(shader, 0);
        caster->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(0.8f, 0.52f, 0.3f, 1));

        Camera& camera =
            RenderingTest::MakeCameraObject(m_Made, 0, kClearSolidColor, ColorRGBAf(0.12f, 0.12f, 0.16f, 1));
        Transform& view = *camera.GetGameObjectPtr()->GetTransformPtr();
        view.SetPosition(Vector3f(0, kCascadeCameraHeight, 0));
        const float pitch = 10.0f * float(M_PI) / 180.0f;  // half of 20 degrees
        view.SetRotation(Quaternionf(std::sin(pitch), 0, 0, std::cos(pitch)));
        camera.SetNear(0.3f);
        camera.SetFar(100.0f);
        camera.SetFieldOfView(60.0f);
        camera.SetRenderingPathSetting(kRenderPathForward);
        camera.SetDepthTextureMode(1);  // the collector reads the depth

        Vexil::GameObject& sun = RenderingTest::MakeTransformObject(m_Made);
        // Turned 45 degrees down, then 90 about y: it shines along (1, -1, 0) / sqrt 2.
        sun.GetTransformPtr()->SetRotation(Quaternionf(0.27059805f, 0.65328148f, -0.27059805f, 0.65328148f));
        auto* light = ObjectTest::MakeObject<Light>();
        light->Reset();
        light->SetType(kLightTypeDirectional);
        light->SetColor(ColorRGBAf(1, 1, 1, 1));
        light->SetIntensity(1);
        light->GetWritableShadows().m_Type = 1;
        light->GetWritableShadows().m_Strength = 1;
        sun.AddComponentInternal(light);
        sun.Activate();

        MakeMeshObject(MakeUpwardSquare(Vector3f(0, 0, 40), 30, 40), *floor).SetCastShadows(0);
        for (const CascadeCaster& c : kCascadeCasters)
            MakeMeshObject(MakeUpwardSquare(Vector3f(0, c.width, c.floorZ), c.width / 2, c.width / 2), *caster);
        Renderer::UpdatePendingRenderers();
        return camera;
    }

    std::vector<uint8_t> ReadFrame()
    {
        std::vector<uint8_t> frame(size_t(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const auto pixel = ReadPixel(x, kSize - 1 - y);
                std::memcpy(&frame[(size_t(y) * kSize + x) * 4], pixel.data(), 4);
            }
        return frame;
    }

    RenderSettings* m_Settings = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    QualitySettings* m_Quality = nullptr;
};

TEST_F(ShadowCascadesGLESTest, TwoAndFourCascadesCollectedInScreenSpaceShadowEachSquaresFloor)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) {
        c.hasShadowCollectorPass = true;
        c.hasNativeShadowMap = false;
        c.shaderLevel = 30;
    });
    const struct {
        int32_t cascades;
        int32_t projection;  // 0 close fit, 1 stable fit
        const char* reference;
    } runs[] = {{2, 0, "ShadowCascades2.png"}, {4, 1, "ShadowCascades4.png"}};
    Camera& camera = MakeScene();
    const uint8_t lit = uint8_t(std::lround(kCascadeAlbedo * (kCascadeAmbient + std::sqrt(0.5f)) * 255.0f));
    const uint8_t shadowed = uint8_t(std::lround(kCascadeAlbedo * kCascadeAmbient * 255.0f));
    for (const auto& run : runs) {
        SCOPED_TRACE(run.reference);
        QualitySetting& level = m_Quality->GetQualitySettings()[0];
        level.shadowCascades = run.cascades;
        level.shadowProjection = run.projection;
        TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
        GetCameraManager().RenderCameras();

        // The receivers read the cascades' far ends: the splits of the count over the shadow distance (near 0.3).
        const Vector4f far = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(
            FastPropertyName::FromString("_LightSplitsFar").BuiltinIndex());
        const Vector4f want = run.cascades == 2 ? Vector4f(0.3f + 59.7f / 3.0f, 60.0f, 60.6f, 61.206f)
                                                : Vector4f(0.3f + 59.7f * 0.06666667f, 0.3f + 59.7f * 0.2f,
                                                           0.3f + 59.7f * 0.46666667f, 60.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(far[i], want[i], 1e-3f) << i;
        // The map went back to the pool: 1024 wide (256 x 3.8 to the next power of two), halved in height for
        // two cascades.
        const int32_t made = pool.GetCreationCount();
        RenderTexture* map = pool.Get(1024, run.cascades == 2 ? 512 : 1024, 1, kRTFormatDepth, 0, 0, 1);
        EXPECT_EQ(pool.GetCreationCount(), made) << "a map of that size was made and given back";
        pool.Release(map);

        // Each shadow's centre (one width along +x) is the ambient alone; the floor as far on the other side lit.
        for (const CascadeCaster& c : kCascadeCasters) {
            SCOPED_TRACE(testing::Message() << "shadow at depth " << c.floorZ);
            const Vector3f inShadow = camera.WorldToScreenPoint(Vector3f(c.width, 0, c.floorZ));
            const Vector3f beside = camera.WorldToScreenPoint(Vector3f(-c.width * 1.5f, 0, c.floorZ));
            const auto dark = ReadPixel(int(inShadow.x), int(inShadow.y));
            const auto bright = ReadPixel(int(beside.x), int(beside.y));
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(int(dark[size_t(channel)]), int(shadowed), 2) << "channel " << channel;
                EXPECT_NEAR(int(bright[size_t(channel)]), int(lit), 2) << "channel " << channel;
            }
        }

        const std::vector<uint8_t> frame = ReadFrame();
        const std::string path = std::string(VEXIL_LIGHTING_TEST_DATA_DIR) + "/" + run.reference;
        const char* write = std::getenv("VEXIL_GLES_REFERENCES");
        if (write != nullptr && std::strcmp(write, "write") == 0 && std::getenv("CI") == nullptr) {
            WriteCascadeReference(path, frame, kSize);
            continue;
        }
        DecodedPNG reference;
        ASSERT_TRUE(DecodePNGFile(path, reference)) << path;
        ASSERT_EQ(reference.width, kSize);
        ASSERT_EQ(reference.height, kSize);
        int differing = 0;
        for (size_t i = 0; i < frame.size(); ++i)
            differing += std::abs(int(frame[i]) - int(reference.rgba[i])) > 2 ? 1 : 0;
        EXPECT_EQ(differing, 0) << "channels further than 2 from the reference";
    }
}

}  // namespace
