/*
 * Turns an emitter's particles into camera-space quads and draws them from a single dynamic vertex
 * chunk. Render collects the renderer's fields and the current camera's values into
 * LegacyQuadSettings, builds the matrix M from particle space to camera space, sorts the emitter's
 * array in sorted mode, has the quads written, and draws them under an identity view. The
 * texture-sheet table is only read there, so GenerateUVFrames has to run after the tile counts
 * change. UpdateTransformInfo works out the bounds from the same emitter data on its own, so a
 * change to how far quads reach has to be made in both places. The emitter is looked up on the
 * game object for each operation and not kept.
 */
#include "Runtime/Particles/Legacy/ParticleRenderer.h"

#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

// Has to agree with the field order and types of LegacyParticleVertex: Render draws the raw
// vertices through the layout interned for this mask.
constexpr uint32_t kLegacyQuadChannels = 15;

// The lookup goes by base class, so a derived emitter such as EllipsoidParticleEmitter is found
// too, and the cast relies on that class ID. The result can be null, which callers check before
// use.
ParticleEmitter* LegacyRendererEmitter(const Vexil::Component& component)
{
    Vexil::GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<ParticleEmitter*>(
                                       gameObject->FindComponentDerivedFrom(ParticleEmitter::GetClassIDStatic()))
                                 : nullptr;
}

// Largest quad width at camera-space depth z, which is negative in front of the camera. In
// perspective it grows linearly with distance: with sizeLimit 4 and farClip 10, z = -5 gives 2 and
// z = -10 gives 4. An orthographic view has the same width at all depths, so the limit is
// constant.
float LegacyLimit(const LegacyQuadSettings& settings, float z)
{
    return settings.orthographic ? settings.sizeLimit : -z * settings.sizeLimit / settings.farClip;
}

void LegacyCorner(LegacyParticleVertex& vertex, const Vector3f& position, ColorRGBA32 color, float u, float v)
{
    vertex.position = position;
    // Positions are already in camera space, where the camera looks down -z, so +z points back to
    // the viewer.
    vertex.normal = Vector3f(0.0f, 0.0f, 1.0f);
    vertex.color = color;
    vertex.uv[0] = u;
    vertex.uv[1] = v;
}

// Picks the sheet frame by age. With 8 frames, 1 cycle and half the energy left, periods is 8,
// value is trunc(8 x 0.5) = 4, and frame 4 is shown. Without a table the whole texture is used.
LegacyUVFrame LegacyFrameOf(const LegacyParticle& particle, const LegacyQuadSettings& settings)
{
    if (settings.frames == nullptr || settings.frameCount <= 0)
        return LegacyUVFrame{0.0f, 0.0f, 1.0f, 1.0f};
    // Whole frame steps over a lifetime: 4 frames at 1.5 cycles give 6 steps, which run 0 1 2 3 0
    // 1.
    const double periods = std::trunc(double(settings.frameCount) * double(settings.cycles));
    float life = particle.energy / particle.startEnergy;
    life = life >= 0.0f ? std::min(life, 1.0f) : 0.0f;  // NaN as 0
    const double value = std::trunc(periods * double(1.0f - life));
    // The remainder wraps later cycles back to the start; a particle with no energy left lands on
    // frameCount itself and so shows frame 0. A non-finite value, as from infinite cycles, is
    // replaced first because converting it to an index would be undefined.
    double frame = std::fmod(std::isfinite(value) ? value : 0.0, double(settings.frameCount));
    if (frame < 0.0)
        frame = 0.0;
    return settings.frames[int32_t(frame)];
}

}  // namespace

void WriteLegacyParticleQuads(const LegacyParticle* particles, size_t count, const Matrix4x4f& M,
                              const LegacyQuadSettings& settings, LegacyParticleVertex* out)
{
    // Sorting only changes the array order, which Render has settled before this call, so the
    // quads are those of a plain billboard.
    const int32_t mode = settings.mode == kLegacySortedBillboard ? kLegacyBillboard : settings.mode;
    const Vector3f& right = settings.right;
    const Vector3f& up = settings.up;
    for (size_t i = 0; i < count; ++i) {
        const LegacyParticle& p = particles[i];
        const Vector3f c = M.MultiplyPoint3(p.position);
        Vector3f corners[4];
        const bool rotated = p.rotation != 0.0f;
        const float s = std::sin(p.rotation), k = std::cos(p.rotation);
        if (mode == kLegacyStretched || mode == kLegacyStretchedTrail) {
            // Camera motion is taken out here, so cameraVelocity has to be in the same space as
            // the particle velocities.
            const Vector3f rv = p.velocity - settings.cameraVelocity * settings.cameraVelocityScale;
            const float speed2 = SqrMagnitude(rv);
            // A factor on the velocity, not a distance: rv * len is speed x velocityScale + size x
            // lengthScale long. At speed 4, size 1, velocityScale 0.5 and lengthScale 2, len is
            // 0.5 + 2 / 4 = 1 and the quad is 4 long. The threshold keeps a particle at rest from
            // dividing by zero.
            const float len =
                speed2 > 0.00001f ? settings.velocityScale + p.size * settings.lengthScale / std::sqrt(speed2) : 0.0f;
            if (mode == kLegacyStretched) {
                const Vector3f e = M.MultiplyPoint3(p.position + rv * len);
                float dx = e.x - c.x, dy = e.y - c.y;
                // Motion straight along the view, or none, leaves no direction on screen; a fixed
                // x axis stands in so that the division below stays finite.
                if (dx * dx + dy * dy < 0.00001f)
                    dx = 1.0f, dy = 0.0f;
                const float h = std::min(LegacyLimit(settings, e.z), p.size) * 0.5f;
                // Folds normalising and scaling into one factor, so (px, py) is (dx, dy) turned by
                // 90 degrees with length h.
                const float inv = h / std::sqrt(dx * dx + dy * dy);
                const float px = -dy * inv, py = dx * inv;
                corners[0] = Vector3f(c.x + px, c.y + py, c.z);
                corners[1] = Vector3f(e.x + px, e.y + py, e.z);
                corners[2] = Vector3f(e.x - px, e.y - py, e.z);
                corners[3] = Vector3f(c.x - px, c.y - py, c.z);
            } else {
                const Vector3f e = M.MultiplyPoint3(p.position - rv * len);
                const float h = std::min(LegacyLimit(settings, e.z), p.size) * 0.5f;
                // The x and y of the cross product of c with c - e. The camera sits at the origin,
                // so this side vector is perpendicular to both the line of sight and the trail,
                // which turns the strip's flat side to the viewer.
                float qx = c.y * (c.z - e.z) - c.z * (c.y - e.y);
                float qy = c.z * (c.x - e.x) - c.x * (c.z - e.z);
                const float length = std::sqrt(qx * qx + qy * qy);
                // A zero side vector, as for a particle at rest, stays zero and the quad collapses
                // to nothing.
                if (length > 0.0f)
                    qx /= length, qy /= length;
                qx *= h, qy *= h;
                corners[0] = Vector3f(c.x + qx, c.y + qy, c.z);
                corners[1] = Vector3f(e.x + qx, e.y + qy, e.z);
                corners[2] = Vector3f(e.x - qx, e.y - qy, e.z);
                corners[3] = Vector3f(c.x - qx, c.y - qy, c.z);
            }
        } else if (mode == kLegacyHorizontalBillboard || mode == kLegacyVerticalBillboard) {
            // These modes offset the corners in particle space before applying M, so the quad lies
            // in the plane of right and up and does not turn to face the camera.
            if (rotated) {
                const float h = std::min(LegacyLimit(settings, c.z), p.size) * 0.5f;
                corners[0] = M.MultiplyPoint3(p.position + (right * k + up * s) * h);
                corners[1] = M.MultiplyPoint3(p.position + (right * -s + up * k) * h);
                corners[2] = M.MultiplyPoint3(p.position - (right * k + up * s) * h);
                corners[3] = M.MultiplyPoint3(p.position + (right * s - up * k) * h);
            } else {
                // The limit is read half a diagonal beyond the centre: for c.z = -5 and size 2, at
                // about z = -6.41.
                const float h = std::min(LegacyLimit(settings, c.z - p.size * 0.70710677f), p.size) * 0.5f;
                corners[0] = M.MultiplyPoint3(p.position + (up - right) * h);
                corners[1] = M.MultiplyPoint3(p.position + (right + up) * h);
                corners[2] = M.MultiplyPoint3(p.position + (right - up) * h);
                corners[3] = M.MultiplyPoint3(p.position - (right + up) * h);
            }
        } else if (mode == kLegacyBillboard) {
            const float h = std::min(LegacyLimit(settings, c.z), p.size) * 0.5f;
            if (rotated) {
                // At rotation 0 these formulas give the same corners as the branch below, and a
                // positive angle turns the quad clockwise on screen: a quarter turn takes corner 0
                // from (-h, h) to (h, h).
                corners[0] = c + Vector3f(s - k, s + k, 0.0f) * h;
                corners[1] = c + Vector3f(s + k, k - s, 0.0f) * h;
                corners[2] = c + Vector3f(k - s, -s - k, 0.0f) * h;
                corners[3] = c + Vector3f(-k - s, s - k, 0.0f) * h;
            } else {
                corners[0] = c + Vector3f(-h, h, 0.0f);
                corners[1] = c + Vector3f(h, h, 0.0f);
                corners[2] = c + Vector3f(h, -h, 0.0f);
                corners[3] = c + Vector3f(-h, -h, 0.0f);
            }
        } else {
            for (Vector3f& corner : corners)
                corner = c;  // an unknown mode draws nothing visible
        }
        const LegacyUVFrame f = LegacyFrameOf(p, settings);
        LegacyParticleVertex* v = out + i * 4;
        // Corner 0 takes the frame's left edge at its highest v, and the others follow in the
        // order the corners were built. A new mode has to keep that order or its texture will be
        // flipped.
        LegacyCorner(v[0], corners[0], p.color, f.x, f.y + f.height);
        LegacyCorner(v[1], corners[1], p.color, f.x + f.width, f.y + f.height);
        LegacyCorner(v[2], corners[2], p.color, f.x + f.width, f.y);
        LegacyCorner(v[3], corners[3], p.color, f.x, f.y);
    }
}

void SortLegacyParticlesBackToFront(LegacyParticleArray& particles, const Matrix4x4f& M)
{
    const size_t count = particles.size();
    if (count < 2)
        return;
    dynamic_array<float> keys(kMemTempAlloc);
    dynamic_array<uint32_t> order(kMemTempAlloc);
    keys.resize_uninitialized(count);
    order.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i) {
        const Vector3f& p = particles[i].position;
        // M's translation is left out because it shifts all keys equally. Depth is negative ahead
        // of the camera, so ascending keys put the farthest first: -10 is drawn before -5.
        keys[i] = M.Get(2, 0) * p.x + M.Get(2, 1) * p.y + M.Get(2, 2) * p.z;
        order[i] = uint32_t(i);
    }
    // Strictly greater keys move back, equal ones keep their order: the exchange sort's result.
    std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    // Only indices were sorted, so particles are moved once, through a second array; writing in
    // place would overwrite entries still to be read.
    LegacyParticleArray sorted(kMemTempAlloc);
    sorted.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        sorted[i] = particles[order[i]];
    std::copy(sorted.begin(), sorted.end(), particles.begin());
}

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererLegacyParticle, label, mode), m_UVFrames(kMemParticles)
{
}

ParticleRenderer::~ParticleRenderer() = default;

VEXIL_IMPLEMENT_OBJECT_CLASS(ParticleRenderer, 26, false)
VEXIL_INSTANTIATE_TRANSFERS(ParticleRenderer)

void ParticleRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The frame table is not serialized, so it is rebuilt from the tile counts just loaded.
    GenerateUVFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that NaN, which fails every ordering test, also becomes
    // 0.
    if (!(m_MaxParticleSize >= 0.0f))
        m_MaxParticleSize = 0.0f;
    if (!(m_UVAnimation.cycles >= 0.0f))
        m_UVAnimation.cycles = 0.0f;
    if (m_UVAnimation.xTile < 2)
        m_UVAnimation.xTile = 1;
    if (m_UVAnimation.yTile < 2)
        m_UVAnimation.yTile = 1;
}

void ParticleRenderer::Reset()
{
    Super::Reset();
    // These values repeat the member initialisers in the header; keep the two in step.
    m_StretchParticles = kLegacyBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = LegacyUVAnimation();
    m_CameraVelocityScale = 0.0f;
}

void ParticleRenderer::GenerateUVFrames()
{
    if (m_UVAnimation.xTile <= 0)
        m_UVAnimation.xTile = 1;
    if (m_UVAnimation.yTile <= 0)
        m_UVAnimation.yTile = 1;
    // Cleared before the early returns, so a refused or failed table leaves a count of 0 and the
    // writer falls back to the whole texture.
    m_UVFrames.clear();
    m_UVFrameCount = 0;
    // In 64 bits: a table whose size in bytes does not fit 31 bits is not made.
    const int64_t n = int64_t(m_UVAnimation.xTile) * int64_t(m_UVAnimation.yTile);
    // One frame needs no table. At 16 bytes a frame, 65536 x 65536 tiles would take 2^36 bytes and
    // are refused.
    if (n == 1 || n * int64_t(sizeof(LegacyUVFrame)) > int64_t(INT32_MAX))
        return;
    if (!m_UVFrames.resize_uninitialized(size_t(n)))
        return;
    // Set only once the allocation has succeeded, so the count never exceeds the table.
    m_UVFrameCount = int32_t(n);
    const float x = float(m_UVAnimation.xTile), y = float(m_UVAnimation.yTile);
    for (int32_t i = 0; i < m_UVFrameCount; ++i) {
        LegacyUVFrame& frame = m_UVFrames[size_t(i)];
        frame.x = float(i % m_UVAnimation.xTile) / x;
        // Frames run from the top row down while v runs upward. In a 4 x 2 sheet frame 0 has y = 1
        // - 0.5 - 0 = 0.5, and frame 5 has x = 0.25 and y = 0.
        frame.y = 1.0f - 1.0f / y - float(i / m_UVAnimation.xTile) / y;
        frame.width = 1.0f / x;
        frame.height = 1.0f / y;
    }
}

void ParticleRenderer::RefreshSceneRegistration()
{
    // The content flag and list membership are updated before the base class refresh runs. Without
    // an emitter the renderer leaves the global list until MarkForUpdate puts it back.
    if (ParticleEmitter* emitter = LegacyRendererEmitter(*this)) {
        const bool content = emitter->GetParticleCount() > 0;
        SetHasContent(content);
        if (content)
            MarkSceneNodeDirty();
    } else {
        SetInGlobalRendererList(false);
    }
    Super::RefreshSceneRegistration();
}

void ParticleRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    Transform& transform = GetRenderingTransform();
    info.worldMatrix = transform.GetLocalToWorldMatrix();
    info.transformType = 0;
    ParticleEmitter* emitter = LegacyRendererEmitter(*this);
    // Empty bounds would give meaningless centres and extents below, so a zero box is reported
    // instead.
    if (emitter == nullptr || emitter->GetInfo().bounds.IsEmpty()) {
        info.localAABB = info.worldAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
        return;
    }
    MinMaxAABB box = emitter->GetInfo().bounds;
    // The emitter's box covers positions only, so each trail's far end is added with the same
    // length formula as the quad writer, less the camera's velocity.
    if (m_StretchParticles == kLegacyStretchedTrail) {
        for (const LegacyParticle& p : emitter->GetParticles()) {
            const float speed2 = SqrMagnitude(p.velocity);
            if (speed2 > 0.00001f)
                box.Encapsulate(p.position -
                                p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2)));
        }
    }
    // Half the diagonal of a square of the largest size, 0.707 for size 1: the farthest a corner
    // can be from its centre, whichever way the square is turned.
    const float grow = emitter->GetInfo().maxParticleSize * 0.70710677f;
    box.m_Min -= Vector3f(grow, grow, grow);
    box.m_Max += Vector3f(grow, grow, grow);
    const AABB particles((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
    // The box is already in the particles' own space, so only the other one is derived. The scale
    // is left out because Render places local particles without it too.
    const Matrix4x4f placement = emitter->GetInfo().worldSpace ? transform.GetWorldToLocalMatrixNoScale()
                                                               : transform.GetLocalToWorldMatrixNoScale();
    AABB moved;
    AABB::TransformByMatrix(particles, placement, moved);
    if (emitter->GetInfo().worldSpace) {
        info.worldAABB = particles;
        info.localAABB = moved;
    } else {
        info.localAABB = particles;
        info.worldAABB = moved;
    }
}

void ParticleRenderer::Render(int subsetIndex, const ShaderChannelAssignment& channels)
{
    (void)subsetIndex;
    ParticleEmitter* emitter = LegacyRendererEmitter(*this);
    GfxDevice* device = GetUncheckedGfxDevice();
    if (emitter == nullptr || emitter->GetParticleCount() == 0 || device == nullptr)
        return;
    CameraManager* cameras = GetCameraManagerPtr();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    LegacyParticleArray& particles = emitter->GetParticles();
    const bool worldSpace = emitter->GetInfo().worldSpace;
    Transform& transform = GetRenderingTransform();

    LegacyQuadSettings settings;
    settings.mode = m_StretchParticles;
    settings.lengthScale = m_LengthScale;
    settings.velocityScale = m_VelocityScale;
    settings.cameraVelocityScale = m_CameraVelocityScale;
    settings.frames = GetUVFrames();
    settings.frameCount = m_UVFrameCount;
    settings.cycles = m_UVAnimation.cycles;
    if (m_StretchParticles == kLegacyVerticalBillboard) {
        settings.up = Vector3f(0.0f, 1.0f, 0.0f);
        settings.right = Vector3f(0.0f, 0.0f, 0.0f);
        if (camera != nullptr) {
            // The camera's z axis, flattened to the horizontal plane, gives a right axis
            // perpendicular to it: (0, 0, 1) yields (1, 0, 0). Looking straight up or down leaves
            // right at zero and the quads without width.
            const Vector3f f = camera->GetCameraToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
            const float length = std::sqrt(f.x * f.x + f.z * f.z);
            if (length > 0.00001f)
                settings.right = Vector3f(f.z, 0.0f, -f.x) / length;
        }
    }
    const Matrix4x4f& view = device->GetViewMatrix();
    Matrix4x4f M = view;
    if (!worldSpace)
        M *= transform.GetLocalToWorldMatrixNoScale();
    // Without a camera the defaults stay: no camera velocity and a limit so large that it hardly
    // ever applies.
    if (camera != nullptr) {
        settings.cameraVelocity = camera->GetVelocity();
        if (!worldSpace) {
            // Particle velocities are local here, so the world-space camera velocity is turned
            // into that space. A rotation's transpose is its inverse.
            Matrix3x3f inverse = QuaternionToMatrix3x3(transform.GetRotation());
            inverse.Transpose();
            settings.cameraVelocity = inverse.MultiplyVector3(settings.cameraVelocity);
        }
        settings.orthographic = camera->GetOrthographic();
        // The view widens in proportion to distance, so this makes m_MaxParticleSize a fraction of
        // the view width. At 0.25 and a far width of 40 the limit is 10 there, and 5 halfway,
        // where the view is 20 wide.
        settings.sizeLimit = camera->GetFarPlaneWidth() * m_MaxParticleSize;
        settings.farClip = camera->GetFar();
    }
    // Reorders the emitter's own array, and has to come before the vertices are written because
    // they follow array order.
    if (m_StretchParticles == kLegacySortedBillboard)
        SortLegacyParticlesBackToFront(particles, M);

    const size_t count = particles.size();
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertices = nullptr;
    // Four vertices a particle and no indices. Failing here leaves the device untouched, since the
    // view matrix is replaced only later.
    if (!vbo.GetChunk(sizeof(LegacyParticleVertex), UInt32(count * 4), 0, kPrimitiveQuads, &vertices, nullptr))
        return;
    WriteLegacyParticleQuads(particles.data(), count, M, settings, static_cast<LegacyParticleVertex*>(vertices));
    vbo.ReleaseChunk(UInt32(count * 4), 0);

    // view is a reference, so a copy is taken before the device's matrix is replaced.
    const Matrix4x4f saved = view;
    Matrix4x4f identity;
    identity.SetIdentity();
    // M already contains the view transform; leaving the camera's view set would apply it twice.
    device->SetViewMatrix(identity);
    if (const MaterialPropertyBlock* block = GetCustomProperties())
        device->SetMaterialProperties(*block);
    vbo.DrawChunk(
        channels,
        GetVertexLayoutRegistry().InternDefault(kLegacyQuadChannels).GetVertexDeclaration(*device, channels.sourceMap));
    // Puts the camera's view back for whatever is drawn next.
    device->SetViewMatrix(saved);
}
