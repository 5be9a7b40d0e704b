// A realtime reflection probe's update on the OpenGL ES 3 device over llvmpipe: the manager's hidden camera
// renders a scene with a differently coloured wall in each of the six directions into the probe's pooled cube,
// the mip chain is convolved with the built-in cube shaders and the result copied into the probe's realtime
// texture. Rendered over three frames (faces, convolution, finish) it matches one rendered at once, level by
// level; a request's target texture takes the result in place of the realtime texture. The sky's reflection
// renders the sky alone into every face, render textures forced on meanwhile.
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/CubemapUtilities.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/SkyboxDrawing.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Rendering/SkyboxHooks.h"
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using CameraSceneTest::Pixel;
using CameraSceneTest::QuadRenderer;

constexpr int kProbeSize = 32;

const char kProbeWallShader[] = R"(Shader "Test/ProbeWall" { Properties { _Color ("Colour", Color) = (1,1,1,1) }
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
const ColorRGBAf kProbeWallColours[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                                         {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};

class ReflectionProbeUpdateGLESTest : public CameraSceneTest::GLESTest {
protected:
    void SetUp() override
    {
        GLESTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* file : {"Internal-BlitCopy.shader", "Internal-CubeBlend.shader", "Internal-CubeCopy.shader",
                                 "Internal-CubeBlur.shader"})
            ASSERT_TRUE(MakeMappedShader(MaterialTest::BuiltinShaderSource(file))->IsSupported()) << file;
        Shader* wall = MaterialTest::MakeShader(kProbeWallShader);
        ASSERT_TRUE(wall->IsSupported());
        // A wall 6 units out along each axis, wider than a 90-degree view of it.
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
            m_Walls[face] = mesh;
            m_Quads.push_back(std::make_unique<QuadRenderer>(mesh, MakeColour(wall, kProbeWallColours[face]),
                                                             MakeRendererSortKey(0, 0), 1.0f));
        }
        m_Quality = Make<QualitySettings>(QualitySettings::GetClassIDStatic());
        m_Quality->GetQualitySettings().resize(1);
        m_Quality->GetQualitySettings()[0].realtimeReflectionProbes = 1;
        m_Quality->GetQualitySettings()[0].shadowDistance = 40.0f;
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, m_Quality);

        m_Probes = std::make_unique<ReflectionProbes>();
        Camera* camera = m_Probes->GetCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(camera->GetEnabled());
        CameraSceneTest::s_OverlayCamera = camera;
    }
    void TearDown() override
    {
        if (m_Probes != nullptr)
            for (const std::unique_ptr<ReflectionProbe>& probe : m_Records)
                m_Probes->RemoveProbe(*probe);
        CameraSceneTest::s_OverlayCamera = nullptr;
        m_Probes.reset();
        ReleaseCubeUtilityBuffers();
        ResetSeamTable<SkyboxHooks>();
        ReleaseSkyboxBuffers();
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, nullptr);
        GLESTest::TearDown();
    }

    // A realtime probe at the origin, registered.
    ReflectionProbe& AddRealtimeProbe()
    {
        m_Records.push_back(std::make_unique<ReflectionProbe>());
        ReflectionProbe& probe = *m_Records.back();
        probe.mode = kReflectionProbeRealtime;
        probe.resolution = kProbeSize;
        probe.hdr = false;
        probe.clearFlags = kClearSolidColor;
        probe.backgroundColor = ColorRGBAf(0, 0, 0, 1);
        probe.nearClip = 0.3f;
        probe.farClip = 50.0f;
        m_Probes->AddProbe(probe);
        return probe;
    }
    std::vector<Pixel> LevelPixels(RenderTexture& texture, int level, int face)
    {
        const int size = std::max(texture.GetWidth() >> level, 1);
        RenderTexture::SetActive(&texture, level, face);
        std::vector<Pixel> pixels(size_t(size * size));
        EXPECT_TRUE(Device().CaptureScreenshot(0, 0, size, size, pixels.data()->data()));
        RenderTexture::SetActive(nullptr);
        return pixels;
    }
    static RenderTexture* RealtimeTexture(const ReflectionProbe& probe)
    {
        return dynamic_cast<RenderTexture*>(
            static_cast<Texture*>(PPtr<Texture>::FromInstanceID(probe.realtimeTexture)));
    }

    Mesh* m_Walls[6] = {};
    QualitySettings* m_Quality = nullptr;
    std::unique_ptr<ReflectionProbes> m_Probes;
    std::vector<std::unique_ptr<ReflectionProbe>> m_Records;
};

TEST_F(ReflectionProbeUpdateGLESTest, ATimeSlicedUpdateOverThreeFramesMatchesOneRenderedAtOnce)
{
    ReflectionProbe& sliced = AddRealtimeProbe();
    ReflectionProbe& atOnce = AddRealtimeProbe();

    m_Probes->RequestRender(sliced, kReflectionProbeAllFacesAtOnce, 0, 0);
    for (int frame = 0; frame < 2; ++frame) {
        m_Probes->ExecutePending();
        EXPECT_TRUE(sliced.pendingRender) << "frame " << frame;
        EXPECT_FALSE(sliced.realtimeTextureValid) << "frame " << frame;
    }
    m_Probes->ExecutePending();
    EXPECT_FALSE(sliced.pendingRender);
    ASSERT_TRUE(sliced.realtimeTextureValid);
    EXPECT_EQ(m_Probes->GetQueuedCount(), 0u);

    m_Probes->RequestRender(atOnce, kReflectionProbeNoTimeSlicing, 0, 0);
    m_Probes->ExecutePending();
    ASSERT_TRUE(atOnce.realtimeTextureValid);
    // The second update borrowed the pair the first gave back.
    EXPECT_EQ(m_Probes->GetTexturePoolSize(), 1u);

    RenderTexture* a = RealtimeTexture(sliced);
    RenderTexture* b = RealtimeTexture(atOnce);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    ASSERT_EQ(a->GetDimension(), kTexDimCUBE);
    ASSERT_GT(a->CountMipmaps(), 1);
    // The packed slot shows the rendered texture.
    EXPECT_EQ(m_Probes->GetCubeData()[size_t(sliced.index)].texture, a->GetTextureID());

    for (int face = 0; face < 6; ++face) {
        const std::vector<Pixel> top = LevelPixels(*a, 0, face);
        const Pixel centre = top[size_t(kProbeSize / 2 * kProbeSize + kProbeSize / 2)];
        ExpectPixel(centre, ToPixel(kProbeWallColours[face].r, kProbeWallColours[face].g, kProbeWallColours[face].b),
                    1);
        for (int level = 0; level < a->CountMipmaps(); ++level) {
            const std::vector<Pixel> got = LevelPixels(*a, level, face);
            const std::vector<Pixel> want = LevelPixels(*b, level, face);
            ASSERT_EQ(got.size(), want.size());
            int worst = 0;
            for (size_t i = 0; i < got.size(); ++i)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(got[i][size_t(c)]) - int(want[i][size_t(c)])));
            EXPECT_LE(worst, 1) << "face " << face << " level " << level;
        }
    }
}

TEST_F(ReflectionProbeUpdateGLESTest, ARequestsTargetTextureTakesTheResultInPlaceOfTheRealtimeTexture)
{
    ReflectionProbe& probe = AddRealtimeProbe();
    auto* target = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
    target->SetWidth(kProbeSize);
    target->SetHeight(kProbeSize);
    target->SetDimension(kTexDimCUBE);
    target->SetDepthFormat(kDepthFormatNone);
    target->SetMipMap(true);
    target->SetGenerateMips(false);
    ASSERT_TRUE(target->Create());

    m_Probes->RequestRender(probe, kReflectionProbeNoTimeSlicing, target->GetInstanceID(), 0);
    m_Probes->ExecutePending();
    EXPECT_FALSE(probe.pendingRender);
    EXPECT_EQ(probe.realtimeTexture, 0);
    EXPECT_FALSE(probe.realtimeTextureValid);
    for (int face = 0; face < 6; ++face) {
        const std::vector<Pixel> pixels = LevelPixels(*target, 0, face);
        ExpectPixel(pixels[size_t(kProbeSize / 2 * kProbeSize + kProbeSize / 2)],
                    ToPixel(kProbeWallColours[face].r, kProbeWallColours[face].g, kProbeWallColours[face].b), 1);
    }
}

// A request again while an update holds its pair gives the pair back: the new update borrows the same one.
TEST_F(ReflectionProbeUpdateGLESTest, ARequestAgainMidUpdateGivesTheBorrowedPairBack)
{
    ReflectionProbe& probe = AddRealtimeProbe();
    m_Probes->RequestRender(probe, kReflectionProbeAllFacesAtOnce, 0, 0);
    m_Probes->ExecutePending();  // the faces: the pair is lent
    ASSERT_NE(probe.currentTextures, nullptr);
    EXPECT_EQ(m_Probes->GetTexturePoolSize(), 1u);

    m_Probes->RequestRender(probe, kReflectionProbeNoTimeSlicing, 0, kReflectionProbeRenderAgain);
    EXPECT_EQ(probe.currentTextures, nullptr);
    m_Probes->ExecutePending();
    EXPECT_TRUE(probe.realtimeTextureValid);
    EXPECT_EQ(m_Probes->GetTexturePoolSize(), 1u);
    for (int frame = 0; frame < 2; ++frame)
        m_Probes->ExecutePending();  // the earlier request's steps, their pair gone
    EXPECT_EQ(m_Probes->GetQueuedCount(), 0u);
    EXPECT_EQ(m_Probes->GetTexturePoolSize(), 1u);
}

// A wall that notes, as the probe camera draws it, the textures the packed probes show at that moment.
class PackedTexturesProbe : public QuadRenderer {
public:
    PackedTexturesProbe(Mesh* quad, Vexil::Material* colour, const ReflectionProbes& probes)
        : QuadRenderer(quad, colour, MakeRendererSortKey(0, 0), 1.0f), m_Probes(probes)
    {
    }
    void Render(int subset, const ShaderChannelAssignment& channels) override
    {
        for (const PlanarProbeShaderData& data : m_Probes.GetPlanarData())
            planar.push_back(data.texture);
        for (const ReflectionProbeShaderData& data : m_Probes.GetCubeData())
            cubes.push_back(data.texture);
        QuadRenderer::Render(subset, channels);
    }
    std::vector<TextureID> planar, cubes;

private:
    const ReflectionProbes& m_Probes;
};

// With one bounce no probe shows up in another while a probe renders: every packed slot holds black of its own
// dimension (the cube for cube probes, the 2D texture for planar ones) during the faces, and the real textures
// are back once they are drawn.
TEST_F(ReflectionProbeUpdateGLESTest, DuringAOneBounceRenderEveryOtherProbeShowsBlackOfItsOwnDimension)
{
    auto* mirror = Make<Texture2D>(Texture2D::GetClassIDStatic());
    mirror->Reset();
    ASSERT_TRUE(mirror->InitTexture(8, 8, kTexFormatRGBA32, 0));
    mirror->UpdateImageData();
    auto* room = Make<Cubemap>(Cubemap::GetClassIDStatic());
    room->Reset();
    ASSERT_TRUE(room->InitTexture(8, 8, kTexFormatRGBA32, 0));
    room->UpdateImageData();
    ASSERT_NE(mirror->GetTextureID(), GetBlackTextureID());
    ASSERT_NE(room->GetTextureID(), GetBlackCubeTextureID());
    m_Records.push_back(std::make_unique<ReflectionProbe>());
    ReflectionProbe& planar = *m_Records.back();
    planar.type = kReflectionProbePlanar;
    planar.bakedTexture = mirror->GetInstanceID();
    m_Probes->AddProbe(planar);
    m_Records.push_back(std::make_unique<ReflectionProbe>());
    ReflectionProbe& baked = *m_Records.back();
    baked.bakedTexture = room->GetInstanceID();
    m_Probes->AddProbe(baked);
    ReflectionProbe& rendered = AddRealtimeProbe();
    ASSERT_EQ(m_Probes->GetPlanarData().at(0).texture, mirror->GetTextureID());

    Shader* wall = MaterialTest::MakeShader(kProbeWallShader);
    auto noting = std::make_unique<PackedTexturesProbe>(m_Walls[0], MakeColour(wall, {1, 1, 1, 1}), *m_Probes);
    PackedTexturesProbe& seen = *noting;
    m_Quads.push_back(std::move(noting));
    m_Probes->RequestRender(rendered, kReflectionProbeNoTimeSlicing, 0, 0);
    m_Probes->ExecutePending();
    ASSERT_TRUE(rendered.realtimeTextureValid);
    ASSERT_FALSE(seen.planar.empty()) << "the probe camera never drew the wall";
    for (TextureID texture : seen.planar)
        EXPECT_EQ(texture, GetBlackTextureID());
    for (TextureID texture : seen.cubes)
        EXPECT_EQ(texture, GetBlackCubeTextureID());
    EXPECT_EQ(m_Probes->GetPlanarData()[0].texture, mirror->GetTextureID());
    EXPECT_EQ(m_Probes->GetCubeData()[size_t(baked.index)].texture, room->GetTextureID());
}

// One pass of the sky's flat colour; the sky's shader has six of it, one a face.
const char kFlatSkyPass[] = R"(Pass { ZTest Always ZWrite Off Cull Off
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
void main() { fragColor = vec4(0.25, 0.5, 0.75, 1.0); }
#endif
" } } } )";

// What each render of the probe camera saw: the forced render-texture count, whether the probe scope was open,
// and whether its cull kept none of a full list of renderers.
struct ProbeCameraRun {
    int forcedRenderTextures = 0;
    bool probeScope = false;
    bool culledEverything = false;
};
std::vector<ProbeCameraRun>* s_ProbeCameraRuns = nullptr;
Vexil::Material* s_FlatSky = nullptr;

void RecordProbeCameraRun(Camera& camera, CameraCullResults& results)
{
    ProbeCameraRun run;
    run.forcedRenderTextures = RenderTexture::GetForcedEnableCount();
    run.probeScope = ReflectionProbeRenderScope::Active();
    if (const CustomCullingCallback cull = results.scene.parameters.customCull) {
        int32_t indices[4] = {0, 1, 2, 3};
        IndexList visible;
        visible.indices = indices;
        visible.size = visible.reservedSize = 4;
        cull(nullptr, nullptr, visible, results.scene.parameters.customCullData);
        run.culledEverything = visible.size == 0;
    }
    if (s_ProbeCameraRuns != nullptr)
        s_ProbeCameraRuns->push_back(run);
    CameraSceneTest::RenderWithOverlay(camera, results);
}

TEST_F(ReflectionProbeUpdateGLESTest, TheSkyReflectionRendersTheSkyAloneIntoEveryFace)
{
    std::string source = "Shader \"Test/FlatSky\" { SubShader { ";
    for (int face = 0; face < 6; ++face)
        source += kFlatSkyPass;
    source += "} Fallback Off }";
    Shader* sky = MaterialTest::MakeShader(source);
    ASSERT_TRUE(sky->IsSupported());
    s_FlatSky = Vexil::Material::CreateWithShader(sky, 0);
    SetSkyboxHooks({.skyboxMaterial = [](const Camera&) { return s_FlatSky; },
                    .drawSkyboxForCamera = [](Vexil::Material& material,
                                              const Camera& camera) { DrawSkybox(&material, camera); }});
    std::vector<ProbeCameraRun> runs;
    s_ProbeCameraRuns = &runs;
    SetCameraRenderLoopForTests(&RecordProbeCameraRun);

    auto* target = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
    target->SetWidth(kProbeSize);
    target->SetHeight(kProbeSize);
    target->SetDimension(kTexDimCUBE);
    target->SetDepthFormat(kDepthFormatNone);
    ASSERT_TRUE(target->Create());
    Camera* camera = m_Probes->GetCamera();
    camera->GetGameObject().GetTransformPtr()->SetPosition(Vector3f(3, 4, 5));
    camera->SetClearFlags(kClearSolidColor);
    EXPECT_TRUE(m_Probes->RenderSkyReflection(*target));
    EXPECT_EQ(RenderTexture::GetForcedEnableCount(), 0);
    EXPECT_FALSE(ReflectionProbeRenderScope::Active());

    // From the origin, clearing to the sky, one render a face, each with render textures forced on and every
    // renderer culled away.
    EXPECT_EQ(camera->GetGameObject().GetTransformPtr()->GetPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(camera->GetClearFlags(), UInt32(kClearSkybox));
    ASSERT_EQ(runs.size(), 6u);
    for (const ProbeCameraRun& run : runs) {
        EXPECT_GT(run.forcedRenderTextures, 0);
        EXPECT_TRUE(run.probeScope);
        EXPECT_TRUE(run.culledEverything);
    }
    for (int face = 0; face < 6; ++face) {
        const std::vector<Pixel> pixels = LevelPixels(*target, 0, face);
        for (const Pixel& pixel : pixels)
            ExpectPixel(pixel, ToPixel(0.25f, 0.5f, 0.75f), 1);
    }

    // A probe's render forces render textures on too, and keeps its renderers.
    runs.clear();
    ReflectionProbe& probe = AddRealtimeProbe();
    m_Probes->RequestRender(probe, kReflectionProbeNoTimeSlicing, 0, 0);
    m_Probes->ExecutePending();
    ASSERT_EQ(runs.size(), 6u);
    for (const ProbeCameraRun& run : runs) {
        EXPECT_GT(run.forcedRenderTextures, 0);
        EXPECT_FALSE(run.culledEverything);
    }
    EXPECT_EQ(RenderTexture::GetForcedEnableCount(), 0);

    // A target that is not a cube is refused.
    auto* flat = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
    flat->SetWidth(8);
    flat->SetHeight(8);
    EXPECT_FALSE(m_Probes->RenderSkyReflection(*flat));

    SetCameraRenderLoopForTests(&CameraSceneTest::RenderWithOverlay);
    s_ProbeCameraRuns = nullptr;
}

}  // namespace
