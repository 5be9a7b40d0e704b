// Mesh renderers drawn with materials on the OpenGL ES 3 device over llvmpipe: the vertex streams they hand the
// shader (colours, UVs, the device's default colour), triangle strips, statically batched renderers drawn in
// runs, and a skinned arm bent at the elbow. The shaders take positions as clip-space coordinates. Flat colours are exact.
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/GraphicsDevice/GLES/BuffersGLES.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Mesh/MeshBatching.h"
#include "Runtime/Renderers/BatchGroup.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "Runtime/Textures/TextureTexEnvHooks.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

using MaterialTest::ClipSpaceShaderSource;

std::string VertexColourShader()
{
    return ClipSpaceShaderSource("Test/VertexColour", "", "Bind \"color\" Color",
                                 "in lowp vec4 _glesColor; out lowp vec4 c;", "c = _glesColor;", "in lowp vec4 c;",
                                 "color = c;");
}

std::string TexturedShader()
{
    return ClipSpaceShaderSource("Test/Textured", "_MainTex (\"Tex\", 2D) = \"white\" {}",
                                 "Bind \"texcoord\" TexCoord0", "in highp vec4 _glesMultiTexCoord0; out highp vec2 uv;",
                                 "uv = _glesMultiTexCoord0.xy;", "in highp vec2 uv; uniform sampler2D _MainTex;",
                                 "color = texture(_MainTex, uv);");
}

class MeshDrawGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        MaterialTest::RegisterPixelTexture();
        m_Engine.Start({Module::Objects, Module::Textures, Module::ShaderAssets, Module::Renderers, Module::Meshes,
                        Module::MeshRenderers});
        if (HasFatalFailure())
            return;
        m_Ready = true;
    }
    void TearDown() override
    {
        if (m_Ready) {
            SkinnedMeshRenderer::SetGPUSkinningSetting(true);
            for (Vexil::GameObject* gameObject : m_Made) {
                while (gameObject->GetComponentCount() > 0) {
                    const int last = gameObject->GetComponentCount() - 1;
                    Vexil::Component* component = &gameObject->GetComponentAtIndex(last);
                    gameObject->RemoveComponentAtIndex(last);
                    DeleteObject(component);
                }
            }
            for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
                DeleteObject(*it);
            MaterialTest::DeleteAllObjects();
        }
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }

    template <class T>
    static T* Make()
    {
        return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
    Vexil::GameObject& MakeGameObject(Vexil::GameObject* parent = nullptr)
    {
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Made);
        if (parent != nullptr)
            gameObject.FindTransform()->SetParent(parent->FindTransform(), kDisableTransformMessage);
        gameObject.Activate();
        return gameObject;
    }
    // A game object with a filter holding the mesh and a renderer.
    MeshRenderer& MakeMeshRenderer(Mesh* mesh)
    {
        Vexil::GameObject& gameObject = MakeGameObject();
        auto* filter = Make<MeshFilter>();
        gameObject.AddComponentInternal(filter);
        auto* renderer = Make<MeshRenderer>();
        gameObject.AddComponentInternal(renderer);
        filter->SetSharedMesh(mesh->GetInstanceID());
        return *renderer;
    }
    // Clears to black and draws the renderer's first sub-mesh with the material's first pass.
    void Draw(Renderer& renderer, Vexil::Material& material)
    {
        const float black[4] = {0, 0, 0, 1};
        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        const ShaderChannelAssignment* channels = material.SetPass(0, *Tessary::GetGlobalProperties());
        ASSERT_NE(channels, nullptr);
        renderer.Render(0, *channels);
    }
    // The pixel under a clip-space point.
    Pixel At(float x, float y) { return ReadPixel(int((x * 0.5f + 0.5f) * kSize), int((y * 0.5f + 0.5f) * kSize)); }

    EngineTestScope m_Engine;
    bool m_Ready = false;
    std::vector<Vexil::GameObject*> m_Made;
};

// Two triangles side by side, the left red and the right blue per vertex; without colours both take the
// device's default white.
TEST_F(MeshDrawGLESTest, VertexColoursOrTheDefaultColourReachTheShader)
{
    Mesh* mesh = Make<Mesh>();
    const Vector3f positions[6] = {{-0.9f, -0.9f, 0}, {-0.1f, -0.9f, 0}, {-0.5f, 0.9f, 0},
                                   {0.1f, -0.9f, 0},  {0.9f, -0.9f, 0},  {0.5f, 0.9f, 0}};
    mesh->SetVertices(positions, 6);
    const SInt32 indices[6] = {0, 1, 2, 3, 4, 5};
    mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
    MeshRenderer& renderer = MakeMeshRenderer(mesh);
    Vexil::Material* material = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(VertexColourShader()), 0);

    Draw(renderer, *material);
    EXPECT_EQ(At(-0.5f, -0.5f), kWhite);
    EXPECT_EQ(At(0.5f, -0.5f), kWhite);
    EXPECT_EQ(At(0, 0), kBlack);

    const ColorRGBA32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    const ColorRGBA32 colors[6] = {red, red, red, blue, blue, blue};
    mesh->SetColors32(colors, 6);
    Draw(renderer, *material);
    EXPECT_EQ(At(-0.5f, -0.5f), kRed);
    EXPECT_EQ(At(0.5f, -0.5f), kBlue);
    EXPECT_EQ(At(0, 0), kBlack);
}

// A full-screen quad over a red | green texture, point-sampled: its UVs, not its positions, say which half is
// which.
// Two small meshes joined by the dynamic batcher into one draw: the batch carries no default stream, so meshes
// without colours must still read the single draw's white, not GL's (0, 0, 0, 1) for an unfed attribute.
TEST_F(MeshDrawGLESTest, DynamicallyBatchedMeshesReadTheirColoursOrTheDefaultWhite)
{
    Vexil::Material* material = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(VertexColourShader()), 0);
    const ShaderChannelAssignment* channels = material->SetPass(0, *Tessary::GetGlobalProperties());
    ASSERT_NE(channels, nullptr);
    struct Case {
        const char* what;
        bool colours;
        Pixel left, right;
    };
    const Case kCases[] = {{"without colours", false, kWhite, kWhite}, {"with colours", true, kRed, kBlue}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        MeshRenderer* renderers[2] = {};
        for (int side = 0; side < 2; ++side) {
            Mesh* mesh = Make<Mesh>();
            const float x = side == 0 ? -0.5f : 0.5f;
            const Vector3f positions[3] = {{x - 0.4f, -0.9f, 0}, {x + 0.4f, -0.9f, 0}, {x, 0.9f, 0}};
            mesh->SetVertices(positions, 3);
            const SInt32 indices[3] = {0, 1, 2};
            mesh->SetIndexData(indices, 3, 0, kPrimitiveTriangles, 0);
            if (c.colours) {
                const ColorRGBA32 colour = side == 0 ? ColorRGBA32(255, 0, 0, 255) : ColorRGBA32(0, 0, 255, 255);
                const ColorRGBA32 colours[3] = {colour, colour, colour};
                mesh->SetColors32(colours, 3);
            }
            renderers[side] = &MakeMeshRenderer(mesh);
        }
        const float black[4] = {0, 0, 0, 1};
        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        // The batch writes the vertices through the entries' matrices: the meshes stay where they are.
        Matrix4x4f identity;
        identity.SetIdentity();
        std::vector<BatchEntry> entries;
        for (MeshRenderer* renderer : renderers)
            entries.push_back(BatchEntry{identity, renderer, 0, 0});
        const GfxDeviceStats before = Device().GetFrameStats();
        renderers[0]->RenderBatch(BatchGroup{entries.data(), entries.size()}, *channels);
        const GfxDeviceStats& after = Device().GetFrameStats();
        EXPECT_EQ(after.dynamicBatching.batches - before.dynamicBatching.batches, 1);
        EXPECT_EQ(after.drawCalls - before.drawCalls, 1);
        EXPECT_EQ(At(-0.5f, -0.5f), c.left);
        EXPECT_EQ(At(0.5f, -0.5f), c.right);
        EXPECT_EQ(At(0, 0.8f), kBlack);
    }
}

TEST_F(MeshDrawGLESTest, UVsPickTheTexels)
{
    auto* texture = MaterialTest::PixelTexture::Make();
    texture->Upload({255, 0, 0, 255, 0, 255, 0, 255});
    Vexil::Material* material = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(TexturedShader()), 0);
    material->SetTexture(FastPropertyName::FromString("_MainTex"), texture);
    Mesh* mesh = Make<Mesh>();
    const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->SetVertices(positions, 4);
    const SInt32 indices[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
    MeshRenderer& renderer = MakeMeshRenderer(mesh);

    struct Case {
        Vector2f uvs[4];
        Pixel left, right;
    };
    const Case kCases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kRed, kGreen},
        {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}, kGreen, kRed},
        {{{0.75f, 0}, {0.75f, 0}, {0.75f, 1}, {0.75f, 1}}, kGreen, kGreen},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.uvs[0].x);
        mesh->SetUv(0, c.uvs, 4);
        Draw(renderer, *material);
        EXPECT_EQ(At(-0.5f, 0), c.left);
        EXPECT_EQ(At(0.5f, 0), c.right);
    }
}

// The material's texture is bound for the draw even when the texture unit holds another one, last uploaded or
// last drawn: two materials over two textures drawn in turn each show their own.
TEST_F(MeshDrawGLESTest, EachDrawBindsItsMaterialsTextureWhateverTheUnitHeld)
{
    Shader* shader = MaterialTest::MakeShader(TexturedShader());
    auto* redGreen = MaterialTest::PixelTexture::Make();
    redGreen->Upload({255, 0, 0, 255, 0, 255, 0, 255});
    auto* blue = MaterialTest::PixelTexture::Make();
    blue->Upload({0, 0, 255, 255});  // uploaded last: the unit holds it
    Vexil::Material* first = Vexil::Material::CreateWithShader(shader, 0);
    first->SetTexture(FastPropertyName::FromString("_MainTex"), redGreen);
    Vexil::Material* second = Vexil::Material::CreateWithShader(shader, 0);
    second->SetTexture(FastPropertyName::FromString("_MainTex"), blue);
    Mesh* mesh = Make<Mesh>();
    const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->SetVertices(positions, 4);
    mesh->SetUv(0, uvs, 4);
    const SInt32 indices[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
    MeshRenderer& renderer = MakeMeshRenderer(mesh);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Draw(renderer, *first);
        EXPECT_EQ(At(-0.5f, 0), kRed);
        EXPECT_EQ(At(0.5f, 0), kGreen);
        Draw(renderer, *second);
        EXPECT_EQ(At(-0.5f, 0), kBlue);
        EXPECT_EQ(At(0.5f, 0), kBlue);
    }
}

// The engine's own unlit, sprite and copy shaders from the built-in data: the texel times the vertex colour
// times _Color, exactly; the sprite shader blends by alpha over what is drawn, its tint's alpha included; the copy writes its source as it
// is. A screen-filling quad over a two-texel texture, clockwise as the camera sees its front.
TEST_F(MeshDrawGLESTest, TheBuiltinUnlitSpriteAndCopyShadersDrawTheirTexels)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Device().SetWorldMatrix(identity);
    Device().SetViewMatrix(identity);
    Device().SetProjectionMatrix(identity);
    const FastPropertyName mainTex = FastPropertyName::FromString("_MainTex");
    const FastPropertyName tint = FastPropertyName::FromString("_Color");
    Mesh* mesh = Make<Mesh>();
    const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->SetVertices(positions, 4);
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->SetUv(0, uvs, 4);
    const SInt32 indices[6] = {0, 3, 2, 0, 2, 1};
    mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
    MeshRenderer& renderer = MakeMeshRenderer(mesh);

    auto* whiteRed = MaterialTest::PixelTexture::Make();
    whiteRed->Upload({255, 255, 255, 255, 255, 0, 0, 255});
    Vexil::Material* unlit = Vexil::Material::CreateWithShader(
        MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Unlit.shader")), 0);
    unlit->SetTexture(mainTex, whiteRed);
    Draw(renderer, *unlit);
    EXPECT_EQ(At(-0.5f, 0), kWhite);
    EXPECT_EQ(At(0.5f, 0), kRed);
    // Cyan vertices under a yellow tint: white becomes green, red becomes black.
    const ColorRGBA32 cyan(0, 255, 255, 255);
    const ColorRGBA32 colors[4] = {cyan, cyan, cyan, cyan};
    mesh->SetColors32(colors, 4);
    unlit->SetColor(tint, ColorRGBAf(1, 1, 0, 1));
    Draw(renderer, *unlit);
    EXPECT_EQ(At(-0.5f, 0), kGreen);
    EXPECT_EQ(At(0.5f, 0), kBlack);

    const ColorRGBA32 white(255, 255, 255, 255);
    const ColorRGBA32 whites[4] = {white, white, white, white};
    mesh->SetColors32(whites, 4);
    auto* halfWhiteBlue = MaterialTest::PixelTexture::Make();
    halfWhiteBlue->Upload({255, 255, 255, 128, 0, 0, 255, 255});
    Vexil::Material* sprite = Vexil::Material::CreateWithShader(
        MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Sprites-Default.shader")), 0);
    sprite->SetTexture(mainTex, halfWhiteBlue);
    Draw(renderer, *sprite);  // over the black clear
    const Pixel blended = At(-0.5f, 0);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(blended[channel], 128, 1) << channel;
    EXPECT_EQ(At(0.5f, 0), kBlue);
    // Vertex colour and tint both scale the texel, the tint's alpha the blend: cyan vertices take the red out,
    // a yellow tint at half alpha the blue, leaving a quarter of green on the left and black on the right.
    mesh->SetColors32(colors, 4);
    sprite->SetColor(tint, ColorRGBAf(1, 1, 0, 0.5f));
    Draw(renderer, *sprite);
    const Pixel tinted = At(-0.5f, 0);
    EXPECT_EQ(tinted[0], 0);
    EXPECT_NEAR(tinted[1], 64, 1);
    EXPECT_EQ(tinted[2], 0);
    const Pixel untinted = At(0.5f, 0);  // its alpha blended too: only the colour is black
    EXPECT_EQ((Pixel{untinted[0], untinted[1], untinted[2], 255}), kBlack);

    Shader* copyShader = MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Internal-BlitCopy.shader"));
    EXPECT_STREQ(copyShader->GetName(), "Hidden/BlitCopy");
    Vexil::Material* copy = Vexil::Material::CreateWithShader(copyShader, 0);
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
    BlitWithMaterial(whiteRed, nullptr, *copy, -1, false, -1);
    EXPECT_EQ(At(-0.5f, 0), kWhite);
    EXPECT_EQ(At(0.5f, 0), kRed);
}

// A strip: every triangle of the shape is painted and nothing outside it.
TEST_F(MeshDrawGLESTest, StripsAndQuadsDrawEveryTriangle)
{
    Vexil::Material* material = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(VertexColourShader()), 0);
    // Three columns from x = -0.9 to 0.9, over y -0.5..0.5.
    const Vector3f positions[8] = {{-0.9f, -0.5f, 0}, {-0.9f, 0.5f, 0}, {-0.3f, -0.5f, 0}, {-0.3f, 0.5f, 0},
                                   {0.3f, -0.5f, 0},  {0.3f, 0.5f, 0},  {0.9f, -0.5f, 0},  {0.9f, 0.5f, 0}};
    struct Case {
        const char* name;
        SInt32 topology;
        std::vector<SInt32> indices;
    };
    const Case kCases[] = {
        {"strip", kPrimitiveTriangleStrip, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"quads", kPrimitiveQuads, {0, 2, 3, 1, 2, 4, 5, 3, 4, 6, 7, 5}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = Make<Mesh>();
        mesh->SetVertices(positions, 8);
        ASSERT_TRUE(mesh->SetIndexData(c.indices.data(), UInt32(c.indices.size()), 0, c.topology, 0));
        MeshRenderer& renderer = MakeMeshRenderer(mesh);
        Draw(renderer, *material);
        // Both triangles of each column: near its lower-right and its upper-left corners.
        for (float x : {-0.85f, -0.35f, -0.25f, 0.25f, 0.35f, 0.85f})
            for (float y : {-0.45f, 0.45f}) {
                EXPECT_EQ(At(x, y), kWhite) << x << ", " << y;
            }
        for (const auto& [x, y] : {std::pair{-0.95f, 0.0f}, {0.95f, 0.0f}, {0.0f, 0.6f}, {0.0f, -0.6f}})
            EXPECT_EQ(At(x, y), kBlack) << x << ", " << y;
    }
}

// An arm of three joints along x (shoulder at -0.8, elbow at 0, hand at 0.8), 0.2 thick: the shoulder pair of
// vertices follows bone 0, the hand pair bone 1, the elbow pair both by halves. Bent 90 degrees at the elbow,
// the forearm stands up from the elbow.
class SkinnedArmGLESTest : public MeshDrawGLESTest, public ::testing::WithParamInterface<bool> {
protected:
    Mesh* MakeArm()
    {
        Mesh* mesh = Make<Mesh>();
        const Vector3f positions[6] = {{-0.8f, -0.1f, 0}, {-0.8f, 0.1f, 0}, {0, -0.1f, 0},
                                       {0, 0.1f, 0},      {0.8f, -0.1f, 0}, {0.8f, 0.1f, 0}};
        const Vector3f normals[6] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        BoneInfluence weights[6] = {};
        for (int v = 0; v < 6; ++v) {
            const int joint = v / 2;
            weights[v].boneIndex[0] = joint == 2 ? 1 : 0;
            weights[v].boneIndex[1] = 1;
            weights[v].weight[0] = joint == 1 ? 0.5f : 1.0f;
            weights[v].weight[1] = joint == 1 ? 0.5f : 0.0f;
        }
        mesh->SetVertices(positions, 6);
        mesh->SetNormals(normals, 6);
        const SInt32 indices[12] = {0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3};
        mesh->SetIndexData(indices, 12, 0, kPrimitiveTriangles, 0);
        EXPECT_TRUE(mesh->SetBoneWeights(weights, 6));
        Matrix4x4f poses[2];
        poses[0].SetTRInverse(Vector3f(-0.8f, 0, 0), Quaternionf::identity());
        poses[1].SetTRInverse(Vector3f(0, 0, 0), Quaternionf::identity());
        mesh->SetBindposes(poses, 2);
        return mesh;
    }
    struct Rig {
        SkinnedMeshRenderer* renderer;
        Transform* elbow;
    };
    // The renderer at the origin, the upper-arm bone at the shoulder and the forearm bone its child at the elbow.
    Rig MakeRig(Mesh* mesh)
    {
        Vexil::GameObject& owner = MakeGameObject();
        Vexil::GameObject& upper = MakeGameObject(&owner);
        Vexil::GameObject& lower = MakeGameObject(&upper);
        upper.FindTransform()->SetLocalPosition(Vector3f(-0.8f, 0, 0));
        lower.FindTransform()->SetLocalPosition(Vector3f(0.8f, 0, 0));
        auto* renderer = Make<SkinnedMeshRenderer>();
        owner.AddComponentInternal(renderer);
        dynamic_array<PPtr<Transform>> bones;
        bones.push_back(PPtr<Transform>::FromInstanceID(upper.FindTransform()->GetInstanceID()));
        bones.push_back(PPtr<Transform>::FromInstanceID(lower.FindTransform()->GetInstanceID()));
        renderer->SetBones(bones);
        renderer->SetMesh(mesh->GetInstanceID());
        renderer->SetQuality(2);
        renderer->SetEnabled(true);
        renderer->BecameVisible();
        return {renderer, lower.FindTransform()};
    }
};

TEST_P(SkinnedArmGLESTest, ElbowBentNinetyDegreesRaisesTheForearm)
{
    SkinnedMeshRenderer::SetGPUSkinningSetting(GetParam());
    Vexil::Material* material = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(VertexColourShader()), 0);
    Rig rig = MakeRig(MakeArm());

    struct Sample {
        float x, y;
        Pixel straight, bent;
    };
    const Sample kSamples[] = {
        {-0.6f, 0, kWhite, kWhite},                                 // upper arm
        {-0.2f, 0, kWhite, kWhite},                                 // near the elbow, on the upper-arm side
        {0.4f, 0, kWhite, kBlack},                                  // where the straight forearm lies
        {0.7f, 0.05f, kWhite, kBlack},  {0, 0.4f, kBlack, kWhite},  // the raised forearm
        {0.05f, 0.75f, kBlack, kWhite}, {0, 0.9f, kBlack, kBlack},  // past the hand
        {-0.4f, 0.4f, kBlack, kBlack},
    };
    for (bool bent : {false, true}) {
        SCOPED_TRACE(bent ? "bent" : "straight");
        if (bent)
            rig.elbow->SetLocalRotation(Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
        Draw(*rig.renderer, *material);
        for (const Sample& s : kSamples)
            EXPECT_EQ(At(s.x, s.y), bent ? s.bent : s.straight) << s.x << ", " << s.y;
    }
}

// The skinned stream as the device holds it, read back from GL.
std::vector<float> ReadSkinnedFloats(const SkinnedMeshRenderer& renderer)
{
    std::vector<float> floats;
    const auto* buffer = static_cast<const VertexBufferGLES*>(renderer.GetSkinnedVertexBuffer());
    if (buffer == nullptr || buffer->storage.GetBuffer() == nullptr)
        return floats;
    const DataBufferGLES& data = *buffer->storage.GetBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, data.GetName());
    const auto* mapped =
        static_cast<const float*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, data.GetSize(), GL_MAP_READ_BIT));
    if (mapped != nullptr)
        floats.assign(mapped, mapped + data.GetSize() / 4);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GetGfxDeviceGLES()->InvalidateState();  // the binds above went around the device
    return floats;
}

TEST_F(SkinnedArmGLESTest, GPUSkinningEqualsTheCPUWithinTheTolerance)
{
    Rig rig = MakeRig(MakeArm());
    rig.elbow->SetLocalRotation(Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
    SkinnedMeshRenderer::SetGPUSkinningSetting(false);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
    rig.renderer->WaitForSkinFence();
    const std::vector<float> cpu = ReadSkinnedFloats(*rig.renderer);
    SkinnedMeshRenderer::SetGPUSkinningSetting(true);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
    const std::vector<float> gpu = ReadSkinnedFloats(*rig.renderer);
    ASSERT_FALSE(cpu.empty());
    ASSERT_EQ(gpu.size(), cpu.size());
    for (size_t i = 0; i < cpu.size(); ++i)
        EXPECT_NEAR(gpu[i], cpu[i], 1e-4f * std::max(1.0f, std::fabs(cpu[i]))) << "float " << i;
}

INSTANTIATE_TEST_SUITE_P(Skinning, SkinnedArmGLESTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "GPU" : "CPU"; });

// Combined meshes as static batching leaves them: each holds quads of the renderers it replaced as sub-meshes,
// already in world space, and each renderer draws its sub-mesh of it. A group of such renderers draws one call
// per run of one combined mesh (with a range per sub-mesh), a run ending at another mesh or at the index limit;
// the picture is the one the renderers draw one by one.
class StaticBatchGLESTest : public MeshDrawGLESTest {
protected:
    // Quad i of `count` columns across the screen, `repeat` times over (more indices, the same picture), in one
    // colour per column.
    Mesh* MakeCombined(int first, int count, int columns, int repeat)
    {
        Mesh* mesh = Make<Mesh>();
        std::vector<Vector3f> positions;
        std::vector<ColorRGBA32> colours;
        for (int i = first; i < first + count; ++i) {
            const float x0 = -1.0f + 2.0f * float(i) / float(columns) + 0.02f;
            const float x1 = -1.0f + 2.0f * float(i + 1) / float(columns) - 0.02f;
            const float y0 = -0.5f + 0.1f * float(i % 3), y1 = 0.5f;
            for (const Vector3f& p :
                 {Vector3f(x0, y0, 0), Vector3f(x1, y0, 0), Vector3f(x1, y1, 0), Vector3f(x0, y1, 0)})
                positions.push_back(p);
            for (int v = 0; v < 4; ++v)
                colours.push_back(ColourOf(i));
        }
        mesh->SetVertices(positions.data(), UInt32(positions.size()));
        mesh->SetColors32(colours.data(), UInt32(colours.size()));
        mesh->SetSubMeshCount(UInt32(count));
        for (int q = 0; q < count; ++q) {
            std::vector<SInt32> indices;
            for (int r = 0; r < repeat; ++r)
                for (SInt32 k : {0, 1, 2, 0, 2, 3})
                    indices.push_back(4 * q + k);
            mesh->SetIndexData(indices.data(), UInt32(indices.size()), UInt32(q), kPrimitiveTriangles, 0);
        }
        return mesh;
    }
    static ColorRGBA32 ColourOf(int i)
    {
        return ColorRGBA32(UInt8(40 * i + 15), UInt8(255 - 40 * i), UInt8((i % 2) * 200 + 20), 255);
    }
    // A renderer of sub-mesh `subMesh` of the combined mesh.
    MeshRenderer& MakeBatched(Mesh* combined, int subMesh, Vexil::Material& material)
    {
        MeshRenderer& renderer = MakeMeshRenderer(combined);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<::Material>::FromInstanceID(material.GetInstanceID()), 0);
        renderer.SetSubsetIndex(0, subMesh);
        return renderer;
    }
    std::vector<Pixel> Picture(int columns)
    {
        std::vector<Pixel> pixels;
        for (int i = 0; i < columns; ++i) {
            const float x = -1.0f + 2.0f * (float(i) + 0.5f) / float(columns);
            for (float y : {-0.45f, 0.0f, 0.45f, 0.7f})
                pixels.push_back(At(x, y));
        }
        return pixels;
    }
};

TEST_F(StaticBatchGLESTest, RunsOfOneCombinedMeshDrawOnceAndMatchTheUnbatchedPicture)
{
    Vexil::Material* material = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(VertexColourShader()), 0);
    // The index limit of a run is 49152: three sub-meshes of 18000 indices make two runs.
    const int kBig = 3000;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> renderers;  // combined mesh, sub-mesh
        int repeat;
        SInt32 runs;
    };
    const Case kCases[] = {
        {"one mesh", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 1, 1},
        {"another mesh between", {{0, 0}, {0, 1}, {1, 0}, {0, 3}}, 1, 3},
        {"the index limit", {{0, 0}, {0, 1}, {0, 2}}, kBig, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        constexpr int kColumns = 6;
        Mesh* meshes[2] = {MakeCombined(0, 4, kColumns, c.repeat), MakeCombined(4, 2, kColumns, c.repeat)};
        std::vector<MeshRenderer*> renderers;
        for (const auto& [mesh, subMesh] : c.renderers)
            renderers.push_back(&MakeBatched(meshes[mesh], subMesh, *material));
        ASSERT_NE(renderers[0]->GetStaticBatchIndex(), 0);
        const float black[4] = {0, 0, 0, 1};
        const ShaderChannelAssignment* channels = material->SetPass(0, *Tessary::GetGlobalProperties());
        ASSERT_NE(channels, nullptr);

        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        for (MeshRenderer* renderer : renderers) {
            Device().SetWorldMatrixAndType(renderer->GetTransformInfo().worldMatrix, 0);
            renderer->Render(renderer->GetSubsetIndex(0), *channels);
        }
        const std::vector<Pixel> oneByOne = Picture(kColumns);

        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        std::vector<BatchEntry> entries;
        for (MeshRenderer* renderer : renderers)
            entries.push_back(
                BatchEntry{renderer->GetTransformInfo().worldMatrix, renderer, renderer->GetSubsetIndex(0), 0});
        const GfxDeviceStats before = Device().GetFrameStats();
        renderers[0]->RenderBatch(BatchGroup{entries.data(), entries.size()}, *channels);
        const GfxDeviceStats& after = Device().GetFrameStats();
        EXPECT_EQ(after.drawObjects - before.drawObjects, c.runs);
        EXPECT_EQ(after.drawCalls - before.drawCalls, SInt32(entries.size()));  // a range per renderer
        EXPECT_EQ(after.batching.objects - before.batching.objects, SInt32(entries.size()));
        EXPECT_EQ(Picture(kColumns), oneByOne);
        // Every renderer's quad shows, in its own colour.
        for (const auto& [mesh, subMesh] : c.renderers) {
            const int column = mesh * 4 + subMesh;
            const ColorRGBA32 want = ColourOf(column);
            EXPECT_EQ(At(-1.0f + 2.0f * (float(column) + 0.5f) / float(kColumns), 0.0f),
                      (Pixel{want.r, want.g, want.b, 255}))
                << column;
        }
    }
}

}  // namespace
