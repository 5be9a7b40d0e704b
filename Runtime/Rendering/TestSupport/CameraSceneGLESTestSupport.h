#pragma once
// The camera-scene fixture of the render-path pixel tests: the rendering classes registered, a script mapper,
// the temporary pool, cameras made on game objects, clip-space quads drawn by a stand-in renderer, command
// buffers and image filters, and the pixel helpers the tests compare with.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilBehaviourServices.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace CameraSceneTest {

using Pixel = std::array<uint8_t, 4>;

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

// The overlay camera draws these (and the scene objects' renderers listed) in place of a scene cull.
inline std::vector<std::unique_ptr<QuadRenderer>>* s_Overlay = nullptr;
inline std::vector<BaseRenderer*>* s_OverlayRenderers = nullptr;
inline Camera* s_OverlayCamera = nullptr;

inline void RenderWithOverlay(Camera& camera, CameraCullResults& results)
{
    if (&camera == s_OverlayCamera) {
        auto see = [&](BaseRenderer& renderer) {
            VisibleRendererEntry entry{};
            entry.transformInfo = renderer.GetTransformInfo();
            entry.renderer = &renderer;
            results.scene.visibleRenderers.push_back(entry);
        };
        for (const std::unique_ptr<QuadRenderer>& quad : *s_Overlay)
            see(*quad);
        for (BaseRenderer* renderer : *s_OverlayRenderers)
            see(*renderer);
    }
    RenderCameraLoop(camera, results);
}

// Cameras over the object system on the OpenGL ES device (3, or 2 when the fixture asks), each drawing through the real camera loop; the
// overlay camera sees the fixture's quads and listed renderers in place of a scene cull.
class GLESTest : public GLESRenderTest {
protected:
    // api: the OpenGL ES version of the context (2 or 3).
    explicit GLESTest(int api = 3) : GLESRenderTest(api) {}
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        // Beside the modules: the image filters' behaviours, without the script runtime, and the device's quality
        // settings.
        RegisterTransilBehaviourClassLifecycle();
        RegisterQualitySettingsClassLifecycle();
        m_Engine.Start({Module::Objects, Module::Player, Module::Textures, Module::TextureObjects, Module::ShaderAssets,
                        Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Rendering});
        if (HasFatalFailure())
            return;
        m_Mapper = Make<ScriptMapper>(ScriptMapper::GetClassIDStatic());
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        SetCameraRenderLoopForTests(&RenderWithOverlay);
        s_Overlay = &m_Quads;
        s_OverlayRenderers = &m_Renderers;
    }
    void TearDown() override
    {
        SetCameraRenderLoopForTests(nullptr);
        RenderTexture::SetActive(nullptr);
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
        s_Overlay = nullptr;
        s_OverlayRenderers = nullptr;
        m_Renderers.clear();
        s_OverlayCamera = nullptr;
        m_Quads.clear();
        for (Vexil::GameObject* gameObject : m_Made)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        for (RenderingCommandBuffer* buffer : m_Buffers)
            buffer->Release();
        MaterialTest::DeleteAllObjects();
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }
    template <class T>
    static T* Make(int classID)
    {
        return static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    Camera& MakeCamera(float depth, UInt32 clearFlags, const ColorRGBAf& color)
    {
        return RenderingTest::MakeCameraObject(m_Made, depth, clearFlags, color);
    }
    // Clip-space rectangle at clip depth z.
    Mesh* MakeQuad(float x0, float y0, float x1, float y1, float z = 0.0f)
    {
        Mesh* mesh = Make<Mesh>(Mesh::GetClassIDStatic());
        const Vector3f positions[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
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
            EXPECT_LE(std::abs(int(got[c]) - int(want[c])), tolerance)
                << "channel " << c << " got " << int(got[0]) << "," << int(got[1]) << "," << int(got[2]);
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

    // A shader listed in the script mapper under its name.
    Shader* MakeMappedShader(const std::string& source)
    {
        Shader* shader = MaterialTest::MakeShader(source);
        m_Mapper->AddShader(shader, shader->GetDeclaredName());
        return shader;
    }
    // A buffer in the camera's list of the event (the fixture drops its own reference at the end).
    RenderingCommandBuffer& AddBuffer(Camera& camera, int event, const char* name)
    {
        auto* buffer = new RenderingCommandBuffer(name);
        camera.GetCommandBuffers().Add(event, *buffer);
        m_Buffers.push_back(buffer);
        return *buffer;
    }
    // A behaviour of the camera's game object running the callback as an image filter.
    void AddFilter(Camera& camera, RenderImageFilterCallback callback, bool opaque)
    {
        auto* behaviour = Make<TransilBehaviour>(TransilBehaviour::GetClassIDStatic());
        camera.GetGameObject().AddComponentInternal(behaviour);
        camera.AddImageFilter(ImageFilter{behaviour, callback, false, opaque});
    }
    static Pixel ToPixel(float r, float g, float b)
    {
        return Pixel{uint8_t(std::lround(r * 255.0f)), uint8_t(std::lround(g * 255.0f)),
                     uint8_t(std::lround(b * 255.0f)), 255};
    }

    EngineTestScope m_Engine;
    std::vector<Vexil::GameObject*> m_Made;
    std::vector<std::unique_ptr<QuadRenderer>> m_Quads;
    std::vector<RenderingCommandBuffer*> m_Buffers;
    std::vector<BaseRenderer*> m_Renderers;
    ScriptMapper* m_Mapper = nullptr;
};

}  // namespace CameraSceneTest
