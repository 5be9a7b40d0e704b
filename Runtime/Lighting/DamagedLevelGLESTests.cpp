// A level whose lights and render settings were stored with values that are not numbers: written as a level
// file, loaded through the level load (which runs every loaded object's consistency check before waking it),
// then culled and drawn by a camera on the OpenGL ES device with the lighting's forward light set-up. The damaged
// values take their reset values, every light stays in the camera's visible lights, and nothing the lights and
// the render settings hand the shaders is a NaN or an infinity.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/TestSupport/FacingQuadTestSupport.h"
#include "Runtime/Lighting/TestSupport/LightingTestModule.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/LevelLoadHooks.h"
#include "Runtime/Persistence/LoadLevelOperation.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Persistence/TestSupport/PersistenceTestModule.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "TestSupport/EngineTestScope.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr float kDamagedNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kDamagedInfinity = std::numeric_limits<float>::infinity();

// One light of the level: where it stands, and what of it was stored damaged.
struct DamagedLevelLight {
    const char* name;
    LightType type;
    Vector3f position;
    float range, spotAngle, intensity;
    bool visible;  // among the camera's visible lights (an area light never is)
};

// In front of a camera at the origin looking along +Z; the spot lights look along +Z too.
const DamagedLevelLight kDamagedLevelLights[] = {
    {"Sun", kLightTypeDirectional, Vector3f(0, 5, 0), 10, 30, 0.75f, true},
    {"Dark Sun", kLightTypeDirectional, Vector3f(0, 5, 0), 10, 30, kDamagedNaN, true},
    {"Lamp", kLightTypePoint, Vector3f(1, 0, 6), 4, 30, 1, true},
    {"Broken Lamp", kLightTypePoint, Vector3f(-1, 0, 6), kDamagedNaN, 30, 1, true},
    {"Blinding Lamp", kLightTypePoint, Vector3f(0, -1, 6), 3, 30, kDamagedInfinity, true},
    {"Spot", kLightTypeSpot, Vector3f(0, 1, 2), 8, 40, 1, true},
    {"Broken Spot", kLightTypeSpot, Vector3f(0, -1, 2), 8, kDamagedNaN, 1, true},
    {"Panel", kLightTypeArea, Vector3f(0, 2, 4), kDamagedNaN, 30, 1, false},
};

// The sound value of a damaged one (the fuzz seed's level is the same level undamaged).
float DamagedLevelSound(float value, float sound) { return std::isfinite(value) ? value : sound; }

// A quad facing the camera at z = 5 drawn with the lights of the base pass: the main light, the harmonics and
// the four vertex lights, fogged.
std::string DamagedLevelLitShader()
{
    return "Shader \"Test/DamagedLevelLit\" { SubShader { Tags { \"Queue\"=\"Geometry\" } Pass { Tags { "
           "\"LightMode\"=\"ForwardBase\" } ZTest Always ZWrite Off Cull Off Program \"vp\" { SubProgram \"gles \" { "
           "Bind \"vertex\" Vertex \"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex; uniform highp "
           "mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef "
           "FRAGMENT\nuniform highp vec4 _LightColor0; uniform highp vec4 vexil_SHAr; uniform highp vec4 "
           "vexil_4LightAtten0; uniform highp vec4 vexil_FogParams; out lowp vec4 fragColor;\nvoid main() { "
           "fragColor = vec4(clamp(0.25 * _LightColor0.r + vexil_SHAr.w, 0.0, 1.0), clamp(vexil_4LightAtten0.x, "
           "0.0, 1.0), clamp(100.0 * vexil_FogParams.y, 0.0, 1.0), 1.0); }\n#endif\n\" } } } } }";
}

// The cameras' renders come through here: each camera's visible lights are kept for the test to read.
std::vector<std::vector<const Light*>> s_DamagedLevelCulls;
std::vector<size_t> s_DamagedLevelRenderers;

void RenderKeepingVisibleLights(Camera& camera, CameraCullResults& results)
{
    std::vector<const Light*> lights;
    for (const ActiveLight& record : results.scene.activeLights.lights)
        lights.push_back(static_cast<const Light*>(record.light));
    s_DamagedLevelCulls.push_back(lights);
    s_DamagedLevelRenderers.push_back(results.scene.visibleRenderers.size());
    RenderCameraLoop(camera, results);
}

// The player's integration of a single level, as far as these objects need it: registered, the render settings
// in their slot, every object checked before any wakes.
void IntegrateDamagedLevel(int, const std::string&, LoadedObjectQueue& queue)
{
    queue.RegisterAll();
    std::vector<Object*> settings;
    FindObjectsOfType(RenderSettings::GetClassIDStatic(), &settings, false);
    if (!settings.empty())
        GetManagerContext().SetManager(ManagerContext::kRenderSettings, settings.front());
    queue.AwakeObjects(kDidLoadFromDisk, true);
}

class DamagedLevelGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        // The texture objects' hooks before the classes start: the render settings' class start-up makes the
        // built-in textures, which are uploaded at once (the module installs the same hooks again after).
        InstallTextureObjectHooks();
        m_Engine.Start({Module::Objects, Module::Player, Module::Textures, Module::TextureObjects, Module::ShaderAssets,
                        Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Rendering,
                        Module::Persistence, Module::Lighting});
        if (HasFatalFailure())
            return;
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        SetCameraRenderLoopForTests(&RenderKeepingVisibleLights);
        s_DamagedLevelCulls.clear();
        s_DamagedLevelRenderers.clear();
        ResetLevelLoadHooks();
        SetLevelLoadHooks({.playerLoadLevelFromThread = &IntegrateDamagedLevel});
        // The forward path's light set-up of the lighting library, unless the module already installs it.
        if (GetForwardLightingHooks().computeForwardLightsBlock ==
            &ForwardLightingHooks::AppendAmbientOnlyLightsBlock) {
            SetForwardLightingHooks({.computeForwardLightsBlock = &ComputeForwardLightsBlock,
                                     .setupForwardBaseLights = &SetupForwardBaseLights,
                                     .setupForwardAddLight = &SetupForwardAddLight});
            m_InstalledForwardLights = true;
        }
        m_Folder = std::filesystem::temp_directory_path() / ("vexil-damaged-level-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override
    {
        if (m_InstalledForwardLights)
            ResetSeamTable<ForwardLightingHooks>();
        ResetLevelLoadHooks();
        SetCameraRenderLoopForTests(nullptr);
        PreloadManager::DestroyInstance();
        GetManagerContext().SetManager(ManagerContext::kRenderSettings, nullptr);
        for (Vexil::GameObject* gameObject : m_Made)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        std::vector<Object*> loaded;
        for (int classID : {Vexil::GameObject::GetClassIDStatic(), RenderSettings::GetClassIDStatic()})
            FindObjectsOfType(classID, &loaded, false);
        for (Object* object : loaded) {
            if (auto* gameObject = dynamic_cast<Vexil::GameObject*>(object))
                ObjectTest::DeleteGameObjectWithComponents(*gameObject);
            else
                DeleteObject(object);
        }
        MaterialTest::DeleteAllObjects();
        m_Engine.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
        GLESRenderTest::TearDown();
    }

    // The level file: a game object with a transform and a light per entry of the table, then the render
    // settings with exponential squared fog whose density, and the ambient intensity, are not numbers (or, not
    // damaged, with sound values in their place). The objects written are made here and gone once the file is.
    std::string WriteLightingLevel(const std::string& path, bool damaged)
    {
        SerializedFileBuilder level;
        std::vector<Vexil::GameObject*> sources;
        SInt64 pathID = 1;
        for (const DamagedLevelLight& entry : kDamagedLevelLights) {
            auto* gameObject = ObjectTest::MakeObject<Vexil::GameObject>();
            gameObject->SetName(entry.name);
            auto* transform = ObjectTest::MakeObject<Transform>();
            transform->Reset();
            gameObject->AddComponentWithoutNotification(transform);
            transform->SetPosition(entry.position);
            auto* light = ObjectTest::MakeObject<Light>();
            light->Reset();
            gameObject->AddComponentWithoutNotification(light);
            light->SetType(entry.type);
            light->SetRange(damaged ? entry.range : DamagedLevelSound(entry.range, 5));
            light->SetSpotAngle(damaged ? entry.spotAngle : DamagedLevelSound(entry.spotAngle, 50));
            light->SetIntensity(damaged ? entry.intensity : DamagedLevelSound(entry.intensity, 2));
            light->SetColor(ColorRGBAf(1, 0.5f, 0.25f, 1));
            gameObject->SetActiveFlagInternal(true);  // stored active, never activated here
            level.AddObject(*gameObject, pathID++);
            level.AddObject(*transform, pathID++);
            level.AddObject(*light, pathID++);
            sources.push_back(gameObject);
        }
        auto* settings = ObjectTest::MakeObject<RenderSettings>();
        settings->Reset();
        settings->SetAmbientMode(kAmbientFlat);
        settings->SetAmbientColors(ColorRGBAf(0.2f, 0.2f, 0.2f, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
        settings->SetAmbientIntensity(damaged ? kDamagedNaN : 0.5f);
        settings->SetFogMode(kFogExp2);
        settings->SetFogDensity(damaged ? kDamagedNaN : 0.05f);
        settings->SetUseFog(true);
        level.AddObject(*settings, pathID++);
        EXPECT_TRUE(level.WriteToFile(path));
        for (Vexil::GameObject* gameObject : sources)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        DeleteObject(settings);
        return path;
    }

    // The loaded light of the named game object.
    static Light* FindLoadedLight(const char* name)
    {
        std::vector<Object*> lights;
        FindObjectsOfType(Light::GetClassIDStatic(), &lights, false);
        for (Object* object : lights) {
            auto* light = static_cast<Light*>(object);
            if (light->GetGameObjectPtr() != nullptr && std::string(light->GetGameObject().GetName()) == name)
                return light;
        }
        return nullptr;
    }

    // A quad of two triangles at z = 5 across the middle of the view, drawn with the lit shader.
    void MakeLitQuad()
    {
        Vexil::Material* material =
            Vexil::Material::CreateWithShader(MaterialTest::MakeShader(DamagedLevelLitShader()), 0);
        LightingTest::MakeFacingQuad(m_Made, 1.0f, *material);
    }

    EngineTestScope m_Engine;
    std::vector<Vexil::GameObject*> m_Made;
    std::filesystem::path m_Folder;
    bool m_InstalledForwardLights = false;
};

TEST_F(DamagedLevelGLESTest, NonFiniteLightAndFogValuesTakeTheirResetValuesAndNoneReachesTheShaders)
{
    // With VEXIL_LEVEL_FUZZ_SEEDS naming a folder, the level and its undamaged twin are written there too: seeds
    // of the level file fuzz target (Tools/Player/TestData/LevelFileFuzzer/).
    if (const char* seeds = std::getenv("VEXIL_LEVEL_FUZZ_SEEDS")) {
        WriteLightingLevel(std::string(seeds) + "/lit-level", false);
        WriteLightingLevel(std::string(seeds) + "/damaged-lit-level", true);
    }
    const std::string path = WriteLightingLevel((m_Folder / "level1").string(), true);
    LoadLevelOperation* operation =
        LoadLevelOperation::Create(path, "", 1, LoadLevelOperation::kLoadLevelSingle, false);
    PreloadManager::Instance().CompleteAll();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();

    // Each damaged value is its reset value; the others are as stored.
    for (const DamagedLevelLight& entry : kDamagedLevelLights) {
        SCOPED_TRACE(entry.name);
        Light* light = FindLoadedLight(entry.name);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->GetType(), entry.type);
        EXPECT_EQ(light->GetRange(), std::isfinite(entry.range) ? entry.range : 10.0f);
        EXPECT_EQ(light->GetSpotAngle(), std::isfinite(entry.spotAngle) ? entry.spotAngle : 30.0f);
        EXPECT_EQ(light->GetIntensity(), std::isfinite(entry.intensity) ? entry.intensity : 1.0f);
        for (float value : {light->GetFinalColor().r, light->GetFinalColor().a, light->GetCotanHalfSpotAngle(),
                            light->GetInvCosHalfSpotAngle()})
            EXPECT_TRUE(std::isfinite(value));
    }
    RenderSettings* settings = GetRenderSettingsPtr();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetUseFog());
    EXPECT_EQ(settings->GetFogDensity(), 0.01f);
    EXPECT_EQ(settings->GetAmbientIntensity(), 1.0f);

    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
    camera.SetFieldOfView(60.0f);
    MakeLitQuad();
    GetCameraManager().RenderCameras();

    // Every light but the area light, damaged or not, is among the camera's visible lights.
    ASSERT_EQ(s_DamagedLevelCulls.size(), 1u);
    EXPECT_EQ(s_DamagedLevelRenderers[0], 1u);
    const std::set<const Light*> visible(s_DamagedLevelCulls[0].begin(), s_DamagedLevelCulls[0].end());
    for (const DamagedLevelLight& entry : kDamagedLevelLights) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(visible.count(FindLoadedLight(entry.name)), entry.visible ? 1u : 0u);
    }
    EXPECT_EQ(s_DamagedLevelCulls[0].size(), std::size(kDamagedLevelLights) - 1);

    // The values the frame handed the shaders: the main light's colour, the fog, the harmonics and the
    // vertex lights, and every other built-in vector and matrix, are finite.
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    auto vector = [&](const char* name) {
        return values.GetVectorParam(FastPropertyName::FromString(name).BuiltinIndex());
    };
    const Vector4f fog = vector("vexil_FogParams");
    EXPECT_FLOAT_EQ(fog.x, 0.01f * 1.2011224f);
    EXPECT_FLOAT_EQ(fog.y, 0.01f * 1.442695f);
    // The main light is the damaged sun at its reset intensity 1, more important than the sun at 0.75.
    const Vector4f lightColor = vector("_LightColor0");
    EXPECT_GT(lightColor.x, 0.0f);
    EXPECT_TRUE(std::isfinite(lightColor.x) && std::isfinite(lightColor.w)) << lightColor.x << " " << lightColor.w;
    for (const char* name : {"vexil_SHAr", "vexil_SHAg", "vexil_SHAb", "vexil_SHBr", "vexil_SHBg", "vexil_SHBb",
                             "vexil_SHC", "vexil_4LightPosX0", "vexil_4LightAtten0", "vexil_LightColor0"}) {
        const Vector4f v = vector(name);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w)) << name;
    }
    EXPECT_GT(vector("vexil_SHAr").w, 0.0f);  // the ambient, at its reset intensity
    for (int i = 0; i < kBuiltinVectorCount; ++i) {
        const Vector4f& v = values.GetVectorParam(i);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w))
            << "vector " << i;
    }
    for (int i = 0; i < kBuiltinMatrixCount; ++i) {
        const Matrix4x4f& m = values.GetMatrixParam(i);
        for (int e = 0; e < 16; ++e)
            EXPECT_TRUE(std::isfinite(m.m_Data[e])) << "matrix " << i << " element " << e;
    }

    // And the quad was drawn lit: the main light's and the ambient's red, the fog's blue.
    const std::array<uint8_t, 4> centre = ReadPixel(kSize / 2, kSize / 2);
    EXPECT_GT(int(centre[0]), 0);
    EXPECT_GT(int(centre[2]), 0);
}

}  // namespace
