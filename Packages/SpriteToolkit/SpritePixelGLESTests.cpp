// Sprites drawn through a toolkit camera on the OpenGL ES 3 device over llvmpipe with the toolkit's sprite shader: one world unit per native
// pixel from the lower left of a 256 x 256 screen, an atlas of flat cells with a one-texel white marker in each
// cell's lower-left corner, point filtered. Each sprite's rectangle is checked to the pixel on both sides of
// every edge, and the marker where the flip puts it.
#include "Packages/SpriteToolkit/ShapedSprites.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteAnimation.h"
#include "Packages/SpriteToolkit/StaticSpriteBatcher.h"
#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace SpritePixelGLESTestsFile {

namespace {

using namespace SpriteToolkit;
namespace VE = VexilEngine;

using PixelRGBA = std::array<uint8_t, 4>;

constexpr int kAtlasTexels = 32;
// Cell colours of the atlas, by cell (8 x 8 texels each, four across).
const PixelRGBA kCellColours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
const PixelRGBA kMarker{255, 255, 255, 255};

VE::Texture2D* MakeAtlas()
{
    auto* texture = Transil::New<VE::Texture2D>(kAtlasTexels, kAtlasTexels, VE::Texture2D::kFormatARGB32, false);
    auto* pixels = Transil::Array<VE::Color32>::New(kAtlasTexels * kAtlasTexels);
    for (int y = 0; y < kAtlasTexels; ++y)
        for (int x = 0; x < kAtlasTexels; ++x) {
            PixelRGBA c = y < 8 ? kCellColours[x / 8] : PixelRGBA{0, 0, 0, 255};
            if (y < 8 && x % 8 == 0 && y == 0)
                c = kMarker;
            (*pixels)[y * kAtlasTexels + x] = VE::Color32{c[0], c[1], c[2], c[3]};
        }
    texture->SetPixels32(pixels);
    texture->set_filterMode(0);
    texture->set_wrapMode(1);
    texture->Apply();
    return texture;
}

// Cell i of the atlas as an 8 x 8 texel quad, its origin at its lower-left corner, one unit per texel.
sk2dSpriteDefinition* CellDefinition(int cell, VE::Material* material)
{
    auto* d = Transil::New<sk2dSpriteDefinition>();
    d->name = Transil::String::New(("cell" + std::to_string(cell)).c_str());
    auto* positions = Transil::Array<VE::Vector3>::New(4);
    auto* uvs = Transil::Array<VE::Vector2>::New(4);
    const float u0 = cell * 8.0f / kAtlasTexels, u1 = (cell + 1) * 8.0f / kAtlasTexels, v1 = 8.0f / kAtlasTexels;
    const VE::Vector3 corners[4] = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}};
    const VE::Vector2 coords[4] = {{u0, 0}, {u1, 0}, {u0, v1}, {u1, v1}};
    for (int i = 0; i < 4; ++i) {
        (*positions)[i] = corners[i];
        (*uvs)[i] = coords[i];
    }
    d->positions = positions;
    d->uvs = uvs;
    d->normals = Transil::Array<VE::Vector3>::New(0);
    d->tangents = Transil::Array<VE::Vector4>::New(0);
    d->boundsData = Transil::Array<VE::Vector3>::New(2);
    (*d->boundsData)[0] = VE::Vector3{4, 4, 0};
    (*d->boundsData)[1] = VE::Vector3{8, 8, 0};
    d->untrimmedBoundsData = Transil::Array<VE::Vector3>::New(2);
    (*d->untrimmedBoundsData)[0] = VE::Vector3{4, 4, 0};
    (*d->untrimmedBoundsData)[1] = VE::Vector3{8, 8, 0};
    d->texelSize = VE::Vector2{1, 1};
    d->material = material;
    return d;
}

class SpritePixelGLESTest : public GLESRenderTest {
protected:
    struct Scripts : LifecycleTest::ScriptBehaviourTest {
        void TestBody() override {}
        void RegisterClasses() override
        {
            InitializeDefaultResourceRegistry();
            RegisterRuntimeClassLifecycles();
        }
        using ScriptBehaviourTest::m_Roots;
        using ScriptBehaviourTest::SetUp;
        using ScriptBehaviourTest::TearDown;
    };

    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterHeadlessKeyboardInternalCalls();
        SetInternalCallRegistrationList(&::RegisterScriptingBindings);
        m_Scripts.SetUp();
        if (HasFatalFailure())
            return;
        InstallRuntimeHooks();
        Tessary::CreateGlobalProperties();
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectFromClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
        std::ifstream source(std::string(VEXIL_SPRITE_CONTENT_DIR) + "/BlendVertexColor.shader", std::ios::binary);
        ASSERT_TRUE(source.good());
        std::stringstream text;
        text << source.rdbuf();
        m_Mapper->AddShader(MaterialTest::MakeShader(text.str()), "sk2d/BlendVertexColor");
        sk2dCamera::ResetStatics();
        sk2dUpdateManager::ResetStatics();
        m_Ready = true;
    }
    void TearDown() override
    {
        if (m_Ready) {
            sk2dCamera::ResetStatics();
            sk2dUpdateManager::ResetStatics();
            // The test's objects and those the toolkit made for them (its camera's, say).
            ObjectTest::DestroyEveryGameObject();
            m_Scripts.m_Roots.clear();
            for (int classID : {Vexil::Material::GetClassIDStatic(), ::Shader::GetClassIDStatic(),
                                ::Mesh::GetClassIDStatic(), ::Texture2D::GetClassIDStatic()}) {
                std::vector<::Object*> made;
                FindObjectsOfType(classID, &made, false);
                for (::Object* object : made)
                    DeleteObject(object);
            }
            GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
            DeleteObject(m_Mapper);
            Tessary::DestroyGlobalProperties();
            m_Scripts.TearDown();
            CleanupDefaultResourceRegistry();
        }
        GLESRenderTest::TearDown();
    }

    VE::GameObject* Root(const char* name, bool drawable)
    {
        auto* go = Transil::New<VE::GameObject>(Transil::String::New(name));
        if (drawable) {
            go->AddComponent<VE::MeshFilter>();
            go->AddComponent<VE::MeshRenderer>();
        }
        m_Scripts.m_Roots.push_back(go->GetInstanceID());
        return go;
    }
    static void RenderFrame()
    {
        const PlayerRenderHooks& render = GetPlayerRenderHooks();
        render.updateAllRenderers();
        render.renderOffscreenCameras();
        render.renderCameras();
        render.endOfFrameRenderers();
    }
    // The rectangle [x0, x1) x [y0, y1) of screen pixels shows `inside` along its edges, and the pixels just
    // outside each edge do not.
    void ExpectRectangle(int x0, int y0, int x1, int y1, PixelRGBA inside)
    {
        const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        EXPECT_EQ(ReadPixel(x0, my), inside) << "left edge at " << x0;
        EXPECT_EQ(ReadPixel(x1 - 1, my), inside) << "right edge at " << x1;
        EXPECT_EQ(ReadPixel(mx, y1 - 1), inside) << "top edge at " << y1;
        EXPECT_EQ(ReadPixel(mx, y0), inside) << "bottom edge at " << y0;
        EXPECT_NE(ReadPixel(x0 - 1, my), inside) << "outside left of " << x0;
        EXPECT_NE(ReadPixel(x1, my), inside) << "outside right of " << x1;
        EXPECT_NE(ReadPixel(mx, y1), inside) << "outside above " << y1;
        EXPECT_NE(ReadPixel(mx, y0 - 1), inside) << "outside below " << y0;
    }

    Scripts m_Scripts;
    ScriptMapper* m_Mapper = nullptr;
    bool m_Ready = false;
};

TEST_F(SpritePixelGLESTest, SpritesLandOnExactPixelsThroughTheToolkitCamera)
{
    auto* material = static_cast<VE::Material*>(Transil::NewObject(VE::Material::StaticClass()));
    material->CtorShader(VE::Shader::Find(Transil::String::New("sk2d/BlendVertexColor")));
    material->set_mainTexture(MakeAtlas());

    VE::GameObject* atlasHolder = Root("Atlas", false);
    auto* collection = atlasHolder->AddComponent<sk2dSpriteCollectionData>();
    collection->version = sk2dSpriteCollectionData::CURRENT_VERSION;
    collection->spriteDefinitions = Transil::Array<sk2dSpriteDefinition*>::New(4);
    for (int i = 0; i < 4; ++i)
        (*collection->spriteDefinitions)[i] = CellDefinition(i, material);
    collection->materials = Transil::Array<VE::Material*>::New(1);
    (*collection->materials)[0] = material;

    // The camera: one unit per native pixel, the origin at the lower left, 10 units in front of the sprites.
    VE::GameObject* eye = Root("Eye", false);
    eye->get_transform()->set_position(VE::Vector3{0, 0, -10});
    auto* engineCamera = eye->AddComponent<VE::Camera>();
    engineCamera->set_clearFlags(VE::CameraClearFlags::SolidColor);
    auto* camera = eye->AddComponent<sk2dCamera>();
    camera->nativeResolutionWidth = kSize;
    camera->nativeResolutionHeight = kSize;
    camera->cameraSettings->projection = ProjectionType::Orthographic;  // the upgrade took the engine camera's
    camera->cameraSettings->orthographicPixelsPerMeter = 1;
    camera->cameraSettings->orthographicOrigin = OrthographicOrigin::BottomLeft;

    auto place = [&](VE::GameObject* go, float x, float y) { go->get_transform()->set_position(VE::Vector3{x, y, 0}); };
    // A simple sprite of cell 0 at (16, 16), and a flipped one of cell 1 whose right edge is at 72.
    VE::GameObject* plainHolder = Root("Plain", true);
    place(plainHolder, 16, 16);
    sk2dSprite::AddComponentById(plainHolder, collection, 0);
    VE::GameObject* flippedHolder = Root("Flipped", true);
    place(flippedHolder, 72, 16);
    sk2dSprite* flipped = sk2dSprite::AddComponentById(flippedHolder, collection, 1);
    flipped->set_FlipX(true);
    // A sliced sprite of cell 2 stretched to 24 x 16 at (96, 16); a tiled one of cell 3 over 20 x 8 at (16, 64);
    // a clipped one of cell 0 showing its left half at (64, 64).
    VE::GameObject* slicedHolder = Root("Sliced", true);
    place(slicedHolder, 96, 16);
    auto* sliced = sk2dBaseSprite::AddComponent<sk2dSlicedSprite>(slicedHolder, collection, 2);
    sliced->set_dimensions(VE::Vector2{24, 16});
    VE::GameObject* tiledHolder = Root("Tiled", true);
    place(tiledHolder, 16, 64);
    auto* tiled = sk2dBaseSprite::AddComponent<sk2dTiledSprite>(tiledHolder, collection, 3);
    tiled->set_dimensions(VE::Vector2{20, 8});
    VE::GameObject* clippedHolder = Root("Clipped", true);
    place(clippedHolder, 64, 64);
    auto* clipped = sk2dBaseSprite::AddComponent<sk2dClippedSprite>(clippedHolder, collection, 0);
    clipped->set_clipTopRight(VE::Vector2{0.5f, 1});

    // An animated sprite at (96, 64) looping cells 0 to 3 at 10 frames a second; a batch of cells 2 and 3 at
    // (16, 112) and (24, 112); a sprite of cell 1 anchored 8 pixels in from the screen's upper right.
    VE::GameObject* animatedHolder = Root("Animated", true);
    place(animatedHolder, 96, 64);
    sk2dSprite::AddComponentById(animatedHolder, collection, 0);
    auto* library = animatedHolder->AddComponent<sk2dSpriteAnimation>();
    auto* clip = Transil::New<sk2dSpriteAnimationClip>();
    clip->name = Transil::String::New("Cycle");
    clip->fps = 10;
    clip->frames = Transil::Array<sk2dSpriteAnimationFrame*>::New(4);
    for (int i = 0; i < 4; ++i) {
        auto* frame = Transil::New<sk2dSpriteAnimationFrame>();
        frame->spriteCollection = collection;
        frame->spriteId = i;
        (*clip->frames)[i] = frame;
    }
    library->clips = Transil::Array<sk2dSpriteAnimationClip*>::New(1);
    (*library->clips)[0] = clip;
    auto* animator = animatedHolder->AddComponent<sk2dSpriteAnimator>();
    animator->set_Library(library);
    animator->PlayByName(Transil::String::New("Cycle"));

    VE::GameObject* batchHolder = Root("Batch", true);
    auto* batcher = batchHolder->AddComponent<sk2dStaticSpriteBatcher>();
    batcher->version = sk2dStaticSpriteBatcher::CURRENT_VERSION;
    batcher->batchedSprites = Transil::Array<sk2dBatchedSprite*>::New(2);
    for (int i = 0; i < 2; ++i) {
        auto* entry = Transil::New<sk2dBatchedSprite>();
        entry->spriteCollection = collection;
        entry->spriteId = 2 + i;
        entry->relativeMatrix = VE::Matrix4x4::TRS(VE::Vector3{16.0f + 8 * i, 112, 0}, VE::Quaternion::get_identity(),
                                                   VE::Vector3{1, 1, 1});
        (*batcher->batchedSprites)[i] = entry;
    }
    batcher->Build();

    VE::GameObject* anchoredHolder = Root("Anchored", true);
    anchoredHolder->get_transform()->set_parent(eye->get_transform());
    sk2dSprite::AddComponentById(anchoredHolder, collection, 1);
    auto* anchor = anchoredHolder->AddComponent<sk2dCameraAnchor>();
    anchor->set_AnchorCamera(engineCamera);
    anchor->set_AnchorPoint(Anchor::UpperRight);
    anchor->set_AnchorOffsetPixels(VE::Vector2{-16, -16});

    // Three frames of 0.1 s on the loop's clock: the animation shows cell 3 after them (0, 1, 2, 3 at 0.3 s).
    LifecycleTest::TestPlayerLoop loop;
    animator->UpdateAnimation(0.3f);
    loop.Frame();
    // The anchor reads the extents of the camera's last projection (a frame late, as in the player): the
    // settings above were changed after the camera's first one.
    camera->UpdateCameraMatrix();
    anchor->ForceUpdateTransform();
    RenderFrame();
    ExpectRectangle(16, 16, 24, 24, kCellColours[0]);
    EXPECT_EQ(ReadPixel(16, 16), kMarker);
    // Flipped: the cell spans 64 to 72, the marker moves to the right-hand column.
    ExpectRectangle(64, 16, 72, 24, kCellColours[1]);
    EXPECT_EQ(ReadPixel(71, 16), kMarker);
    EXPECT_EQ(ReadPixel(64, 16), kCellColours[1]);
    // Sliced: 24 x 16 pixels, the corner marker kept at the lower left and nowhere else.
    ExpectRectangle(96, 16, 120, 32, kCellColours[2]);
    EXPECT_EQ(ReadPixel(96, 16), kMarker);
    EXPECT_EQ(ReadPixel(97, 16), kCellColours[2]);
    // Tiled: two whole tiles and a half; each tile's marker repeats every 8 pixels.
    ExpectRectangle(16, 64, 36, 72, kCellColours[3]);
    for (int x : {16, 24, 32})
        EXPECT_EQ(ReadPixel(x, 64), kMarker) << x;
    // Clipped: the left 4 pixels of the cell.
    ExpectRectangle(64, 64, 68, 72, kCellColours[0]);
    EXPECT_EQ(ReadPixel(64, 64), kMarker);
    // The animation on its clock's frame.
    EXPECT_EQ(animator->get_CurrentFrame(), 3);
    ExpectRectangle(96, 64, 104, 72, kCellColours[3]);
    // The batch: both cells, one mesh.
    ExpectRectangle(16, 112, 24, 120, kCellColours[2]);
    ExpectRectangle(24, 112, 32, 120, kCellColours[3]);
    EXPECT_EQ(ReadPixel(24, 112), kMarker);
    // Anchored: the upper-right corner of the screen, 16 pixels in.
    ExpectRectangle(240, 240, 248, 248, kCellColours[1]);
}

}  // namespace

}  // namespace SpritePixelGLESTestsFile
