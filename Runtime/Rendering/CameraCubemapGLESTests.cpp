// Rendering a camera into a cubemap on the OpenGL ES 3 device over llvmpipe: a scene with a differently
// coloured wall in each of the six directions, rendered into a cube render texture and into a readable Cubemap;
// each face shows its own wall, the face mask leaves the other faces alone, the camera comes out as it went in,
// and the textures that cannot be rendered into are refused with their messages.
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using CameraSceneTest::Pixel;
using CameraSceneTest::QuadRenderer;

constexpr int kFaceSize = 32;

// Flat colour through the camera's matrices, both sides drawn.
const char kWallShader[] = R"(Shader "Test/Wall" { Properties { _Color ("Colour", Color) = (1,1,1,1) }
SubShader { Tags { "Queue"="Geometry" } Pass { ZTest LEqual ZWrite On Cull Off
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
out lowp vec4 fragColor;
void main() { fragColor = _Color; }
#endif
" } } } } })";

// The wall colour of each face, in the cube order +x, -x, +y, -y, +z, -z.
const ColorRGBAf kWallColours[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};

class CameraCubemapGLESTest : public CameraSceneTest::GLESTest {
protected:
    void SetUp() override
    {
        GLESTest::SetUp();
        if (HasFatalFailure())
            return;
        // The copy of each face into a cube render texture's face.
        MakeMappedShader(MaterialTest::BuiltinShaderSource("Internal-BlitCopy.shader"));
        Shader* wall = MaterialTest::MakeShader(kWallShader);
        ASSERT_TRUE(wall->IsSupported());
        // A wall 6 units out along each axis, wider than a 90-degree view of it: each face sees its own wall
        // only (the neighbours' edges lie behind it).
        for (int face = 0; face < 6; ++face) {
            const int axis = face / 2;
            const float out = face % 2 == 0 ? 6.0f : -6.0f;
            Vector3f corners[4];
            for (int i = 0; i < 4; ++i) {
                float c[3];
                c[axis] = out;
                c[(axis + 1) % 3] = (i == 1 || i == 2) ? 8.0f : -8.0f;
                c[(axis + 2) % 3] = (i >= 2) ? 8.0f : -8.0f;
                corners[i] = Vector3f(c[0], c[1], c[2]);
            }
            Mesh* mesh = Make<Mesh>(Mesh::GetClassIDStatic());
            const SInt32 indices[6] = {0, 1, 2, 0, 2, 3};
            mesh->SetVertices(corners, 4);
            mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
            m_Quads.push_back(std::make_unique<QuadRenderer>(mesh, MakeColour(wall, kWallColours[face]),
                                                             MakeRendererSortKey(0, 0), 1.0f));
        }
        m_Camera = &MakeCamera(0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
        m_Camera->SetFieldOfView(60.0f);
        m_Camera->SetAspect(2.0f);
        m_Camera->SetRenderingPathSetting(kRenderPathDeferred);
        m_Camera->SetEnabled(false);  // rendered into the cubemaps only
        CameraSceneTest::s_OverlayCamera = m_Camera;
    }

    Camera* m_Camera = nullptr;

    RenderTexture* MakeCubeTexture()
    {
        auto* texture = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
        texture->SetWidth(kFaceSize);
        texture->SetHeight(kFaceSize);
        texture->SetDimension(kTexDimCUBE);
        EXPECT_TRUE(texture->Create());
        // Every face grey beforehand: a face left out keeps it.
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        for (int face = 0; face < 6; ++face) {
            RenderTexture::SetActive(texture, 0, face);
            GetGfxDevice().Clear(7, grey, 1.0f, 0);
        }
        RenderTexture::SetActive(nullptr);
        return texture;
    }
    Cubemap* MakeCubemap(TextureFormat format)
    {
        auto* cubemap = Make<Cubemap>(Cubemap::GetClassIDStatic());
        cubemap->Reset();
        EXPECT_TRUE(cubemap->InitTexture(kFaceSize, kFaceSize, format, 0));
        for (int face = 0; face < 6; ++face)
            for (int y = 0; y < kFaceSize; ++y)
                for (int x = 0; x < kFaceSize; ++x)
                    cubemap->SetPixel(face, x, y, ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
        return cubemap;
    }
    // What one face shows at its centre and near its corners.
    std::vector<Pixel> FacePixels(RenderTexture& texture, int face)
    {
        RenderTexture::SetActive(&texture, 0, face);
        std::vector<Pixel> pixels;
        for (int at : {2, kFaceSize / 2, kFaceSize - 3})
            pixels.push_back(ReadPixel(at, at));
        RenderTexture::SetActive(nullptr);
        return pixels;
    }
    std::vector<Pixel> FacePixels(Cubemap& cubemap, int face)
    {
        std::vector<Pixel> pixels;
        for (int at : {2, kFaceSize / 2, kFaceSize - 3}) {
            const ColorRGBAf c = cubemap.GetPixel(face, at, at);
            pixels.push_back(ToPixel(c.r, c.g, c.b));
        }
        return pixels;
    }
    // Each face of the mask shows its wall; the others keep their grey.
    template <class Target>
    void ExpectFaces(Target& target, int faceMask)
    {
        for (int face = 0; face < 6; ++face) {
            SCOPED_TRACE(face);
            const ColorRGBAf& c = kWallColours[face];
            const Pixel want = (faceMask & (1 << face)) != 0 ? ToPixel(c.r, c.g, c.b) : ToPixel(0.5f, 0.5f, 0.5f);
            for (const Pixel& pixel : FacePixels(target, face))
                ExpectPixel(pixel, want, 1);
        }
    }
    // The camera's own settings are back after the run.
    void ExpectCameraRestored()
    {
        EXPECT_EQ(m_Camera->GetFieldOfView(), 60.0f);
        EXPECT_EQ(m_Camera->GetAspect(), 2.0f);
        EXPECT_FALSE(m_Camera->IsAspectImplicit());
        EXPECT_EQ(m_Camera->GetTargetTexture(), nullptr);
        EXPECT_EQ(m_Camera->GetRenderingPathSetting(), SInt32(kRenderPathDeferred));
        EXPECT_TRUE(m_Camera->IsWorldToCameraImplicit());
        EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    }
};

TEST_F(CameraCubemapGLESTest, EachFaceOfACubeRenderTextureShowsItsDirection)
{
    for (int mask : {0x3F, 0x21}) {
        SCOPED_TRACE(mask);
        RenderTexture* cube = MakeCubeTexture();
        ConsoleCapture console;
        EXPECT_TRUE(m_Camera->RenderToCubemap(cube, mask));
        EXPECT_EQ(console.Size(), 0u) << console.Text();
        ExpectFaces(*cube, mask);
        ExpectCameraRestored();
        EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), 0u);
    }
}

TEST_F(CameraCubemapGLESTest, EachFaceOfAReadableCubemapShowsItsDirection)
{
    for (TextureFormat format : {kTexFormatARGB32, kTexFormatRGB24}) {
        for (int mask : {0x3F, 0x21}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " mask " << mask);
            Cubemap* cubemap = MakeCubemap(format);
            ConsoleCapture console;
            EXPECT_TRUE(m_Camera->RenderToCubemap(cubemap, mask));
            EXPECT_EQ(console.Size(), 0u) << console.Text();
            ExpectFaces(*cubemap, mask);
            EXPECT_EQ(cubemap->GetColorSpace(), kTexColorSpaceLinear);
            ExpectCameraRestored();
        }
    }
}

// Textures that cannot take the faces: refused with their message, nothing rendered, the camera untouched.
TEST_F(CameraCubemapGLESTest, TexturesThatCannotTakeTheFacesAreRefused)
{
    Cubemap* unreadable = MakeCubemap(kTexFormatARGB32);
    unreadable->SetIsReadable(false);
    Cubemap* alpha = MakeCubemap(kTexFormatAlpha8);
    auto* flat = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
    flat->SetWidth(kFaceSize);
    flat->SetHeight(kFaceSize);
    auto* plain = Make<Texture2D>(Texture2D::GetClassIDStatic());
    plain->Reset();
    struct Case {
        const char* name;
        Texture* texture;
        const char* message;
    };
    const Case kCases[] = {
        {"unreadable cubemap", unreadable, "Unable to render to cubemap, make sure it's marked as'Readable'"},
        {"alpha cubemap", alpha, "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
        {"2D render texture", flat, "Render texture must be a cubemap"},
        {"2D texture", plain, "A valid Cubemap texture or render texture must be provided"},
        {"none", nullptr, "A valid Cubemap texture or render texture must be provided"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        EXPECT_FALSE(m_Camera->RenderToCubemap(c.texture, 0x3F));
        ASSERT_EQ(console.Size(), 1u) << console.Text();
        EXPECT_EQ(console.Count(c.message), 1) << console.Text();
        ExpectCameraRestored();
        EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), 0u);
    }
    EXPECT_FALSE(flat->IsCreated());
}

}  // namespace
