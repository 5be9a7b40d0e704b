/*
 * Draws particle systems as quads or as small meshes, through vertex chunks taken from the
 * device's dynamic buffer. A renderer draws its own system together with child systems that have
 * no renderer, and the count, the bounds and the geometry use the same walk to find them.
 * RenderBatch packs several renderers' quads into one chunk, while Render draws one renderer
 * alone; both end in BuildGeometry, which merges, sorts and colours the particles before writing
 * or drawing them. Both entry points sync the particle jobs first, since the functions below them
 * read the particle arrays without doing so.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Renderers/BatchGroup.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Particles/Internal/ParticleConstants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Totals over all renderers, raised once per chunk drawn and not per particle or renderer.
size_t s_QuadDraws = 0;
size_t s_MeshDraws = 0;
using particles_internal::kInfinity;

ParticleSystem* FindSystem(Vexil::GameObject& gameObject)
{
    // The lookup is by ParticleSystem's own class ID, which is what justifies the static cast. A
    // missing component stays null through it.
    return static_cast<ParticleSystem*>(gameObject.FindComponentByClassID(ParticleSystem::GetClassIDStatic()));
}

VertexDeclaration* QuadDeclaration(GfxDevice& device, const ShaderChannelAssignment& channels)
{
    // Every quad has the same channels, so only the shader's source map makes one declaration
    // differ from another.
    return GetVertexLayoutRegistry()
        .InternDefault(kParticleQuadChannels)
        .GetVertexDeclaration(device, channels.sourceMap);
}

// A system's box in simulation space, as (min, max).
void SystemBox(const ParticleSystem& system, Vector3f& low, Vector3f& high)
{
    low = system.GetState().boundsMin;
    high = system.GetState().boundsMax;
}

// Corners of a box moved by a matrix, into a running box.
void IncludeTransformedBox(const Matrix4x4f& m, const Vector3f& low, const Vector3f& high, Vector3f& outLow,
                           Vector3f& outHigh)
{
    // The three low bits of the corner number choose low or high per axis: corner 5, binary 101,
    // is (high.x, low.y, high.z). All eight are needed, because after a rotation any corner can be
    // the outermost one. The running box only grows, so the caller has to start it empty.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3f p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        const Vector3f q = m.MultiplyPoint3(p);
        for (int axis = 0; axis < 3; ++axis) {
            outLow[axis] = std::min(outLow[axis], q[axis]);
            outHigh[axis] = std::max(outHigh[axis], q[axis]);
        }
    }
}

}  // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode),
      m_LocalAABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f))
{
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

VEXIL_IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer, 199, false)
VEXIL_INSTANTIATE_TRANSFERS(ParticleSystemRenderer)

ParticleSystemRenderer* FindParticleSystemRenderer(ParticleSystem& system)
{
    Vexil::GameObject* gameObject = system.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<ParticleSystemRenderer*>(
        gameObject->FindComponentByClassID(ParticleSystemRenderer::GetClassIDStatic()));
}

size_t ParticleSystemRenderer::GetQuadDrawCount() { return s_QuadDraws; }

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The negated comparison also sends a NaN to 0, which a plain test for values below 0 would
    // let through.
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    m_NormalDirection = std::clamp(m_NormalDirection, 0.0f, 1.0f);
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_RenderMode = kParticleRenderBillboard;
    m_SortMode = kParticleSortNone;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

void ParticleSystemRenderer::BecameVisible()
{
    Super::BecameVisible();
    // Un-culling of procedural systems comes with their culling.
}

void ParticleSystemRenderer::BecameInvisible() { Super::BecameInvisible(); }

void ParticleSystemRenderer::UpdateLocalAABB() { m_TransformInfo.localAABB = m_LocalAABB; }

void ParticleSystemRenderer::UpdateTransformInfo()
{
    // Particles ignore the transform's scale: the world box is the local one moved by position and rotation.
    TransformInfo& info = m_TransformInfo;
    // The same matrix without scale is inverted in ComputeCombinedBounds, so a box brought into
    // local space there returns to its place here.
    info.worldMatrix = GetRenderingTransform().GetLocalToWorldMatrixNoScale();
    info.transformType = 0;
    UpdateLocalAABB();
    const Matrix4x4f& m = info.worldMatrix;
    info.worldAABB.m_Center = m.MultiplyPoint3(info.localAABB.m_Center);
    const Vector3f& e = info.localAABB.m_Extent;
    // The absolute matrix entries give the smallest axis-aligned box around the turned one. For
    // extents (2, 1, 1) turned by 90 degrees about z, x becomes 0 * 2 + 1 * 1 = 1 and y becomes 2.
    for (int i = 0; i < 3; ++i)
        info.worldAABB.m_Extent[i] =
            std::fabs(m.Get(i, 0)) * e.x + std::fabs(m.Get(i, 1)) * e.y + std::fabs(m.Get(i, 2)) * e.z;
}

// Storing the box is not enough: the world box is derived from it in UpdateTransformInfo, so the
// scene node is marked dirty. The renderer is also flagged as having content and put in the global
// list.
void ParticleSystemRenderer::SetLocalAABB(const AABB& bounds)
{
    m_LocalAABB = bounds;
    SetHasContent(true);
    MarkSceneNodeDirty();
    SetInGlobalRendererList(true);
}

// Walks depth first and puts the given system at the front, whether or not it has a renderer.
// Callers therefore get at least one entry, and exactly one if there is no game object or
// transform.
void ParticleSystemRenderer::CollectSystems(ParticleSystem& system, dynamic_array<ParticleSystem*>& out)
{
    out.push_back(&system);
    Transform* transform = system.GetGameObjectPtr() != nullptr ? system.GetGameObject().GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i) {
        Vexil::GameObject& child = transform->GetChild(i).GetGameObject();
        ParticleSystem* childSystem = FindSystem(child);
        // No system ends the descent; a system with a renderer of its own is drawn by that renderer.
        if (childSystem == nullptr || FindParticleSystemRenderer(*childSystem) != nullptr)
            continue;
        // The recursion only goes through accepted children, so a system below a skipped child is
        // not found from here.
        CollectSystems(*childSystem, out);
    }
}

// Sizes the buffers for BuildGeometry, so it has to count the same systems that the collection
// there returns.
size_t ParticleSystemRenderer::CountDrawnParticles(ParticleSystem& system)
{
    dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
    CollectSystems(system, systems);
    size_t count = 0;
    for (ParticleSystem* member : systems)
        count += member->GetParticleCount();
    return count;
}

void ParticleSystemRenderer::ComputeCombinedBounds(ParticleSystem& system)
{
    dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
    CollectSystems(system, systems);
    // An inverted infinite box is the neutral start for min and max: the first box replaces it
    // entirely, where a start at zero would always pull the origin in.
    Vector3f low(kInfinity, kInfinity, kInfinity), high(-kInfinity, -kInfinity, -kInfinity);
    Matrix4x4f worldToRenderer = GetRenderingTransform().GetWorldToLocalMatrixNoScale();
    for (size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem& member = *systems[i];
        Vector3f boxLow, boxHigh;
        SystemBox(member, boxLow, boxHigh);
        if (member.GetSettings().moveWithTransform) {
            // A child simulating locally adds its box unchanged, in its own local space.
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], boxLow[axis]);
                high[axis] = std::max(high[axis], boxHigh[axis]);
            }
        } else {
            // A world-space box is brought into the renderer's space.
            IncludeTransformedBox(worldToRenderer, boxLow, boxHigh, low, high);
        }
    }
    // AABB takes a centre and half sizes: a range from -1 to 3 becomes centre 1 and extent 2.
    SetLocalAABB(AABB((low + high) * 0.5f, (high - low) * 0.5f));
}

// Without a current camera the size limit, the camera velocity and the orthographic flag keep the
// defaults of ParticleQuadSettings; the renderer's own values are filled in either way.
ParticleQuadSettings ParticleSystemRenderer::MakeQuadSettings() const
{
    ParticleQuadSettings settings;
    settings.renderMode = m_RenderMode;
    settings.cameraVelocityScale = m_CameraVelocityScale;
    settings.velocityScale = m_VelocityScale;
    settings.lengthScale = m_LengthScale;
    settings.normalDirection = m_NormalDirection;
    CameraManager* cameras = GetCameraManagerPtr();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera != nullptr) {
        const float nearPlane = camera->GetNear();
        // The view's width in world units. Orthographic size is a half height, hence the 2; in
        // perspective the width is measured at the near plane. With near 0.3, a 60 degree field of
        // view and aspect 1 it is 2 * 0.3 * tan(30 degrees), about 0.346.
        const float width =
            camera->GetOrthographic()
                ? 2.0f * camera->GetOrthographicSize() * camera->GetAspect()
                : 2.0f * nearPlane * std::tan(camera->GetFieldOfView() * 0.5f * 0.017453292f) * camera->GetAspect();
        settings.orthographic = camera->GetOrthographic();
        settings.sizeLimit = ComputeParticleSizeLimit(settings.orthographic, width, nearPlane, m_MaxParticleSize);
        // The velocity is turned into view space as a direction, so the camera's position doesn't
        // enter.
        settings.cameraVelocity = camera->GetWorldToCameraMatrix().MultiplyVector3(camera->GetVelocity());
    }
    return settings;
}

// With a null dest the quads are drawn here in chunks. Otherwise they go to dest, which needs room
// for total * 4 vertices, and the caller issues the draw. Total must not be 0 and is the upper
// limit for everything allocated or copied below.
void ParticleSystemRenderer::BuildGeometry(ParticleSystem& system, const ShaderChannelAssignment& channels,
                                           ParticleQuadVertex* dest, size_t total)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || total == 0)
        return;
    // Taken as a copy, since the device's view matrix is replaced during each quad draw and has to
    // be put back.
    const Matrix4x4f view = device->GetViewMatrix();
    dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
    CollectSystems(system, systems);

    // One storage to draw: the system's own, or every collected system's particles in world space.
    const bool combined = systems.size() > 1;
    ParticleArrays combinedParticles;
    dynamic_array<uint8_t> block(kMemTempAlloc);
    ParticleArrays* particles = &system.GetMainParticles();
    // The drawing copies: colours and sizes through the colour and size modules, the texture-sheet frames.
    bool sheet = false;
    // One member with a texture sheet is enough to need frame data for the whole merged set.
    for (ParticleSystem* member : systems)
        sheet = sheet || member->GetUVModule().GetEnabled();
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    dynamic_array<float> sizes(kMemTempAlloc);
    dynamic_array<float> frames(kMemTempAlloc);
    colors.resize_uninitialized(total);
    sizes.resize_uninitialized(total);
    // Frames start at 0, so entries that no texture-sheet module writes still hold a defined
    // frame.
    if (sheet)
        frames.resize_initialized(total, 0.0f);
    float* frameData = sheet ? frames.data() : nullptr;
    const bool meshes = m_RenderMode == kParticleRenderMesh;
    if (combined) {
        // One buffer of total records backs all merged arrays, so nothing has to grow during the
        // copy.
        block.resize_uninitialized(total * sizeof(ParticleRecord));
        combinedParticles.usesAxisOfRotation = meshes;
        combinedParticles.WrapPacked(block.data(), total);
        size_t at = 0;
        for (ParticleSystem* member : systems) {
            ParticleArrays& own = member->GetMainParticles();
            // The cap keeps the copy inside the merged arrays if a member holds more particles
            // than are left of total.
            const size_t n = std::min(own.Count(), total - at);
            for (size_t i = 0; i < n; ++i) {
                const size_t k = at + i;
                combinedParticles.position[k] = own.position[i];
                combinedParticles.velocity[k] = own.velocity[i];
                combinedParticles.animatedVelocity[k] = own.animatedVelocity[i];
                combinedParticles.rotation[k] = own.rotation[i];
                combinedParticles.size[k] = own.size[i];
                combinedParticles.color[k] = own.color[i];
                combinedParticles.randomSeed[k] = own.randomSeed[i];
                combinedParticles.lifetime[k] = own.lifetime[i];
                combinedParticles.startLifetime[k] = own.startLifetime[i];
                // The axis is only carried for meshes. A system that doesn't store axes gets the y
                // axis, the same fallback as in DrawMeshParticles.
                if (meshes)
                    combinedParticles.axisOfRotation[k] =
                        own.usesAxisOfRotation ? own.axisOfRotation[i] : Vector3f(0.0f, 1.0f, 0.0f);
                // Members simulating in local space are moved to world space, so that all merged
                // particles can share one model matrix and one sort. Positions take the
                // translation, velocities and axes don't.
                if (member->GetSettings().moveWithTransform) {
                    const Matrix4x4f& toWorld = member->GetState().localToWorld;
                    combinedParticles.position[k] = toWorld.MultiplyPoint3(own.position[i]);
                    combinedParticles.velocity[k] = toWorld.MultiplyVector3(own.velocity[i]);
                    combinedParticles.animatedVelocity[k] = toWorld.MultiplyVector3(own.animatedVelocity[i]);
                    if (meshes)
                        combinedParticles.axisOfRotation[k] =
                            toWorld.MultiplyVector3(combinedParticles.axisOfRotation[k]);
                }
            }
            // Runs per member, over that member's range only, because each system has colour and
            // size modules of its own. It must come before the sort, after which the ranges are
            // mixed.
            member->ComputeRenderAttributes(combinedParticles, colors.data(), sizes.data(), frameData, at, at + n);
            at += n;
        }
        particles = &combinedParticles;
    }
    const size_t count = std::min(total, particles->Count());

    // Merged particles and world-space systems are already in world space and need no model
    // matrix; a single local system still does.
    Matrix4x4f model;
    if (!combined && system.GetSettings().moveWithTransform)
        model = system.GetState().localToWorld;
    else
        model.SetIdentity();
    Matrix4x4f viewModel = view;
    viewModel *= model;
    if (combined) {
        // Colours, sizes and frames already exist here, so they are handed to the sort to stay
        // matched with their particles.
        SortParticles(*particles, m_SortMode, viewModel, colors.data(), sizes.data(), frameData);
    } else {
        // A single system is sorted in its own storage and its attributes are computed afterwards,
        // in the sorted order. There is nothing to reorder along with the particles yet, hence the
        // null pointers.
        SortParticles(*particles, m_SortMode, viewModel, nullptr, nullptr);
        system.ComputeRenderAttributes(*particles, colors.data(), sizes.data(), frameData, 0, count);
    }

    // Mesh particles leave before the quad settings are made, and get the model matrix because
    // their vertices are not written in view space.
    if (meshes) {
        DrawMeshParticles(*particles, count, colors.data(), sizes.data(), channels, model);
        return;
    }
    ParticleQuadSettings settings = MakeQuadSettings();
    const UVModule& uv = system.GetUVModule();
    // With the module off the texture counts as a single tile, whatever tile numbers it still
    // stores.
    settings.tilesX = uv.GetEnabled() ? uv.tilesX : 1;
    settings.tilesY = uv.GetEnabled() ? uv.tilesY : 1;
    if (dest != nullptr) {
        WriteParticleQuads(*particles, 0, count, colors.data(), sizes.data(), frameData, viewModel, view, settings,
                           dest);
        return;
    }
    DynamicVBO& vbo = device->GetDynamicVBO();
    Matrix4x4f identity;
    identity.SetIdentity();
    // A count above the limit is split: with 5333 per draw, 6000 particles become 5333 and 667.
    for (size_t first = 0; first < count; first += kMaxParticlesPerQuadDraw) {
        const size_t n = std::min<size_t>(kMaxParticlesPerQuadDraw, count - first);
        void* vertices = nullptr;
        if (!vbo.GetChunk(sizeof(ParticleQuadVertex), UInt32(n * 4), 0, kPrimitiveQuads, &vertices, nullptr))
            return;
        const size_t written =
            WriteParticleQuads(*particles, first, n, colors.data(), sizes.data(), frameData, viewModel, view, settings,
                               static_cast<ParticleQuadVertex*>(vertices));
        // Only the vertices really written are handed over, four per quad, and the chunk has to be
        // released before it can be drawn.
        vbo.ReleaseChunk(UInt32(written * 4), 0);
        // The quads were written with the view already applied, so the device must not apply it
        // again. It is restored after each chunk for whatever is drawn next.
        device->SetViewMatrix(identity);
        vbo.DrawChunk(channels, QuadDeclaration(*device, channels));
        ++s_QuadDraws;
        device->SetViewMatrix(view);
    }
}

void ParticleSystemRenderer::Render(int subsetIndex, const ShaderChannelAssignment& channels)
{
    (void)subsetIndex;
    SyncParticleJobs();
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    ParticleSystem* system = gameObject != nullptr ? FindSystem(*gameObject) : nullptr;
    if (system == nullptr)
        return;
    // Counted after the sync, so the number agrees with the arrays that BuildGeometry reads.
    const size_t total = CountDrawnParticles(*system);
    if (total != 0)
        BuildGeometry(*system, channels, nullptr, total);
}

// Copies the usable meshes out of their slots, gives each particle one by its seed, and writes as
// many whole meshes as fit into each chunk. Colors and sizes run parallel to the particles and
// need at least count entries.
void ParticleSystemRenderer::DrawMeshParticles(const ParticleArrays& particles, size_t count, const ColorRGBA32* colors,
                                               const float* sizes, const ShaderChannelAssignment& channels,
                                               const Matrix4x4f& model)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || count == 0)
        return;
    // The usable meshes, in slot order: one sub-mesh each, its triangles addressable by 16-bit indices within
    // one draw; the list ends at a mesh without vertices.
    std::vector<ParticleMeshSource> meshes;
    for (const PPtr<Mesh>& slot : m_Meshes) {
        Mesh* mesh = slot;
        // An empty slot or a mesh with several sub-meshes is passed over, and the slots after it
        // still count.
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        const UInt32 vertexCount = mesh->GetVertexCount();
        if (vertexCount == 0)
            break;
        std::vector<SInt32> triangles;
        mesh->GetTriangles(triangles);
        // Indices are written as 16-bit values, so a mesh over the limits couldn't be drawn even
        // alone in a chunk. Dropping it here lets the batching below rely on every single mesh
        // fitting.
        if (vertexCount > kMaxParticleMeshVertices || triangles.size() > kMaxParticleMeshIndices)
            continue;
        ParticleMeshSource& source = meshes.emplace_back();
        auto positions = mesh->GetVertexChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
        // The entry was added before its positions were checked, so it is taken out again; an
        // entry without vertices must not be picked.
        if (positions.pointer == nullptr) {
            meshes.pop_back();
            break;
        }
        source.positions.resize(vertexCount);
        for (UInt32 v = 0; v < vertexCount; ++v, ++positions)
            source.positions[v] = *positions;
        // Normals, tangents, colours and texture coordinates are optional. A missing channel
        // leaves its vector empty, and the mesh is used all the same.
        if (auto normals = mesh->GetVertexChannelIterator<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
            normals.pointer != nullptr) {
            source.normals.resize(vertexCount);
            for (UInt32 v = 0; v < vertexCount; ++v, ++normals)
                source.normals[v] = *normals;
        }
        if (auto tangents = mesh->GetVertexChannelIterator<float>(kShaderChannelTangent, kChannelFormatFloat, 4);
            tangents.pointer != nullptr) {
            source.tangents.resize(size_t(vertexCount) * 4);
            for (UInt32 v = 0; v < vertexCount; ++v, ++tangents)
                std::memcpy(&source.tangents[size_t(v) * 4], &*tangents, 4 * sizeof(float));
        }
        if (auto colours = mesh->GetVertexChannelIterator<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4);
            colours.pointer != nullptr) {
            source.colors.resize(vertexCount);
            for (UInt32 v = 0; v < vertexCount; ++v, ++colours)
                source.colors[v] = *colours;
        }
        for (int channel = 0; channel < kMaxParticleMeshUVChannels; ++channel) {
            auto uv = mesh->GetVertexChannelIterator<float>(kShaderChannelTexCoord0 + channel, kChannelFormatFloat, 2);
            if (uv.pointer == nullptr)
                continue;
            source.uvs[channel].resize(size_t(vertexCount) * 2);
            for (UInt32 v = 0; v < vertexCount; ++v, ++uv)
                std::memcpy(&source.uvs[channel][size_t(v) * 2], &*uv, 2 * sizeof(float));
        }
        source.indices.assign(triangles.begin(), triangles.end());
    }
    if (meshes.empty())
        return;
    // One layout serves all the meshes, since particles with different meshes share a chunk and
    // therefore a stride.
    const ParticleMeshLayout layout = MakeParticleMeshLayout(channels.sourceMap, meshes.data(), meshes.size());
    const size_t stride = layout.Stride();
    VertexDeclaration* declaration =
        GetVertexLayoutRegistry().InternDefault(layout.ChannelMask()).GetVertexDeclaration(*device, channels.sourceMap);
    // The choice is made once per particle, because the size count and the writing below must
    // agree on it. It depends on the particle's seed and the number of usable meshes, so sorting
    // doesn't change a particle's mesh.
    std::vector<uint8_t> picks(count);
    for (size_t i = 0; i < count; ++i)
        picks[i] = uint8_t(PickParticleMesh(particles.randomSeed[i], int(meshes.size())));

    const Matrix4x4f view = device->GetViewMatrix();
    DynamicVBO& vbo = device->GetDynamicVBO();
    for (size_t first = 0; first < count;) {
        // A batch takes particles while their meshes fit one draw; its first particle always.
        size_t end = first;
        UInt32 vertices = 0, indices = 0;
        while (end < count) {
            const ParticleMeshSource& mesh = meshes[picks[end]];
            const UInt32 addVertices = UInt32(mesh.positions.size());
            const UInt32 addIndices = UInt32(mesh.indices.size());
            // The test for end > first guarantees progress: without it a batch could end empty,
            // and first would never advance. The first particle fits anyway, as larger meshes were
            // dropped above.
            if (end > first &&
                (vertices + addVertices > kMaxParticleMeshVertices || indices + addIndices > kMaxParticleMeshIndices))
                break;
            vertices += addVertices;
            indices += addIndices;
            ++end;
        }
        void* vertexData = nullptr;
        void* indexData = nullptr;
        // Reserves exactly what the loop above added up, so the write loop has to visit the same
        // particles with the same picks.
        if (!vbo.GetChunk(UInt32(stride), vertices, indices, kPrimitiveTriangles, &vertexData, &indexData))
            return;
        auto* out = static_cast<uint8_t*>(vertexData);
        auto* outIndices = static_cast<uint16_t*>(indexData);
        UInt32 base = 0;
        for (size_t i = first; i < end; ++i) {
            const ParticleMeshSource& mesh = meshes[picks[i]];
            const Vector3f axis =
                particles.usesAxisOfRotation ? particles.axisOfRotation[i] : Vector3f(0.0f, 1.0f, 0.0f);
            WriteParticleMesh(mesh, layout, particles.position[i], axis, particles.rotation[i], sizes[i], colors[i],
                              out, outIndices, base);
            out += mesh.positions.size() * stride;
            outIndices += mesh.indices.size();
            // Vertex number where the next particle's mesh begins in this chunk: after a mesh of
            // 24 vertices it is 24. It restarts at 0 with each chunk.
            base += UInt32(mesh.positions.size());
        }
        vbo.ReleaseChunk(vertices, indices);
        device->SetViewMatrix(view);
        // Positions are still in simulation space, so the model matrix goes to the device; it is
        // the identity for merged or world-space particles.
        device->SetWorldMatrix(model);
        vbo.DrawChunk(channels, declaration);
        ++s_MeshDraws;
        first = end;
    }
}

// A slot outside the range is ignored without a message, and null empties a slot.
void ParticleSystemRenderer::SetMesh(int slot, Mesh* mesh)
{
    if (slot >= 0 && slot < kMaxMeshes)
        m_Meshes[slot] = mesh;
}

size_t ParticleSystemRenderer::GetMeshDrawCount() { return s_MeshDraws; }

// Fills one chunk with the quads of all entries and draws it once. Total is the entries' particle
// sum and fixes the chunk's size.
void ParticleSystemRenderer::DrawBatch(const BatchEntry* entries, size_t count, size_t total,
                                       const ShaderChannelAssignment& channels)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || count == 0 || total == 0)
        return;
    auto& first = static_cast<ParticleSystemRenderer&>(RendererFromBase(*entries[0].renderer));
    // Set before the size check, so the block also applies when the entry draws itself. The first
    // entry's block serves the whole draw.
    if (const MaterialPropertyBlock* block = first.GetCustomProperties())
        device->SetMaterialProperties(*block);
    // RenderBatch keeps batches of several entries within the limit, so only a single entry can
    // get here.
    if (total > size_t(kMaxParticlesPerQuadDraw)) {
        // One item above a chunk's size draws by itself, in chunks.
        first.Render(0, channels);
        return;
    }
    const Matrix4x4f view = device->GetViewMatrix();
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertices = nullptr;
    if (!vbo.GetChunk(sizeof(ParticleQuadVertex), UInt32(total * 4), 0, kPrimitiveQuads, &vertices, nullptr))
        return;
    auto* out = static_cast<ParticleQuadVertex*>(vertices);
    size_t written = 0;
    for (size_t i = 0; i < count; ++i) {
        auto& renderer = static_cast<ParticleSystemRenderer&>(RendererFromBase(*entries[i].renderer));
        // Looked up again rather than passed in; an entry without a system adds no quads.
        ParticleSystem* system = FindSystem(renderer.GetGameObject());
        if (system == nullptr)
            continue;
        // Limited to the room left in the chunk, so a changed count can't write past its end.
        const size_t n = std::min(CountDrawnParticles(*system), total - written);
        renderer.BuildGeometry(*system, channels, out + written * 4, n);
        written += n;
    }
    vbo.ReleaseChunk(UInt32(written * 4), 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Only now, after all geometry is built: BuildGeometry reads the device's view matrix and
    // would otherwise write its quads without the camera.
    device->SetViewMatrix(identity);
    vbo.DrawChunk(channels, QuadDeclaration(*device, channels));
    ++s_QuadDraws;
    // Two triangles and four vertices per quad; a single entry is no saving and isn't counted.
    if (count > 1)
        device->AddStaticBatchingStats(SInt32(written * 2), SInt32(written * 4), SInt32(count));
    device->SetViewMatrix(view);
}

// Packs greedily in the given order. Items of 3000, 2000 and 1000 particles make one batch of
// 5000, as 6000 would pass 5333, and then a second of 1000.
void ParticleSystemRenderer::RenderBatch(const BatchGroup& group, const ShaderChannelAssignment& channels)
{
    SyncParticleJobs();
    // Items join a batch while the running total stays within one chunk's 5333 particles.
    size_t batchStart = 0, batchCount = 0, total = 0;
    for (size_t i = 0; i < group.count;) {
        auto& renderer = static_cast<ParticleSystemRenderer&>(RendererFromBase(*group.entries[i].renderer));
        ParticleSystem* system =
            renderer.GetGameObjectPtr() != nullptr ? FindSystem(renderer.GetGameObject()) : nullptr;
        if (system == nullptr) {
            if (batchCount == 0)
                batchStart = i + 1;
            ++i;
            continue;
        }
        const size_t n = CountDrawnParticles(*system);
        // An item without particles draws nothing, and while no batch is open the start moves past
        // it.
        if (n == 0) {
            if (batchCount == 0)
                batchStart = i + 1;
            ++i;
            continue;
        }
        // The same as total + n being at most the limit, so a batch of exactly 5333 is still one
        // draw.
        if (total + n < size_t(kMaxParticlesPerQuadDraw) + 1) {
            if (batchCount == 0)
                batchStart = i;
            ++batchCount;
            total += n;
            ++i;
        } else if (batchCount > 0) {
            // The index isn't advanced here: the item that didn't fit is tried again with an empty
            // batch.
            DrawBatch(group.entries + batchStart, batchCount, total, channels);
            batchCount = 0;
            total = 0;
        } else {
            // Reached only with an empty batch, so this item exceeds the limit by itself.
            // DrawBatch passes it on to Render, which splits it.
            DrawBatch(group.entries + i, 1, n, channels);
            ++i;
        }
    }
    // The last batch is still open when the loop ends, as nothing came after it to force it out.
    if (batchCount > 0)
        DrawBatch(group.entries + batchStart, batchCount, total, channels);
}
