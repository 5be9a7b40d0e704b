// A spot light's 1024 map of 2,000 casters through RenderShadowMap (the caster passes gathered, sorted and
// batched, the temporary texture taken and given back), and a point light's six 512 faces of 500 casters, on the
// OpenGL ES 3 device (llvmpipe), each against the same casters' mesh drawn by bare GL into a depth texture of the
// same size with the same caster program, one draw per caster, waited with glFinish.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Benchmarks/Lighting/LightingBenchmarkEngine.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/ShadowLightViews.h"
#include "Runtime/Lighting/ShadowMapRender.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// The names carry the argument given at registration at the file's end, so a changed Arg there has
// to be changed here as well. Both sides of a pair use the same caster count.
VEXIL_BENCHMARK_RATIO("BM_RenderShadowMap_Spot/2000", "BM_BareGLDepthPass/2000", 1.3);
VEXIL_BENCHMARK_RATIO("BM_RenderShadowMap_Point/500", "BM_BareGLDepthCube/500", 1.3);

// The light's range, well past the farthest caster: a grid corner at (-10, -10, 20) lies about
// 24.5 from the light at the origin.
constexpr float kShadowBenchRange = 50.0f;

// The bodies carry no version line because the two users put their own text in front: the engine's
// shader wraps them in stage guards, the bare GL program compiles them one by one. The attribute
// and uniform names are looked up by string in RunBareGLDepthFrames, so renaming one here without
// changing it there breaks the bare pass.
const char kCasterVertexBody[] =
    "in highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
const char kCasterFragmentBody[] = "out lowp vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";

std::string ShadowBenchCasterShader()
{
    // One program text holds both stages, kept apart by the VERTEX and FRAGMENT guards; the
    // version line stands before the guards, so it serves both. The render state in the pass
    // (LEqual, depth writes on, no culling) is repeated by hand in the bare GL pass and has to be
    // changed in both.
    return std::string(
               "Shader \"Bench/Caster\" { SubShader { Pass { Tags { \"LightMode\"=\"ShadowCaster\" } ZTest "
               "LEqual ZWrite On Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex "
               "\"!!GLES3#version 300 es\n#ifdef VERTEX\n") +
           kCasterVertexBody + "#endif\n#ifdef FRAGMENT\n" + kCasterFragmentBody + "#endif\n\" } } } } }";
}

// One caster: the shared quad at its own place; it never batches, so each draws on its own.
class ShadowBenchQuad : public BaseRenderer {
public:
    // The mesh is borrowed and the material held by instance ID, so both must outlive the caster.
    // The boxes are a centre and half sizes: 0.2 matches the quad's corners, and 0.01 gives the
    // flat quad a little depth. The matrix is a pure translation, so the world box is the local
    // one moved to the position.
    ShadowBenchQuad(Mesh* mesh, int32_t material, const Vector3f& position)
        : BaseRenderer(kRendererMesh), m_Mesh(mesh), m_Material(material)
    {
        SetCastShadows(kShadowCastingOn);
        m_TransformInfo.worldMatrix.SetTranslate(position);
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.2f, 0.2f, 0.01f));
        m_TransformInfo.worldAABB = AABB(position, Vector3f(0.2f, 0.2f, 0.01f));
        m_TransformInfo.transformType = 0;
        ClearDirtyBytes();
    }
    void Render(int, const ShaderChannelAssignment& channels) override { DrawMeshRaw(channels, *m_Mesh, 0); }
    bool CanRenderBatch() const override { return false; }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<::Material> GetMaterial(int) const override { return PPtr<::Material>::FromInstanceID(m_Material); }
    // Empty because no Transform stands behind this renderer: what the constructor wrote stays as
    // it is.
    void UpdateTransformInfo() override {}

private:
    Mesh* m_Mesh;
    int32_t m_Material;
};

// The cast is unchecked, so the class ID T answers has to be that of T itself, and T's class has
// to be registered before the call.
template <class T>
T* MakeShadowMapBenchObject()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// Everything the light benchmarks of this executable draw or cull with, whichever starts first.
void StartShadowMapBenchObjects()
{
    // The order matters: the class lifecycles are registered before the class registry is
    // initialized, and the initialize callbacks and the message handler table follow once the
    // classes are known.
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterSceneGraphClassLifecycles();
    RegisterBehaviourClassLifecycle();
    RegisterTextureObjectClassLifecycles();
    RegisterShaderAssetClassLifecycles();
    RegisterMeshClassLifecycles();
    RegisterRenderingClassLifecycles();
    RegisterLightingModule();
    // Also registered by the device's start when a drawing benchmark runs first (it then logs the repeat).
    RegisterQualitySettingsClassLifecycle();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
}
// Puts the starter in place during static initialization, ahead of the first rig's
// StartObjectSystemForBenchmarks. The comma expression yields true just to give the variable a
// value; the assignment is what counts.
[[maybe_unused]] const bool s_ShadowMapBenchStarter =
    (ObjectSystemStarterForBenchmarks() = &StartShadowMapBenchObjects, true);

// A light at the origin looking along +z with its casters in a grid in front of it, all inside its view.
struct ShadowMapBenchRig {
    // The rig holds pointers into itself (context to cull, active to shadowed, nodes to casters),
    // so it must not be copied or moved once built.
    GLESBenchmarkBackBuffer backBuffer;
    Mesh* quad = nullptr;
    Light* light = nullptr;
    QualitySettings* quality = nullptr;  // in its slot while a map is rendered: other benchmarks use their own
    // A deque, because the nodes keep the addresses of its elements and growing a vector would
    // move them.
    std::deque<ShadowBenchQuad> casters;
    // The nodes, bounds and indices run in step with the casters: entry i of each belongs to
    // caster i.
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> indices;
    ShadowCullingData cull;
    ShadowRenderContext context;
    ShadowedLight shadowed;
    ActiveLight active;
    bool ok = false;

    ShadowMapBenchRig(int count, LightType type)
    {
        // Without a device the constructor stops here, with light still null and ok still false.
        // ShadowRig and the benchmarks test these before they touch the rest.
        if (!StartGLESBenchmarkFrame(256, backBuffer))
            return;
        InitializeDefaultResourceRegistry();
        StartObjectSystemForBenchmarks();
        InstallShaderAssetHooks();
        InstallTextureObjectHooks();
        quality = MakeShadowMapBenchObject<QualitySettings>();
        quality->GetQualitySettings().resize(1);
        quality->GetQualitySettings()[0].shadows = 1;
        quality->GetQualitySettings()[0].shadowDistance = 50.0f;

        auto* gameObject = MakeShadowMapBenchObject<Vexil::GameObject>();
        auto* transform = MakeShadowMapBenchObject<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        light = MakeShadowMapBenchObject<Light>();
        light->Reset();
        light->SetType(type);
        light->SetRange(kShadowBenchRange);
        // A 90 degree cone reaches 20 to either side at a depth of 20, while the grid with its
        // quads stays within about 10.2 of the axis, so the spot light sees it whole. A point
        // light's 90 degree face along +z covers it in the same way.
        light->SetSpotAngle(90.0f);
        light->GetWritableShadows().m_Type = 1;
        light->GetWritableShadows().m_Resolution = 3;
        gameObject->AddComponentInternal(light);
        gameObject->Activate();
        // These two come after the type, range and angle are set and the transform is attached;
        // the matrix and cotangent read from the light later depend on those inputs.
        light->RefreshWorldTransform();
        light->UpdateDerivedValues();

        auto* shader = MakeShadowMapBenchObject<Shader>();
        shader->Reset();
        // The shader text is processed before the material is made from the shader.
        shader->SetScriptTextAndProcess(ShadowBenchCasterShader());
        Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
        quad = MakeShadowMapBenchObject<Mesh>();
        // The same four corners and two triangles as the bare GL pass uploads, so both sides draw
        // equal geometry.
        const Vector3f corners[4] = {{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0.2f, 0.2f, 0}, {-0.2f, 0.2f, 0}};
        const SInt32 triangles[6] = {0, 1, 2, 0, 2, 3};
        quad->SetVertices(corners, 4);
        quad->SetIndexData(triangles, 6, 0, kPrimitiveTriangles, 0);
        for (int i = 0; i < count; ++i) {
            // Columns of 50, rows of 50, then a new layer one unit deeper after 2,500. The step of
            // 0.4 is the quad's width, so neighbours touch without overlapping. Caster 1999 has
            // column 49 and row 39, which puts it at (9.6, 5.6, 20); with 2,000 or 500 casters
            // everything lies in the first layer.
            const Vector3f position(float(i % 50) * 0.4f - 10.0f, float((i / 50) % 50) * 0.4f - 10.0f,
                                    20.0f + float(i / 2500));
            casters.emplace_back(quad, material->GetInstanceID(), position);
            nodes.push_back(SceneNode{});
            nodes.back().renderer = &casters.back();
            bounds.push_back(casters.back().GetTransformInfo().worldAABB);
            indices.push_back(i);
        }
        // Taken after the loop, since growing the vectors would have left these pointers dangling.
        // Every caster is listed as kept, so rendering starts from a finished cull result and no
        // culling is timed here.
        shadowed.parameters.renderers[0] = {bounds.data(), nodes.data(), uint32_t(count)};
        shadowed.casters[0] = {indices.data(), count, count};
        // A spot light's map: twice the view's 512 pixels; a point light's faces: its 512 pixels.
        cull.pixelWidth = 512;
        cull.pixelHeight = 512;
        context.cullData = &cull;
        active.light = light;
        active.shadowedLight = &shadowed;
        active.type = type;
        active.screenRect = Rectf(0, 0, 1, 1);
        active.castsShadows = 1;
        // Set last, so a true ok means that the device started, the scene was built and the shader
        // is supported.
        ok = shader->IsSupported();
    }
};

// Answers the rig of this light type and caster count, building it at first use. The engine's
// benchmark and its bare GL counterpart thereby share one set of casters.
ShadowMapBenchRig& ShadowRig(int count, LightType type)
{
    // Rigs live until the program ends, and a deque keeps the returned references valid as more
    // are added. A rig that found no device has a null light and is not matched, so the next call
    // tries again.
    static std::deque<ShadowMapBenchRig> rigs;
    for (ShadowMapBenchRig& rig : rigs)
        if (rig.light != nullptr && rig.light->GetType() == type && int(rig.casters.size()) == count) {
            // Another benchmark may have drawn to its own back buffer since this rig was built, so
            // the rig's is made current again.
            UseGLESBenchmarkBackBuffer(rig.backBuffer);
            return rig;
        }
    rigs.emplace_back(count, type);
    // The light rests disabled between runs; RunShadowMapFrames enables it for its own duration.
    if (rigs.back().light != nullptr)
        rigs.back().light->SetEnabled(false);
    return rigs.back();
}

// Times the engine's path: one whole shadow map per iteration, from the prepared cull result to
// the finished texture.
void RunShadowMapFrames(benchmark::State& state, LightType type, int expectedSize)
{
    ShadowMapBenchRig& rig = ShadowRig(int(state.range(0)), type);
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES 3 device, or the caster shader failed");
        return;
    }
    const ScopedBenchmarkManager quality(ManagerContext::kQualitySettings, rig.quality);
    // The rig's light is in the scene's lights only while its map is rendered: a camera's cull in another
    // benchmark of the run would cull its casters too.
    struct EnabledWhileRendering {
        Light& light;
        explicit EnabledWhileRendering(Light& l) : light(l) { light.SetEnabled(true); }
        ~EnabledWhileRendering() { light.SetEnabled(false); }
    } enabled(*rig.light);
    // A box around the grid: casters within about 10.2 of the axis at depth 20, receivers out to
    // 20 and from depth 0 to 40.
    const MinMaxAABB receivers(Vector3f(-20, -20, 0), Vector3f(20, 20, 40));
    ShadowMapOutput output;
    for (auto _ : state) {
        RenderTexture* map = RenderShadowMap(rig.context, rig.active, receivers, output);
        // GL calls may return before the drawing is done; waiting inside the loop puts the
        // rendering itself into the measured time, as in the bare GL loop.
        glFinish();
        // Guards the comparison: a map of another size would have a different number of pixels to
        // fill than the bare pass.
        if (map == nullptr || map->GetWidth() != expectedSize) {
            state.SkipWithError("no map of the expected size");
            return;
        }
        // Given back in every completed iteration, so maps do not pile up in use and the cost of
        // taking and returning one is part of the timing.
        GetTemporaryRenderTexturePool().Release(map);
    }
    RenderTexture::SetActive(nullptr);
    GetGfxDevice().InvalidateState();
    // Worked out from the caster count, not measured: 2,000 for the spot light, 500 times 6 =
    // 3,000 for the point light.
    state.counters["draws"] = double(rig.casters.size()) * (type == kLightTypePoint ? 6.0 : 1.0);
}

GLuint CompileShadowBenchStage(GLenum kind, const char* body)
{
    // GLSL ES requires the version directive on the first line, hence the prefix. glShaderSource
    // copies the text, so the local string may go when the function returns.
    const std::string source = std::string("#version 300 es\n") + body;
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same casters into a depth texture of the size (six faces of a depth cube for a point light), one draw each
// with its model-view-projection.
void RunBareGLDepthFrames(benchmark::State& state, bool cube, int size)
{
    ShadowMapBenchRig& rig = ShadowRig(int(state.range(0)), cube ? kLightTypePoint : kLightTypeSpot);
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES 3 device, or the caster shader failed");
        return;
    }
    const GLuint program = glCreateProgram();
    const GLuint vertexShader = CompileShadowBenchStage(GL_VERTEX_SHADER, kCasterVertexBody);
    const GLuint fragmentShader = CompileShadowBenchStage(GL_FRAGMENT_SHADER, kCasterFragmentBody);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // An attribute location takes effect at the next link, so this has to precede glLinkProgram.
    // Location 0 is the one the vertex array sets up below.
    glBindAttribLocation(program, 0, "_glesVertex");
    glLinkProgram(program);
    // Shaders attached to a program are just marked for deletion here; they go when the program is
    // deleted.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    const GLint mvpLocation = glGetUniformLocation(program, "glstate_matrix_mvp");

    const float corners[12] = {-0.2f, -0.2f, 0, 0.2f, -0.2f, 0, 0.2f, 0.2f, 0, -0.2f, 0.2f, 0};
    const unsigned short triangles[6] = {0, 1, 2, 0, 2, 3};
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array object, so the array has to be
    // bound first. The null pointer in glDrawElements then means offset 0 in this buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(triangles), triangles, GL_STATIC_DRAW);
    // Three floats, 12 bytes apart. The shader reads a vec4, and GL fills the absent w with 1,
    // which makes the corner a point that the matrix can translate.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glEnableVertexAttribArray(0);

    // A colour target as the engine's maps have (the cube's faces hold the distance in colour).
    const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    GLuint textures[2];
    glGenTextures(2, textures);
    glBindTexture(target, textures[0]);
    // For the cube target this one call allocates all six faces. The spot light's texture is
    // itself the depth attachment, while the cube holds colour and needs the separate depth buffer
    // below.
    glTexStorage2D(target, 1, cube ? GL_RGBA8 : GL_DEPTH_COMPONENT24, size, size);
    GLuint depthBuffer = 0;
    if (cube) {
        glGenRenderbuffers(1, &depthBuffer);
        // One depth buffer serves the six faces in turn, which works because it is cleared before
        // each face is drawn.
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size, size);
    }
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    // One matrix for the spot light, six for the point light; its size also sets the number of
    // passes per frame.
    std::vector<Matrix4x4f> viewProjections;
    const Light& light = *rig.light;
    if (cube) {
        for (int face = 0; face < 6; ++face) {
            const ShadowLightView view = ComputePointShadowFaceView(light.GetWorldPosition(), light.GetRange(), face);
            Matrix4x4f product;
            MultiplyMatrices4x4(view.projection.m_Data, view.view.m_Data, product.m_Data);
            viewProjections.push_back(product);
        }
    } else {
        const ShadowLightView view =
            ComputeSpotShadowView(light.GetWorldToLightMatrix(), light.GetCotanHalfSpotAngle(), light.GetRange());
        Matrix4x4f product;
        MultiplyMatrices4x4(view.projection.m_Data, view.view.m_Data, product.m_Data);
        viewProjections.push_back(product);
    }
    // Sized before timing, so the loop allocates nothing. The entries go face by face: with 500
    // casters, caster 7 of face 2 is entry 1007.
    std::vector<Matrix4x4f> mvps(rig.casters.size() * viewProjections.size());
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask and the scissor test, not just the draws. With writes off or a
    // scissor left on by earlier engine work, the clear would miss some or all of the map.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glViewport(0, 0, size, size);
    for (auto _ : state) {
        for (size_t face = 0; face < viewProjections.size(); ++face) {
            if (cube) {
                // The six face targets are consecutive enum values, so adding the face number
                // selects the face: 0 is positive X, 4 is positive Z.
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                       GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), textures[0], 0);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
            } else {
                // With depth alone attached, the fragment colour goes nowhere and the colour part
                // of the clear has no effect.
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textures[0], 0);
            }
            glClearColor(1, 1, 1, 1);
            glClearDepthf(1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Each caster's matrix made per frame, as the engine makes its world-view-projection.
            for (size_t i = 0; i < rig.casters.size(); ++i) {
                Matrix4x4f& mvp = mvps[face * rig.casters.size() + i];
                // Projection times view times world, in this order: the vertex is multiplied on
                // the right, so the world matrix applies first. GL_FALSE in the upload tells GL
                // that the data is already column by column.
                MultiplyMatrices4x4(viewProjections[face].m_Data, rig.casters[i].GetTransformInfo().worldMatrix.m_Data,
                                    mvp.m_Data);
                glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.m_Data);
                glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
            }
        }
        // Once per frame after the last face, not per face, to match the single wait in
        // RunShadowMapFrames.
        glFinish();
    }
    state.counters["draws"] = double(rig.casters.size() * viewProjections.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    if (depthBuffer != 0)
        glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteTextures(2, textures);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    // The raw GL calls above changed bindings and state without the device knowing, so its record
    // of them is dropped before another benchmark draws through it.
    GetGfxDevice().InvalidateState();
}

// The size here is what the engine is expected to choose by itself, while the bare GL benchmarks
// are told theirs. The two of a pair have to agree: 1024 is twice the rig's 512 pixels, 512 is the
// same.
void BM_RenderShadowMap_Spot(benchmark::State& state) { RunShadowMapFrames(state, kLightTypeSpot, 1024); }
void BM_BareGLDepthPass(benchmark::State& state) { RunBareGLDepthFrames(state, false, 1024); }
void BM_RenderShadowMap_Point(benchmark::State& state) { RunShadowMapFrames(state, kLightTypePoint, 512); }
void BM_BareGLDepthCube(benchmark::State& state) { RunBareGLDepthFrames(state, true, 512); }

}  // namespace

BENCHMARK(BM_RenderShadowMap_Spot)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGLDepthPass)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderShadowMap_Point)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGLDepthCube)->Arg(500)->Unit(benchmark::kMillisecond);
