// Spheres lit by light probes alone, through the forward loop on the OpenGL ES 3 device over llvmpipe: a probe set
// built in code (a cube's eight corners and its centre, each probe a colour of its own with a sideways slope), nine
// spheres on the cube's front face, at its four corner probes and between them, each taking the harmonics of the
// cell it lies in from its last cell, drawn by a shader that evaluates them at the surface's normal. The frame is
// compared with TestData/LightProbeSpheres.png (within 1); VEXIL_WRITE_TEST_REFERENCES=1 writes it instead.
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/TestSupport/LightProbeSetBuilder.h"
#include "Runtime/Lighting/TestSupport/LightingTestModule.h"
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"
#include "Runtime/Rendering/TestSupport/GLESSceneTestSupport.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/ImageEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fragment stage sums three parts: the SHA vectors with (n, 1) give the constant and linear
// terms, the SHB vectors take the products xy, yz, zz and zx, and SHC takes x² - y². Nothing else
// adds to the colour, so a wrong harmonic shows directly in the picture. The normal goes through
// _Object2World itself, which is enough for spheres that are only translated.
const char kProbeLitShader[] = R"(Shader "Test/ProbeLit" { SubShader { Tags { "Queue"="Geometry" }
Pass { Tags { "LightMode"="ForwardBase" } ZTest LEqual ZWrite On Cull Back
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex Bind "normal" Normal "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 normal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 vexil_SHAr;
uniform highp vec4 vexil_SHAg;
uniform highp vec4 vexil_SHAb;
uniform highp vec4 vexil_SHBr;
uniform highp vec4 vexil_SHBg;
uniform highp vec4 vexil_SHBb;
uniform highp vec4 vexil_SHC;
in highp vec3 normal;
out lowp vec4 fragColor;
void main()
{
    highp vec4 n = vec4(normalize(normal), 1.0);
    highp vec3 x1 = vec3(dot(vexil_SHAr, n), dot(vexil_SHAg, n), dot(vexil_SHAb, n));
    highp vec4 b = n.xyzz * n.yzzx;
    highp vec3 x2 = vec3(dot(vexil_SHBr, b), dot(vexil_SHBg, b), dot(vexil_SHBb, b));
    highp vec3 x3 = vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
    fragColor = vec4(x1 + x2 + x3, 1.0);
}
#endif
" } } } } })";

constexpr int kPictureSize = 256;  // the rig's framebuffer

// A UV sphere of radius r with its normals.
Mesh* MakeProbeSphereMesh(float radius)
{
    // Each ring has 25 vertices for 24 segments: the last one repeats the first one's place, so a
    // + 1 stays on the same ring at the seam. That makes 17 × 25 = 425 vertices and 16 × 24 × 6 =
    // 2304 indices.
    constexpr int kRings = 16, kSegments = 24;
    std::vector<Vector3f> positions, normals;
    for (int ring = 0; ring <= kRings; ++ring) {
        // Theta runs from the +Y pole to the -Y pole. All of a pole's vertices fall on one point,
        // so one triangle of each quad there has no area.
        const float theta = float(ring) * 3.14159265f / float(kRings);
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float phi = float(segment) * 2.0f * 3.14159265f / float(kSegments);
            const Vector3f n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            normals.push_back(n);
            positions.push_back(n * radius);
        }
    }
    std::vector<SInt32> indices;
    for (int ring = 0; ring < kRings; ++ring)
        for (int segment = 0; segment < kSegments; ++segment) {
            // a is on this ring and b is below it on the next. Ring 1, segment 2 gives a = 27 and
            // b = 52, hence the triangles 27, 28, 52 and 28, 53, 52. Both wind the same way, which
            // matters because the shader culls back faces.
            const SInt32 a = ring * (kSegments + 1) + segment, b = a + kSegments + 1;
            for (SInt32 i : {a, a + 1, b, a + 1, b + 1, b})
                indices.push_back(i);
        }
    auto* mesh =
        static_cast<Mesh*>(CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetVertices(positions.data(), UInt32(positions.size()));
    mesh->SetNormals(normals.data(), UInt32(normals.size()));
    mesh->SetIndexData(indices.data(), UInt32(indices.size()), 0, kPrimitiveTriangles, 0);
    return mesh;
}

// One sphere at its place, lit by the probes (usage 1), its last cell kept from frame to frame.
class ProbeSphereRenderer : public BaseRenderer {
public:
    // The mesh and the material are borrowed, so they must outlive the renderer. The matrix and
    // both boxes are written here once, as UpdateTransformInfo does nothing.
    ProbeSphereRenderer(Mesh* mesh, Vexil::Material* material, const Vector3f& position, float radius)
        : BaseRenderer(kRendererMesh), m_Mesh(mesh), m_Material(material)
    {
        m_TransformInfo.worldMatrix.SetTranslate(position);
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(radius, radius, radius));
        m_TransformInfo.worldAABB = AABB(position, Vector3f(radius, radius, radius));
        m_TransformInfo.transformType = 0;
        SetLightProbeUsage(1);
        ClearDirtyBytes();
    }
    void Render(int, const ShaderChannelAssignment& channels) override { DrawMeshRaw(channels, *m_Mesh, 0); }
    bool CanRenderBatch() const override { return false; }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<::Material> GetMaterial(int) const override
    {
        // The renderer interface speaks of ::Material while the test holds a Vexil::Material; the
        // instance ID links the two.
        return PPtr<::Material>::FromInstanceID(m_Material->GetInstanceID());
    }
    // The spheres never move, so what the constructor stored stays right for every frame.
    void UpdateTransformInfo() override {}

private:
    Mesh* m_Mesh;
    Vexil::Material* m_Material;
};

// The cube set's cells with probes of their own colours: a constant term and a slope along x.
LightingTest::LightProbeSetSource ColouredProbeSource()
{
    LightingTest::LightProbeSetSource source = LightingTest::CubeLightProbeSource();
    const float kColours[9][3] = {{0.8f, 0.1f, 0.1f}, {0.1f, 0.8f, 0.1f}, {0.1f, 0.1f, 0.8f},
                                  {0.8f, 0.8f, 0.1f}, {0.8f, 0.1f, 0.8f}, {0.1f, 0.8f, 0.8f},
                                  {0.6f, 0.4f, 0.2f}, {0.2f, 0.4f, 0.6f}, {0.5f, 0.5f, 0.5f}};
    // Each probe's coefficients are cleared before the two terms are set, so nothing of the cube
    // source's own values remains. The k % 9 keeps the colour lookup inside the table whatever the
    // number of probes.
    for (size_t k = 0; k < source.coefficients.size(); ++k) {
        SphericalHarmonicsL2& sh = source.coefficients[k];
        sh = SphericalHarmonicsL2();
        for (int c = 0; c < 3; ++c) {
            // A channel's nine coefficients lie together: the constants are at 0, 9 and 18, and
            // the slopes at 3, 12 and 21. The first probe gets 0.8, 0.1 and 0.1 as its constants,
            // a red.
            sh.sh[9 * c] = kColours[k % 9][c];
            sh.sh[9 * c + 3] = 0.15f;  // brighter towards +x
        }
    }
    return source;
}

// Draws the spheres through a replaced camera render loop that finds its renderers through static
// pointers. SetUp aims those pointers at this fixture's members, and TearDown must take them back
// before the members go.
class LightProbePictureGLESTest : public GLESSceneTest {
protected:
    void SetUp() override
    {
        // When the scene does not start, the rest is left out and both manager pointers stay null.
        if (!StartScene({Module::Lighting}, {.registerClasses = &RegisterQualitySettingsClassLifecycle,
                                             .textureHooksFirst = true,
                                             .windowSize = kPictureSize}))
            return;
        SetCameraRenderLoopForTests(&CameraSceneTest::RenderWithOverlay);
        // The overlay also takes a list of quads; it gets an empty one, so the spheres are all
        // that this test adds.
        CameraSceneTest::s_Overlay = &m_NoQuads;
        CameraSceneTest::s_OverlayRenderers = &m_Renderers;
        m_Settings = InstallManager<RenderSettings>(ManagerContext::kRenderSettings,
                                                    [](RenderSettings& settings) { settings.Reset(); });
        m_Lightmaps = InstallManager<LightmapSettings>(ManagerContext::kLightmapSettings,
                                                       [](LightmapSettings& lightmaps) { lightmaps.Reset(); });
        m_Lightmaps->SetLightProbes(LightingTest::BuildLightProbeSet(ColouredProbeSource()));
    }
    void TearDown() override
    {
        // The hook and the statics outlive the fixture. They are reset first, so that nothing can
        // reach the spheres, the lists or the camera while these are taken down.
        SetCameraRenderLoopForTests(nullptr);
        CameraSceneTest::s_Overlay = nullptr;
        CameraSceneTest::s_OverlayRenderers = nullptr;
        CameraSceneTest::s_OverlayCamera = nullptr;
        // The spheres go before the raw pointers to them in m_Renderers; nothing reads that list
        // in between, because the overlay's pointer to it is already null.
        m_Spheres.clear();
        m_Renderers.clear();
        RenderTexture::SetActive(nullptr);
        GLESSceneTest::TearDown();
    }

    std::vector<std::unique_ptr<CameraSceneTest::QuadRenderer>> m_NoQuads;
    std::vector<std::unique_ptr<ProbeSphereRenderer>> m_Spheres;
    std::vector<BaseRenderer*> m_Renderers;
    RenderSettings* m_Settings = nullptr;
    LightmapSettings* m_Lightmaps = nullptr;
};

TEST_F(LightProbePictureGLESTest, SpheresAtAndBetweenTheProbesMatchTheReference)
{
    Shader* shader = MaterialTest::MakeShader(kProbeLitShader);
    ASSERT_TRUE(shader->IsSupported());
    Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
    // Neighbouring centres are 1 apart, so a radius of 0.3 leaves a gap of 0.4 and no sphere hides
    // another.
    constexpr float kRadius = 0.3f;
    Mesh* mesh = MakeProbeSphereMesh(kRadius);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            // x and y of -1 and 1 together give the four corners of the face, the other five
            // places lie between them, and z = -1 puts all nine on the face.
            m_Spheres.push_back(
                std::make_unique<ProbeSphereRenderer>(mesh, material, Vector3f(float(x), float(y), -1.0f), kRadius));
            // The raw pointer stays valid while m_Spheres grows, since the vector moves only the
            // unique_ptrs and not the renderers they own.
            m_Renderers.push_back(m_Spheres.back().get());
        }
    // Straight at the cube's front face from in front of it, orthographic.
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
    camera.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(0, 0, -6));
    camera.SetOrthographic(true);
    // The outermost spheres reach 1 + 0.3 = 1.3 from the view's axis, which stays within 1.5.
    camera.SetOrthographicSize(1.5f);
    camera.SetRenderingPathSetting(kRenderPathForward);
    CameraSceneTest::s_OverlayCamera = &camera;
    // Two frames: the second walks from each sphere's last cell.
    for (int frame = 0; frame < 2; ++frame)
        GetCameraManager().RenderCameras();
    // A failed probe lookup sets the hint to -1, so a hint of 0 or more shows that the sphere's
    // last search ended in a cell.
    for (const std::unique_ptr<ProbeSphereRenderer>& sphere : m_Spheres)
        EXPECT_GE(sphere->GetLightProbeSearchHint(), 0);

    // The device's capture is the picture as seen, its top row first.
    std::vector<uint8_t> pixels(size_t(kPictureSize * kPictureSize * 4));
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, kPictureSize, kPictureSize, pixels.data()));
    // The path is built from this source file's own, so the picture is found whatever the working
    // directory, provided the path the compiler saw leads to the sources.
    const std::filesystem::path reference =
        std::filesystem::path(__FILE__).parent_path() / "TestData" / "LightProbeSpheres.png";
    const char* write = std::getenv("VEXIL_WRITE_TEST_REFERENCES");
    // Only the exact value "1" writes the picture; an unset variable or another value compares.
    if (write != nullptr && std::string(write) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        ASSERT_TRUE(StoreImageAsPNGFile(
            PixelImageView(kPictureSize, kPictureSize, kPictureSize * 4, kTexFormatRGBA32, pixels.data()),
            reference.c_str()));
        // The skip ends the test here, so a run that writes the reference is reported as skipped
        // and not as a passed comparison.
        GTEST_SKIP() << "wrote " << reference;
    }
    std::ifstream in(reference, std::ios::binary);
    ASSERT_TRUE(in) << "no reference picture " << reference;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The decoder asks this target for its destination through Prepare, giving the picture's size.
    // The vector owns the bytes and the returned view only points into them, so the data must not
    // be resized while decoding runs.
    struct ReferencePixels : ImageDecodeTarget {
        std::vector<uint8_t> data;
        int32_t width = 0, height = 0;
        PixelImageView Prepare(TextureFormat format, int32_t w, int32_t h) override
        {
            width = w;
            height = h;
            data.assign(size_t(w * h * 4), 0);
            return PixelImageView(w, h, w * 4, format, data.data());
        }
    } want;
    ASSERT_TRUE(DecodePNGImage(bytes.data(), bytes.size(), true, want));
    // Both sizes are asserted before the loop below, which indexes the reference by the capture's
    // length and would read past the end of a smaller picture.
    ASSERT_EQ(want.width, kPictureSize);
    ASSERT_EQ(want.height, kPictureSize);
    // The greatest difference of a single channel decides, not an average, so one wrong pixel
    // fails the test. Alpha is not compared.
    int worst = 0, lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(pixels[i + c]) - int(want.data[i + c])));
        // The background is cleared to black, so a pixel with a nonzero colour channel belongs to
        // a sphere.
        lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    }
    EXPECT_LE(worst, 1);
    // More than 6553 of the 65536 pixels must be lit. Without this a black frame would match a
    // black reference.
    EXPECT_GT(lit, kPictureSize * kPictureSize / 10) << "the spheres were drawn";
}

}  // namespace
