// The forward path on the OpenGL ES 3 device over llvmpipe: a solid clear, then an orthographic depth-only
// overlay of one opaque quad and alpha-blended quads on three sorting layers. Flat colours are exact, blends
// within 1 of the blend of the expected order.
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderHooks.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Serialization/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/Assets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/TextureObjects/TextureObjectsRegistration.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;

// Clip-space positions straight through; the colour from _Color.
std::string ColourShader(const char* name, bool blended)
{
    const std::string programs =
        "SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 "
        "_glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 "
        "_Color; out lowp vec4 fragColor;\nvoid main() { fragColor = _Color; }\n#endif\n\" }\n";
    return std::string("Shader \"") + name + "\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { " +
           "Tags { \"Queue\"=\"" + (blended ? "Transparent" : "Geometry") + "\" } Pass { ZTest Always ZWrite Off " +
           "Cull Off " + (blended ? "Blend SrcAlpha OneMinusSrcAlpha " : "") + "Program \"vp\" { " + programs +
           " } } } }";
}

// A quad in clip space (the shader ignores the matrices) whose bounds say where it sorts: `depth` in front of
// the camera at the origin, which looks along +z.
class QuadRenderer : public BaseRenderer {
public:
    QuadRenderer(Mesh* quad, Vexil::Material* colour, uint32_t sortKey, float depth)
        : BaseRenderer(kRendererUnknown), m_Mesh(quad), m_Material(colour)
    {
        m_SortKey = sortKey;
        m_TransformInfo.worldMatrix.SetIdentity();
        m_TransformInfo.worldAABB = AABB(Vector3f(0, 0, depth), Vector3f(1, 1, 0.1f));
        m_TransformInfo.transformType = 0;
        ClearDirtyBytes();
    }
    void Render(int, const ShaderChannelAssignment& channels) override { DrawMeshRaw(channels, *m_Mesh, 0); }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<::Material> GetMaterial(int) const override
    {
        return PPtr<::Material>::FromInstanceID(m_Material->GetInstanceID());
    }
    void UpdateTransformInfo() override {}

private:
    Mesh* m_Mesh;
    Vexil::Material* m_Material;
};

// The overlay camera draws these in place of a scene cull.
std::vector<std::unique_ptr<QuadRenderer>>* s_Overlay = nullptr;
Camera* s_OverlayCamera = nullptr;

void RenderWithOverlay(Camera& camera, CameraCullResults& results)
{
    if (&camera == s_OverlayCamera) {
        for (const std::unique_ptr<QuadRenderer>& quad : *s_Overlay) {
            VisibleRendererEntry entry{};
            entry.transformInfo = quad->GetTransformInfo();
            entry.renderer = quad.get();
            results.scene.visibleRenderers.push_back(entry);
        }
    }
    RenderCameraLoop(camera, results);
}

class ForwardRenderGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        InitializeObjectSystem();
        InitializeObjectEventPool();
        InitializeDefaultResourceRegistry();
        RegisterSceneGraphClassLifecycles();
        RegisterBehaviourClassLifecycle();
        RegisterTextureObjectClassLifecycles();
        RegisterShaderAssetClassLifecycles();
        RegisterMeshClassLifecycles();
        RegisterRenderingClassLifecycles();
        InitializeClassRegistry();
        InitializeMessageHandlers();
        RunClassInitializeCallbacks();
        RunClassPostInitializeCallbacks();
        BuildMessageHandlerTable();
        InstallShaderAssetHooks();
        Tessary::CreateGlobalProperties();
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        SetCameraRenderHooks({.renderLoop = &RenderWithOverlay});
        s_Overlay = &m_Quads;
    }
    void TearDown() override
    {
        SetCameraRenderHooks({.renderLoop = &CameraRenderHooks::ClearOnly});
        s_Overlay = nullptr;
        s_OverlayCamera = nullptr;
        m_Quads.clear();
        for (Vexil::GameObject* gameObject : m_Made) {
            while (gameObject->GetComponentCount() > 0) {
                Vexil::Component* component = &gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
                gameObject->RemoveComponentAtIndex(gameObject->GetComponentCount() - 1);
                DeleteObject(component);
            }
            DeleteObject(gameObject);
        }
        MaterialTest::DeleteAllObjects();
        RunClassCleanupCallbacks();
        CleanupObjectEventPool();
        CleanupObjectSystem();
        CleanupDefaultResourceRegistry();
        Tessary::DestroyGlobalProperties();
        GLESRenderTest::TearDown();
    }
    template <class T>
    static T* Make(int classID)
    {
        return static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    Camera& MakeCamera(float depth, UInt32 clearFlags, const ColorRGBAf& color)
    {
        auto* gameObject = Make<Vexil::GameObject>(Vexil::GameObject::GetClassIDStatic());
        auto* transform = Make<Transform>(Transform::GetClassIDStatic());
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        auto* camera = Make<Camera>(Camera::GetClassIDStatic());
        camera->SetDepth(depth);
        camera->SetClearFlags(clearFlags);
        camera->SetBackgroundColor(color);
        gameObject->AddComponentInternal(camera);
        gameObject->Activate();
        m_Made.push_back(gameObject);
        return *camera;
    }
    // Clip-space rectangle.
    Mesh* MakeQuad(float x0, float y0, float x1, float y1)
    {
        Mesh* mesh = Make<Mesh>(Mesh::GetClassIDStatic());
        const Vector3f positions[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        const SInt32 indices[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(positions, 4);
        mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
        return mesh;
    }
    Vexil::Material* MakeColour(Shader* shader, const ColorRGBAf& colour)
    {
        Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
        material->SetColor(FastPropertyName::FromString("_Color"), colour);
        return material;
    }
    static void ExpectPixel(const Pixel& got, const Pixel& want, int tolerance)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(got[c]) - int(want[c])), tolerance) << "channel " << c;
    }
    // Source-over blends in the given order over the base, as 8-bit values.
    static Pixel Blend(std::array<float, 3> base, const std::vector<std::array<float, 4>>& layers)
    {
        for (const std::array<float, 4>& layer : layers)
            for (int c = 0; c < 3; ++c)
                base[size_t(c)] = layer[size_t(c)] * layer[3] + base[size_t(c)] * (1.0f - layer[3]);
        Pixel pixel{};
        for (int c = 0; c < 3; ++c)
            pixel[size_t(c)] = uint8_t(std::lround(base[size_t(c)] * 255.0f));
        pixel[3] = 255;
        return pixel;
    }

    std::vector<Vexil::GameObject*> m_Made;
    std::vector<std::unique_ptr<QuadRenderer>> m_Quads;
};

TEST_F(ForwardRenderGLESTest, OverlayDrawsOpaqueThenTransparentBySortingLayerAndDepth)
{
    MakeCamera(0, kClearSolidColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    Camera& overlay = MakeCamera(1, kClearDepthOnly, ColorRGBAf(1, 0, 1, 1));
    overlay.SetOrthographic(true);
    s_OverlayCamera = &overlay;
    Shader* flat = MaterialTest::MakeShader(ColourShader("Test/Flat", false));
    Shader* blended = MaterialTest::MakeShader(ColourShader("Test/Blended", true));

    // Left half: a flat yellow quad under everything transparent. The transparent quads cover the middle band.
    Mesh* left = MakeQuad(-1, -1, 0, 1);
    Mesh* band = MakeQuad(-1, -0.5f, 1, 0.5f);
    const std::array<float, 4> red{1, 0, 0, 0.5f}, green{0, 1, 0, 0.5f}, blue{0, 0, 1, 0.5f}, white{1, 1, 1, 0.25f};
    auto colour = [&](const std::array<float, 4>& c) {
        return MakeColour(blended, ColorRGBAf(c[0], c[1], c[2], c[3]));
    };
    // Added in an order the sort must undo: layer 1 green; layer 0 white (near) and red (far); layer -1 blue.
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, colour(green), MakeRendererSortKey(1, 0), 5.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, colour(white), MakeRendererSortKey(0, 0), 2.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, colour(red), MakeRendererSortKey(0, 0), 8.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, colour(blue), MakeRendererSortKey(-1, 0), 1.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(left, MakeColour(flat, ColorRGBAf(1, 1, 0, 1)),
                                                     MakeRendererSortKey(5, 0), 3.0f));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();

    const std::array<float, 3> clear{0.2f, 0.4f, 0.6f}, yellow{1, 1, 0};
    const std::vector<std::array<float, 4>> order{blue, red, white, green};
    ExpectPixel(ReadPixel(200, 230), Pixel{51, 102, 153, 255}, 0);  // the clear, outside every quad
    ExpectPixel(ReadPixel(50, 230), Pixel{255, 255, 0, 255}, 0);    // the flat quad alone
    ExpectPixel(ReadPixel(200, 128), Blend(clear, order), 1);
    ExpectPixel(ReadPixel(50, 128), Blend(yellow, order), 1);
}

}  // namespace
