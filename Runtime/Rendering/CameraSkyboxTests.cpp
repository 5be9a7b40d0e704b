// A camera's skybox point: only a camera that clears to the skybox and has a sky material draws it, between the
// command buffers of the two skybox events; any other camera runs neither.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Rendering/SkyboxHooks.h"
#include "Runtime/Rendering/TestSupport/DrawCommandTestSupport.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Vexil::Material* s_SkyMaterial = nullptr;
std::vector<std::string> s_SkyTrace;

float SkyOrder()
{
    const auto& floats = Tessary::GetGlobalProperties()->sheet.GetFloatsMap();
    const auto it = floats.find(FastPropertyName::FromString("_SkyOrder").index);
    return it != floats.end() ? it->second : -1.0f;
}

class CameraSkyboxTest : public DrawCommandTest::Fixture {
protected:
    EngineTestScope::Modules EngineModules() const override
    {
        return {Module::Objects,   Module::Player, Module::Textures,      Module::TextureObjects, Module::ShaderAssets,
                Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Rendering};
    }
    void SetUp() override
    {
        Fixture::SetUp();
        SetSkyboxHooks({.skyboxMaterial = [](const Camera&) { return s_SkyMaterial; },
                        .drawSkyboxForCamera =
                            [](Vexil::Material&, const Camera&) {
                                s_SkyTrace.push_back("sky after " + std::to_string(int(SkyOrder())));
                            }});
        s_SkyTrace.clear();
    }
    void TearDown() override
    {
        ResetSeamTable<SkyboxHooks>();
        s_SkyMaterial = nullptr;
        for (RenderingCommandBuffer* buffer : m_Buffers)
            buffer->Release();
        for (Vexil::GameObject* gameObject : m_Made)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        Fixture::TearDown();
    }
    Camera& MakeSkyCamera(UInt32 clearFlags)
    {
        Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, clearFlags, ColorRGBAf(0, 0, 0, 1));
        for (int event : {kCameraEventBeforeSkybox, kCameraEventAfterSkybox}) {
            auto* buffer = new RenderingCommandBuffer("Sky");
            buffer->SetGlobalFloat(FastPropertyName::FromString("_SkyOrder").index, float(event));
            camera.GetCommandBuffers().Add(event, *buffer);
            m_Buffers.push_back(buffer);
        }
        return camera;
    }

    std::vector<Vexil::GameObject*> m_Made;
    std::vector<RenderingCommandBuffer*> m_Buffers;
};

TEST_F(CameraSkyboxTest, OnlyASkyboxClearWithAMaterialDrawsBetweenTheSkyEvents)
{
    Vexil::Material& material = MakeMaterial("Shader \"Test/Sky\" { SubShader { Pass { } } }");
    struct Case {
        const char* name;
        UInt32 clearFlags;
        bool material;
        std::vector<std::string> trace;
        float orderAfter;
    };
    const Case kCases[] = {
        {"skybox with a material", kClearSkybox, true, {"sky after 14"}, 15.0f},
        {"skybox without a material", kClearSkybox, false, {}, -1.0f},
        {"solid colour", kClearSolidColor, true, {}, -1.0f},
        {"depth only", kClearDepthOnly, true, {}, -1.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Tessary::GetGlobalProperties()->sheet.SetFloat(FastPropertyName::FromString("_SkyOrder"), -1.0f);
        s_SkyTrace.clear();
        s_SkyMaterial = c.material ? &material : nullptr;
        MakeSkyCamera(c.clearFlags).RenderSkybox();
        EXPECT_EQ(s_SkyTrace, c.trace);
        EXPECT_EQ(SkyOrder(), c.orderAfter);
    }
}

}  // namespace
