// The GUI layer, lens flares and halos drawn by a camera on the OpenGL ES 3 device over llvmpipe with the
// engine's own built-in shaders: GUI texels exact, the added colours of flares and halos within 1.
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/FlareManager.h"
#include "Runtime/Rendering/GUILayer.h"
#include "Runtime/Rendering/GUITexture.h"
#include "Runtime/Rendering/HaloManager.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/TextureTexEnvHooks.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;

constexpr SInt64 kGUITextureShaderIdentifier = 9002;
SInt32 s_GUITextureShaderID = 0;

class ScreenEffectsGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::ShaderAssets,
                        Module::Rendering, Module::ScreenEffects});
        if (HasFatalFailure())
            return;
        m_Mapper = Make<ScriptMapper>(ScriptMapper::GetClassIDStatic());
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));

        // The built-in shaders from their sources: the GUI's found among the built-in resources, the flare's and
        // the halo's by name.
        s_GUITextureShaderID =
            MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Internal-GUITexture.shader"))->GetInstanceID();
        DefaultResourceRegistry::Instance().RegisterBuiltinResources([](const std::string&, SInt64 identifier) {
            return identifier == kGUITextureShaderIdentifier ? s_GUITextureShaderID : SInt32(0);
        });
        for (const char* file : {"Internal-Flare.shader", "Internal-Halo.shader"}) {
            Shader* shader = MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource(file));
            ASSERT_TRUE(shader->IsSupported()) << file;
            m_Mapper->AddShader(shader, shader->GetDeclaredName());
        }
        m_Ready = true;
    }
    void TearDown() override
    {
        if (m_Ready) {
            GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
            for (Vexil::GameObject* gameObject : m_Made)
                ObjectTest::DeleteGameObjectWithComponents(*gameObject);
            MaterialTest::DeleteAllObjects();
        }
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }
    template <class T>
    static T* Make(int classID)
    {
        return static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    Vexil::GameObject& MakeGameObject() { return RenderingTest::MakeTransformObject(m_Made); }
    // A camera at the origin looking down +z, clearing to black, with a layer component of that class (0: none).
    Camera& MakeCamera(int layerClassID = 0)
    {
        Vexil::GameObject& gameObject = MakeGameObject();
        auto* camera = Make<Camera>(Camera::GetClassIDStatic());
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        gameObject.AddComponentInternal(camera);
        if (layerClassID != 0)
            gameObject.AddComponentInternal(Make<Behaviour>(layerClassID));
        gameObject.Activate();
        return *camera;
    }
    // One row of RGBA texels, sampled without filtering.
    static Texture2D* MakeTexture(const std::vector<UInt8>& rgba)
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(int32_t(rgba.size() / 4), 1, kTexFormatRGBA32, 0));
        std::memcpy(texture->GetTexData()->GetData(), rgba.data(), rgba.size());
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->AwakeFromLoad(kDefaultAwakeFromLoad);
        return texture;
    }
    GUITexture& MakeGUITexture(Texture* texture, const Rectf& inset, float z)
    {
        Vexil::GameObject& gameObject = MakeGameObject();
        gameObject.GetTransformPtr()->SetLocalPosition(Vector3f(0, 0, z));
        gameObject.GetTransformPtr()->SetLocalScale(Vector3f(0, 0, 1));
        auto* element = Make<GUITexture>(GUITexture::GetClassIDStatic());
        element->Reset();
        element->SetPixelInset(inset);
        element->SetTexture(texture);
        gameObject.AddComponentInternal(element);
        gameObject.Activate();
        return *element;
    }
    static void RenderFrame()
    {
        GetCameraManager().RenderOffscreenCameras();
        GetCameraManager().RenderCameras();
    }
    static void ExpectPixel(const Pixel& got, const Pixel& want, int tolerance)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(got[size_t(c)]) - int(want[size_t(c)])), tolerance)
                << "channel " << c << " got " << int(got[0]) << "," << int(got[1]) << "," << int(got[2]);
    }

    EngineTestScope m_Engine;
    std::vector<Vexil::GameObject*> m_Made;
    ScriptMapper* m_Mapper = nullptr;
    bool m_Ready = false;
};

TEST_F(ScreenEffectsGLESTest, TheGUILayerDrawsTexturesTexelForTexelWithGreaterZOnTop)
{
    MakeCamera(GUILayer::GetClassIDStatic());
    // Two texels over a 128 x 64 rect: the left half the first, the right half the second.
    Texture* twoTexels = MakeTexture({200, 50, 10, 255, 20, 100, 240, 255});
    MakeGUITexture(twoTexels, Rectf(64, 64, 128, 64), 1);
    // A third texel over the right part at a greater z, made first (lower instance ID).
    MakeGUITexture(MakeTexture({0, 255, 0, 255}), Rectf(160, 64, 64, 32), 2);
    RenderFrame();
    ExpectPixel(ReadPixel(70, 70), Pixel{200, 50, 10, 255}, 0);
    ExpectPixel(ReadPixel(127, 120), Pixel{200, 50, 10, 255}, 0);
    ExpectPixel(ReadPixel(130, 120), Pixel{20, 100, 240, 255}, 0);
    ExpectPixel(ReadPixel(170, 70), Pixel{0, 255, 0, 255}, 0);
    ExpectPixel(ReadPixel(170, 100), Pixel{20, 100, 240, 255}, 0);
    ExpectPixel(ReadPixel(63, 70), Pixel{0, 0, 0, 255}, 0);
    ExpectPixel(ReadPixel(100, 128), Pixel{0, 0, 0, 255}, 0);
}

TEST_F(ScreenEffectsGLESTest, DrawGUITextureMapsTheSourceRectOntoTheScreenRect)
{
    Texture* twoTexels = MakeTexture({200, 50, 10, 255, 20, 100, 240, 255});
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
    LoadPixelMatrix(Rectf(0, 0, kSize, kSize), Device(), true, false);
    // The right half of the texture over the whole rect.
    DrawGUITexture(Rectf(64, 64, 128, 64), twoTexels, Rectf(0.5f, 0, 0.5f, 1), 0, 0, 0, 0,
                   ColorRGBA32(128, 128, 128, 128), nullptr);
    ExpectPixel(ReadPixel(66, 66), Pixel{20, 100, 240, 255}, 0);
    ExpectPixel(ReadPixel(189, 125), Pixel{20, 100, 240, 255}, 0);
    ExpectPixel(ReadPixel(63, 66), Pixel{0, 0, 0, 255}, 0);
    // Borders make it a nine-slice over the whole texture: its left column keeps the first texel.
    DrawGUITexture(Rectf(64, 160, 128, 64), twoTexels, 1, 1, 0, 0, ColorRGBA32(128, 128, 128, 128));
    ExpectPixel(ReadPixel(64, 170), Pixel{200, 50, 10, 255}, 0);
    ExpectPixel(ReadPixel(191, 170), Pixel{20, 100, 240, 255}, 0);
}

TEST_F(ScreenEffectsGLESTest, AFlareAddsItsElementColourAroundTheLight)
{
    MakeCamera(FlareLayer::GetClassIDStatic());
    Flare flare;
    flare.flareTexture = MakeTexture({255, 255, 255, 255})->GetInstanceID();
    flare.textureLayout = 2;  // the whole sheet is one image
    FlareElement element;
    element.size = 20;
    element.color = ColorRGBAf(1, 0.5f, 0.25f, 1);
    flare.elements.push_back(element);
    const int handle = GetFlareManager().AddFlare();
    GetFlareManager().UpdateFlare(handle, &flare, Vector3f(0, 0, 10), false, ColorRGBAf(1, 1, 1, 1), 6, 1, 3);
    // Without a time manager a frame counts as one second: fully faded in at once.
    RenderFrame();
    ExpectPixel(ReadPixel(kSize / 2, kSize / 2), Pixel{255, 128, 64, 255}, 1);
    ExpectPixel(ReadPixel(2, 2), Pixel{0, 0, 0, 255}, 0);
    GetFlareManager().RemoveFlare(handle);
}

// The halo manager is one of the camera manager's renderables: the scene loops of both paths reach it at its
// queue while they draw the camera's frame.
TEST_F(ScreenEffectsGLESTest, AHaloAddsItsColourAtItsCentreOnEitherPath)
{
    Camera& camera = MakeCamera();
    auto* halos = Make<HaloManager>(HaloManager::GetClassIDStatic());
    halos->AwakeFromLoad(0);
    const SInt32 handle = halos->AddHalo();
    for (const int path : {int(kRenderPathForward), int(kRenderPathVertexLit)}) {
        SCOPED_TRACE(path);
        camera.SetRenderingPathSetting(path);
        halos->UpdateHalo(handle, ColorRGBA32(200, 100, 50, 255), 1, Vector3f(0, 0, 5), 1);
        RenderFrame();
        ExpectPixel(ReadPixel(kSize / 2, kSize / 2), Pixel{200, 100, 50, 255}, 1);
        ExpectPixel(ReadPixel(2, 2), Pixel{0, 0, 0, 255}, 0);
        // Nearer than its radius it is not drawn.
        halos->UpdateHalo(handle, ColorRGBA32(200, 100, 50, 255), 1, Vector3f(0, 0, 0.5f), 1);
        RenderFrame();
        ExpectPixel(ReadPixel(kSize / 2, kSize / 2), Pixel{0, 0, 0, 255}, 0);
    }
    DeleteObject(halos);
    // Gone from the renderables with the manager: the next frame draws without it.
    EXPECT_TRUE(GetCameraManager().GetRenderables().empty());
    RenderFrame();
}

}  // namespace
