// A camera on the vertex-lit path over a quad lit by the scene's lights, on the OpenGL ES device: the loop puts
// each light of the object's list into the device's fixed-function slots from 0 on and switches the slots after
// them off, and the scene's fixed-function ambient (half the render settings' ambient) reaches the vertex passes.
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/TestSupport/FacingQuadTestSupport.h"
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
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A "Vertex" pass showing what reaches it: the fixed-function ambient plus the colours of the eight device
// slots (a slot switched off has none), whatever their directions.
std::string SlotSumShader()
{
    std::string uniforms, sum;
    for (int i = 0; i < 8; ++i) {
        uniforms += "uniform highp vec4 vexil_LightColor" + std::to_string(i) + ";\n";
        sum += " + vexil_LightColor" + std::to_string(i) + ".rgb";
    }
    return "Shader \"Test/VertexLitSlots\" { SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } ZTest Always ZWrite "
           "Off Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 "
           "es\n#ifdef VERTEX\nin highp vec4 _glesVertex; uniform highp mat4 glstate_matrix_mvp;\nuniform highp vec4 "
           "glstate_lightmodel_ambient;\n" +
           uniforms +
           "out highp vec3 lit;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; lit = "
           "glstate_lightmodel_ambient.rgb" +
           sum +
           "; }\n#endif\n#ifdef FRAGMENT\nin highp vec3 lit; out lowp vec4 fragColor;\nvoid main() { fragColor = "
           "vec4(clamp(lit, 0.0, 1.0), 1.0); }\n#endif\n\" } } } } }";
}

class VertexLitGLESTest : public GLESSceneTest {
protected:
    void SetUp() override
    {
        if (!StartScene({Module::Lighting}, {.textureHooksFirst = true}))
            return;
        m_Settings = InstallManager<RenderSettings>(ManagerContext::kRenderSettings,
                                                    [](RenderSettings& settings) { settings.Reset(); });
    }

    Light& MakeDirectionalLight(const ColorRGBAf& colour)
    {
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Made);
        gameObject.GetTransformPtr()->SetPosition(Vector3f(0, 5, 0));
        auto* light = ObjectTest::MakeObject<Light>();
        light->Reset();
        light->SetType(kLightTypeDirectional);
        light->SetColor(colour);
        gameObject.AddComponentInternal(light);
        gameObject.Activate();
        return *light;
    }

    // A quad at z = 5 over the whole view of a camera at the origin looking along +Z.
    void MakeQuad()
    {
        Vexil::Material* material = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(SlotSumShader()), 0);
        LightingTest::MakeFacingQuad(m_Made, 10.0f, *material);
    }

    RenderSettings* m_Settings = nullptr;
};

// Three directional lights, then the last two disabled, then none: each frame the first slots hold the lights
// left, every slot after them is off (no stale light of the frame before), and the quad shows the flat ambient
// (0.4, 0.2, 0.6) halved plus the lights' colours.
TEST_F(VertexLitGLESTest, TheLightsFillTheFirstSlotsTheRestAreOffAndTheAmbientReachesThePass)
{
    m_Settings->SetAmbientMode(kAmbientFlat);
    m_Settings->SetAmbientColors(ColorRGBAf(0.4f, 0.2f, 0.6f, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    m_Settings->SetAmbientIntensity(1);
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
    camera.SetRenderingPathSetting(kRenderPathVertexLit);
    MakeQuad();
    Light* lights[3] = {&MakeDirectionalLight(ColorRGBAf(0.25f, 0, 0, 1)),
                        &MakeDirectionalLight(ColorRGBAf(0, 0.25f, 0, 1)),
                        &MakeDirectionalLight(ColorRGBAf(0, 0, 0.25f, 1))};
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (int enabled : {3, 1, 0}) {
        SCOPED_TRACE(enabled);
        for (int i = 0; i < 3; ++i)
            lights[i]->SetEnabled(i < enabled);
        GetCameraManager().RenderCameras();

        const float ambient[3] = {0.2f, 0.1f, 0.3f};
        float lightSum[3] = {0, 0, 0};
        for (int i = 0; i < enabled; ++i) {
            const ColorRGBAf c = lights[i]->GetFinalColor();
            lightSum[0] += c.r, lightSum[1] += c.g, lightSum[2] += c.b;
        }
        // The slots in use hold the enabled lights' colours, in any order; the others are off.
        float slotSum[3] = {0, 0, 0};
        for (int slot = 0; slot < 8; ++slot) {
            SCOPED_TRACE(slot);
            const Vector4f colour = values.GetVectorParam(kShaderVecLightColor0 + slot);
            if (slot < enabled)
                EXPECT_GT(std::max({colour.x, colour.y, colour.z}), 0.0f);
            else
                EXPECT_EQ(colour, Vector4f(0, 0, 0, 0));
            slotSum[0] += colour.x, slotSum[1] += colour.y, slotSum[2] += colour.z;
        }
        const auto pixel = ReadPixel(kSize / 2, kSize / 2);
        for (int channel = 0; channel < 3; ++channel) {
            SCOPED_TRACE(channel);
            EXPECT_NEAR(slotSum[channel], lightSum[channel], 1e-6f);
            EXPECT_NEAR(int(pixel[size_t(channel)]), std::lround((ambient[channel] + lightSum[channel]) * 255.0f), 1);
        }
    }
}

}  // namespace
