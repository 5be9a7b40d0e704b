// The sky's drawing forms on the OpenGL ES 3 device: a material of six passes draws the six faces, one of five or
// seven passes the sphere once for each pass of light mode always, vertex or forward base; both buffers go at
// release (the device's list of live vertex buffers).
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Lighting/SkyboxDrawing.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The base fixture supplies the OpenGL ES device and the engine modules run on top of it, so
// set-up goes from device to hooks to modules and tear-down goes back the other way.
class SkyboxDrawingGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so without this return the
        // modules would start with no working device.
        if (HasFatalFailure())
            return;
        InstallTextureObjectHooks();
        m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::ShaderAssets});
    }
    void TearDown() override
    {
        // The buffers belong to the device, so they must go while it still exists. A test that
        // stopped early at an ASSERT leaves them to this call.
        ReleaseSkyboxBuffers();
        MaterialTest::DeleteAllObjects();
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }
    // A material of one flat pass per light mode given ("": no tag).
    static Vexil::Material* MakeSkyMaterial(const std::vector<std::string>& lightModes)
    {
        std::string source = "Shader \"Test/Sky\" { SubShader {";
        for (const std::string& mode : lightModes) {
            source += " Pass { ";
            // An empty mode writes no Tags block; the expected counts below treat such a pass as
            // light mode always.
            if (!mode.empty())
                source += "Tags { \"LightMode\"=\"" + mode + "\" } ";
            source +=
                "ZTest Always ZWrite Off Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex "
                "\"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nuniform highp mat4 "
                "glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                "#ifdef FRAGMENT\nout lowp vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n#endif\n\" "
                "} } }";
        }
        source += " } Fallback Off }";
        Shader* shader = MaterialTest::MakeShader(source);
        EXPECT_TRUE(shader->IsSupported());
        return Vexil::Material::CreateWithShader(shader, 0);
    }
    int LiveVertexBuffers()
    {
        int count = 0;
        Device().ForEachVertexBuffer([&](VertexBuffer*) { ++count; });
        return count;
    }

    EngineTestScope m_Engine;
};

TEST_F(SkyboxDrawingGLESTest, SixPassesDrawTheFacesOtherCountsTheSphere)
{
    // The triangles come as a flat list of corners, three each, so the list's size is the vertex
    // count of one sphere draw.
    const int sphereVertices = int(BuildSkySphereTriangles().size());
    struct Case {
        const char* name;
        std::vector<std::string> modes;
        int draws;
        int vertices;
    };
    // In "five" the untagged, Vertex and ForwardBase passes draw the sphere, so 3. In "seven"
    // Always, the two untagged passes and Vertex make 4, while ForwardAdd, Deferred and Meta are
    // skipped. "six" ignores the sphere: 6 faces of 6 vertices are 36.
    const Case kCases[] = {
        {"six", {"", "", "", "", "", ""}, 6, 36},
        {"five", {"", "Vertex", "ForwardBase", "ForwardAdd", "ShadowCaster"}, 3, 3 * sphereVertices},
        {"seven", {"Always", "ForwardAdd", "", "", "Deferred", "Vertex", "Meta"}, 4, 4 * sphereVertices},
    };
    const int before = LiveVertexBuffers();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Vexil::Material* material = MakeSkyMaterial(c.modes);
        // The pass count picks the drawing form, so a lost pass would make the counts below
        // meaningless; the test stops here instead.
        ASSERT_EQ(material->GetPassCount(), int(c.modes.size()));
        Device().GetFrameStats().ResetFrame();
        DrawSkyboxPasses(*material);
        EXPECT_EQ(Device().GetFrameStats().drawCalls, c.draws);
        EXPECT_EQ(Device().GetFrameStats().drawVertices, c.vertices);
    }
    // The first case makes the face buffer, the second the sphere buffer, and the third reuses the
    // sphere's, so three cases add two buffers.
    EXPECT_EQ(LiveVertexBuffers(), before + 2);
    ReleaseSkyboxBuffers();
    EXPECT_EQ(LiveVertexBuffers(), before);
}

}  // namespace
