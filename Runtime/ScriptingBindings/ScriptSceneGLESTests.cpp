// A scene that a script behaviour builds for itself, drawn by the engine's cameras on the OpenGL ES 3 device over
// llvmpipe: a mesh, a material of the built-in unlit shader found by name and a point-filtered texture, all made
// by script calls, on a new game object with a mesh filter and a mesh renderer, seen by a camera on the script's
// own game object. Three frames: the renderer, then the same mesh handed to the cameras with Graphics.DrawMesh,
// then GL quads after the camera's render. Flat colours read back exactly.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptGLESRenderTest.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"

#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/Internal/ImmediatePass.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace VexilEngine {
namespace SceneTest {

// What the builder draws in a frame.
enum Step : int32_t { kRendererStep = 0, kDrawMeshStep = 1, kGLStep = 2 };

// Builds the scene in Start, then draws it the frame's way: its renderer, Graphics.DrawMesh from Update, or GL
// quads from OnPostRender of the camera it carries.
struct SceneBuilder : TransilBehaviour {
    TRANSIL_CLASS(SceneBuilder);
    TRANSIL_DECLARE_FIELD(int32_t, m_Step);
    TRANSIL_DECLARE_FIELD(Mesh*, m_Mesh);
    TRANSIL_DECLARE_FIELD(Material*, m_Material);
    TRANSIL_DECLARE_FIELD(MeshRenderer*, m_Renderer);
    TRANSIL_DECLARE_FIELD(GameObject*, m_Quad);

    void Start()
    {
        // A quad one unit each way of its centre, clockwise as the camera sees it; vertex colour (40, 80, 120).
        m_Mesh = Transil::New<Mesh>();
        m_Mesh->set_vertices(ArrayOf<Vector3>({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}));
        m_Mesh->set_uv(ArrayOf<Vector2>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
        const Color32 tint{40, 80, 120, 255};
        m_Mesh->set_colors32(ArrayOf<Color32>({tint, tint, tint, tint}));
        m_Mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));

        // White | red, point-filtered, clamped.
        auto* texture = Transil::New<Texture2D>(2, 1, 5, false);
        texture->SetPixels32(ArrayOf<Color32>({{255, 255, 255, 255}, {255, 0, 0, 255}}));
        texture->set_filterMode(0);
        texture->set_wrapMode(1);
        texture->Apply();

        m_Material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
        m_Material->CtorShader(Shader::Find(Transil::String::New("Vexil/Unlit")));
        m_Material->set_mainTexture(texture);

        // Half size, five units in front of the camera.
        m_Quad = Transil::New<GameObject>(Transil::String::New("Quad"));
        m_Quad->get_transform()->set_position(Vector3{0, 0, 5});
        m_Quad->get_transform()->set_localScale(Vector3{0.5f, 0.5f, 1});
        m_Quad->AddComponent<MeshFilter>()->set_sharedMesh(m_Mesh);
        m_Renderer = m_Quad->AddComponent<MeshRenderer>();
        m_Renderer->set_sharedMaterial(m_Material);

        // Orthographic, two units high: world x and y in -1..1 fill the screen.
        Camera* camera = get_gameObject()->AddComponent<Camera>();
        camera->set_clearFlags(CameraClearFlags::SolidColor);
        camera->set_orthographic(true);
        camera->set_orthographicSize(1);
    }

    void Update()
    {
        m_Renderer->set_enabled(m_Step == kRendererStep);
        // Full size over the right half of the screen.
        if (m_Step == kDrawMeshStep)
            Graphics::DrawMesh(m_Mesh,
                               Matrix4x4::TRS(Vector3{0.5f, 0, 5}, Quaternion::get_identity(), Vector3{0.5f, 1, 1}),
                               m_Material, 0);
    }

    // Two quads in the lower half of the screen: the left samples the white texel, the right the red one.
    void OnPostRender()
    {
        if (m_Step != kGLStep)
            return;
        m_Material->SetPass(0);
        GL::PushMatrix();
        GL::LoadOrtho();
        GL::Begin(GL::kQuads);
        for (float u : {0.25f, 0.75f}) {
            const float x0 = u < 0.5f ? 0.0f : 0.5f, x1 = x0 + 0.5f;
            GL::TexCoord2(u, 0.5f);
            GL::Vertex3(x0, 0.0f, 0);
            GL::Vertex3(x0, 0.5f, 0);
            GL::Vertex3(x1, 0.5f, 0);
            GL::Vertex3(x1, 0.0f, 0);
        }
        GL::End();
        GL::PopMatrix();
    }
};

TRANSIL_DEFINE_CLASS(SceneBuilder, "Game", "SceneBuilder", "TestScripts", TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(OnPostRender);
}

using Pixel = std::array<uint8_t, 4>;

class ScriptSceneGLESTest : public ScriptGLESRenderTest {
protected:
    void SetUp() override
    {
        ScriptGLESRenderTest::SetUp();
        if (!m_Ready)
            return;
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        m_Mapper = ObjectTest::MakeObject<ScriptMapper>();
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
        m_Mapper->AddShader(MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Unlit.shader")), "Vexil/Unlit");
    }
    void DeleteMadeObjects() override
    {
        // The script's game objects first, then what it made, materials before their shaders.
        for (SInt32 id : m_Scripts.m_Roots)
            if (::Object* root = GetInstanceIDMap()->FindObject(id))
                DestroyGameObjectHierarchy(*static_cast<Vexil::GameObject*>(root));
        m_Scripts.m_Roots.clear();
        DeleteObjectsOfClasses({Vexil::Material::GetClassIDStatic(), ::Shader::GetClassIDStatic(),
                                ::Mesh::GetClassIDStatic(), ::Texture2D::GetClassIDStatic()});
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
        DeleteObject(m_Mapper);
    }

    // The player's rendering part of a frame, through the hooks the rendering module installed: pending
    // renderers join the scene, the cameras draw, the frame's intermediate renderers go.
    static void RenderStep()
    {
        const PlayerRenderHooks& render = GetPlayerRenderHooks();
        render.updateAllRenderers();
        render.renderOffscreenCameras();
        render.renderCameras();
        render.endOfFrameRenderers();
    }
    // The pixel under a point of the screen, both in 0..1 from the lower left.
    Pixel At(float x, float y) { return ReadPixel(int(x * kSize), int(y * kSize)); }

    ScriptMapper* m_Mapper = nullptr;
};

TEST_F(ScriptSceneGLESTest, AScriptBuiltSceneDrawsThroughTheCamerasWithDrawMeshAndWithGL)
{
    Vexil::GameObject& holder = m_Scripts.MakeObject("Builder");
    auto* native = m_Scripts.AddScript(holder, SceneBuilder::StaticClass());
    ASSERT_NE(native, nullptr);
    auto* builder = static_cast<SceneBuilder*>(GetOrCreateScriptingObject(native));
    LifecycleTest::TestPlayerLoop loop;

    // The camera's default background, alpha included.
    const Pixel clear{49, 77, 121, 5};
    const Pixel vertexColour{40, 80, 120, 255};  // over the white texel
    const Pixel overRed{40, 0, 0, 255};
    const Pixel white{255, 255, 255, 255}, red{255, 0, 0, 255};
    struct Case {
        Step step;
        // Points across the middle row, then one in the upper quarter, and what each shows.
        std::vector<std::pair<std::array<float, 2>, Pixel>> expected;
    };
    const Case kCases[] = {
        // The renderer: the quad covers the centre half, white texel left of the middle, red right of it.
        {kRendererStep,
         {{{0.1f, 0.5f}, clear},
          {{0.3f, 0.5f}, vertexColour},
          {{0.7f, 0.5f}, overRed},
          {{0.9f, 0.5f}, clear},
          {{0.5f, 0.9f}, clear}}},
        // Graphics.DrawMesh: the right half of the screen, the renderer off.
        {kDrawMeshStep,
         {{{0.3f, 0.5f}, clear},
          {{0.6f, 0.5f}, vertexColour},
          {{0.9f, 0.5f}, overRed},
          {{0.6f, 0.1f}, vertexColour},
          {{0.6f, 0.99f}, vertexColour}}},
        // GL quads in white over the lower half, no vertex colour: the texels themselves.
        {kGLStep, {{{0.25f, 0.25f}, white}, {{0.75f, 0.25f}, red}, {{0.25f, 0.75f}, clear}, {{0.75f, 0.75f}, clear}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.step));
        builder->m_Step = c.step;
        loop.Frame();
        RenderStep();
        for (const auto& [point, pixel] : c.expected) {
            SCOPED_TRACE(testing::Message() << point[0] << ", " << point[1]);
            EXPECT_EQ(At(point[0], point[1]), pixel);
        }
    }
    ASSERT_NE(builder->m_Quad, nullptr);
    m_Scripts.m_Roots.push_back(builder->m_Quad->GetInstanceID());
}

}  // namespace SceneTest
}  // namespace VexilEngine
