/*
 * Keeps the registered reflection probes packed in arrays for shading, picks up to two cube probes
 * and a blend weight for a renderer, and renders realtime probes into textures. RebuildProbeData
 * gives a probe its index into the packed arrays, cube and planar probes counting separately, so a
 * change to the probe list must be followed by a rebuild. RequestRender only queues commands;
 * ExecutePending later runs them in the order faces, convolution, finish. Those steps share a pair
 * of pooled render textures that the probe borrows for the first and gives back in the last.
 * FindProbesForRenderer reads only the packed data, and ToReflectionProbeState turns its result
 * into shader form.
 */
#include "Runtime/Lighting/ReflectionProbes.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/SpookyHash.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/CubemapUtilities.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SkyboxDrawing.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/PerObjectShaderProperties.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/Textures/PixelAccess.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Doubles as the smallest overlap and the smallest renderer volume, so flat boxes still give a
// positive weight and never a division by zero.
constexpr float kMinProbeVolume = 1e-5f;
constexpr float kShaderBoxExtentLimit = 1e30f;

// Falls back to a black texture of the wanted dimension when there is no texture or it has no
// handle yet, so a shader slot is not left with a handle of 0.
TextureID ProbeTextureHandle(const Texture* texture, bool cube)
{
    if (texture != nullptr && texture->GetTextureID() != 0)
        return texture->GetTextureID();
    return cube ? GetBlackCubeTextureID() : GetBlackTextureID();
}

// The extents are half sizes, hence the factor 8: extents (1, 2, 0.5) make a 2 x 4 x 1 box of
// volume 8. A flat box gets the floor instead of 0, as CalcProbeBlendWeight divides by this.
float ProbeBoxVolume(const AABB& box)
{
    return std::max(8.0f * box.m_Extent.x * box.m_Extent.y * box.m_Extent.z, kMinProbeVolume);
}

// Whether inner lies within outer, faces allowed to touch.
bool ProbeBoxInside(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.GetMin(), innerMax = inner.GetMax();
    const Vector3f outerMin = outer.GetMin(), outerMax = outer.GetMax();
    // Equal boxes count as inside each other, so the order in which CalcProbeBlendWeight makes its
    // two containment tests decides that case.
    for (int axis = 0; axis < 3; ++axis)
        if (innerMin[axis] < outerMin[axis] || innerMax[axis] > outerMax[axis])
            return false;
    return true;
}

// One cube probe in the running for a renderer. The index refers to m_CubeBounds and m_CubeData,
// so it holds only until the next rebuild; the weight is the overlap volume, or 1 for a probe
// chosen through the anchor.
struct ProbeCandidate {
    size_t index;
    float weight;
    SInt32 importance;
    float distance;  // squared, from the probe's box centre to the renderer's
};

// Higher importance first; then, between weights further apart than the tolerance, the higher weight; else the
// probe nearer the renderer. Weights within the tolerance of each other do not chain (a ~ b and b ~ c with a and
// c apart), so this is no strict weak order and std::sort may leave the range with it. An insertion sort only
// ever compares a candidate with its sorted neighbours: it takes any comparator safely, and for the handful of
// candidates a renderer meets it costs what std::sort did (the same up to 16; 1.8 times at 48).
bool ProbeCandidateBefore(const ProbeCandidate& a, const ProbeCandidate& b)
{
    if (a.importance != b.importance)
        return a.importance > b.importance;
    // Squaring avoids a separate test of the sign. The tolerance is about 0.0032: weights 1.000
    // and 1.002 differ by 4e-6 squared and go on to distance, while 1.00 and 1.01 give 1e-4 and
    // are settled by weight.
    const float difference = a.weight - b.weight;
    if (difference * difference > 1e-5f)
        return a.weight > b.weight;
    return a.distance < b.distance;
}

void SortProbeCandidates(std::vector<ProbeCandidate>& candidates)
{
    // A candidate moves forward only past those it strictly beats, so full ties keep the order in
    // which they were gathered, which is the order of registration.
    for (size_t i = 1; i < candidates.size(); ++i) {
        const ProbeCandidate candidate = candidates[i];
        size_t j = i;
        for (; j > 0 && ProbeCandidateBefore(candidate, candidates[j - 1]); --j)
            candidates[j] = candidates[j - 1];
        candidates[j] = candidate;
    }
}

constexpr UInt32 kProbeObjectHideFlags = 61;

// Textures are held by instance ID and looked up at each use. An ID of 0, or one that belongs to
// another kind of texture, yields null, so callers must test the result.
RenderTexture* ResolveRenderTexture(SInt32 instanceID)
{
    return instanceID != 0
               ? dynamic_cast<RenderTexture*>(static_cast<Texture*>(PPtr<Texture>::FromInstanceID(instanceID)))
               : nullptr;
}

// A render texture of the probe's configuration: its resolution square, the device's default (HDR) format, no
// depth, a mip chain never generated, a cube (planar probes: 2D), created at once.
RenderTexture* MakeProbeRenderTexture(const ReflectionProbe& probe, bool sRGB)
{
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectFromClassID(RenderTexture::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kProbeObjectHideFlags);
    const Vexil::GameObject* owner = probe.transform != nullptr ? probe.transform->GetGameObjectPtr() : nullptr;
    texture->SetName(owner != nullptr ? owner->GetName() : "Reflection Probe");
    // A zero or negative resolution still gives a valid 1 x 1 texture.
    const int size = std::max(probe.resolution, 1);
    texture->SetWidth(size);
    texture->SetHeight(size);
    const GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    if (device != nullptr)
        texture->SetColorFormat(probe.hdr ? device->GetDefaultHDRRTFormat() : device->GetDefaultRTFormat());
    texture->SetDepthFormat(kDepthFormatNone);
    texture->SetDimension(probe.type == kReflectionProbePlanar ? kTexDim2D : kTexDimCUBE);
    texture->SetSRGBReadWrite(sRGB);
    // Convolve and Finish skip a texture without a mip chain, so the chain has to exist even
    // though automatic generation is off.
    texture->SetMipMap(true);
    texture->SetGenerateMips(false);
    texture->Create();
    texture->AwakeFromLoad(kInstantiateAwakeFromLoad);
    return texture;
}

// Only low-range colours in linear colour space need the sRGB conversion on read and write; HDR
// targets and gamma space go without. The answer is also part of the pool key in
// AcquireRenderTextures.
bool ProbeTexturesSRGB(const ReflectionProbe& probe)
{
    return GetActiveColorSpace() == kLinearColorSpace && !probe.hdr;
}

// The sky reflection's culling: no renderer stays visible.
void CullEverything(const SceneNode*, const AABB*, IndexList& visible, void*) { visible.size = 0; }

// Copies the values into the renderer's result, so that FindProbesForRenderer can enlarge the box
// there without changing the shared packed bounds. Importance is left out, since it matters only
// while candidates are sorted.
void CopyProbeSlot(ReflectionProbeBlendInfo& slot, const AABB& bounds, const ReflectionProbeShaderData& data)
{
    slot.boxCenter = bounds.m_Center;
    slot.boxExtents = bounds.m_Extent;
    slot.texture = data.texture;
    slot.hdrDecode = data.hdrDecode;
    slot.position = data.position;
    slot.boxProjection = data.boxProjection;
}

}  // namespace

void InitEmptyProbeBlendData(ReflectionProbeBlendResult& result) { result = ReflectionProbeBlendResult(); }

// A probe without a transform counts as sitting at the world origin.
Vector3f ReflectionProbe::GetPosition() const
{
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Chooses the texture by mode. Baked and custom probes may yield null when their ID resolves to
// nothing; the packing code then takes the black handle and the decode values for no texture.
Texture* ReflectionProbe::GetTexture() const
{
    switch (mode) {
    case kReflectionProbeBaked:
        return PPtr<Texture>::FromInstanceID(bakedTexture);
    case kReflectionProbeCustom:
        return PPtr<Texture>::FromInstanceID(customTexture);
    case kReflectionProbeRealtime: {
        // FinishRender raises the flag only after it has filled the texture, so both the flag and
        // a resolving ID are needed before it is shown.
        Texture* realtime = realtimeTextureValid ? PPtr<Texture>::FromInstanceID(realtimeTexture) : nullptr;
        if (realtime != nullptr)
            return realtime;
        // Not rendered yet: black of the probe's own dimension (a planar probe's is a 2D texture).
        return type == kReflectionProbePlanar ? static_cast<Texture*>(GetBlackTexture()) : GetBlackCubeTexture();
    }
    default: {
        char message[64];
        std::snprintf(message, sizeof(message), "Unknown probe mode: %d", int(mode));
        VEXIL_ERROR(message);
        return nullptr;
    }
    }
}

Vector4f GetReflectionTextureDecodeValues(const Texture* texture, float intensity)
{
    // The intensity is ignored here: where there is no texture, a black one is bound, and scaling
    // black changes nothing.
    if (texture == nullptr)
        return TextureDecodeValuesForEncoding(0, false, 1.0f);
    // Linear decoding needs both the project and the texture to be linear; one alone is not
    // enough.
    const bool linear = GetActiveColorSpace() == kLinearColorSpace && texture->GetColorSpace() == kTexColorSpaceLinear;
    return TextureDecodeValuesForEncoding(texture->GetLightmapFormat(), linear, intensity);
}

// Returns the shared volume, or -1 when the boxes are apart. Two boxes of extents 1 with centres 1
// apart on x share 1 x 2 x 2 = 4. With centres 2 apart they only touch: the product is 0, raised
// to the floor, so the probe still counts as a candidate.
float CalcProbeOverlapVolume(const AABB& a, const AABB& b)
{
    const Vector3f aMin = a.GetMin(), aMax = a.GetMax(), bMin = b.GetMin(), bMax = b.GetMax();
    float volume = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = std::max(aMin[axis], bMin[axis]);
        const float high = std::min(aMax[axis], bMax[axis]);
        // Negated so that a NaN reaching the comparison ends as no overlap; low > high would let
        // it through.
        if (!(low <= high))
            return -1.0f;
        volume *= high - low;
    }
    return std::max(volume, kMinProbeVolume);
}

// Returns the first probe's share of the blend, the second slot getting the rest. The weights are
// overlap volumes from CalcProbeOverlapVolume, and the probes are expected in sorted order, the
// first being at least as important.
float CalcProbeBlendWeight(int importance1, const AABB& box1, int importance2, const AABB& box2,
                           const AABB& rendererBox, int usage, float weight1, float weight2)
{
    const float volume = ProbeBoxVolume(rendererBox);
    // A real overlap is never below the positive floor, so a weight2 of 0 means there is no second
    // candidate, and importance2 and box2 are not read.
    if (weight2 > 0.0f) {
        // The more important probe takes the part of the renderer it covers, and the second only
        // what is left: an overlap of 6 with a renderer of volume 8 gives 0.75.
        if (importance2 < importance1)
            return weight1 / volume;
        if (importance1 == importance2) {
            // A smaller probe nested in a larger one takes precedence over the part it covers. If
            // the second is the inner one and overlaps 2 of a renderer's 8, it gets 0.25 and the
            // first keeps 0.75.
            if (ProbeBoxInside(box1, box2))
                return weight1 / volume;
            if (ProbeBoxInside(box2, box1))
                return 1.0f - weight2 / volume;
            // Neither contains the other, so they share by overlap: 6 and 2 give 6 / 8 = 0.75.
            // Both weights are positive here, so the sum cannot be 0.
            return weight1 / (weight1 + weight2);
        }
        return weight1 / volume;
    }
    // With a single probe, this usage blends it against the default reflection in the second slot
    // by the covered fraction; the others show the probe in full.
    if (usage == 2)
        return std::clamp(weight1 / volume, 0.0f, 1.0f);
    return 1.0f;
}

// Rebuilds at once, so renderers with no probe of their own pick up the new default on their next
// lookup. An ID that resolves to nothing gives a black cube.
void ReflectionProbes::SetDefaultReflection(SInt32 cubemapInstanceID, float intensity)
{
    m_DefaultReflection = cubemapInstanceID;
    m_DefaultIntensity = intensity;
    RebuildProbeData();
}

// Keeps the pointer without owning the probe, so the probe must stay alive until RemoveProbe.
// Adding it again makes no second entry but still refreshes the packed data.
void ReflectionProbes::AddProbe(ReflectionProbe& probe)
{
    if (std::find(m_Probes.begin(), m_Probes.end(), &probe) == m_Probes.end())
        m_Probes.push_back(&probe);
    RebuildProbeData();
}

void ReflectionProbes::RemoveProbe(ReflectionProbe& probe)
{
    m_Probes.erase(std::remove(m_Probes.begin(), m_Probes.end(), &probe), m_Probes.end());
    // Queued commands hold raw probe pointers, so they have to leave both queues here; otherwise
    // ExecutePending would run them on a probe that may already be gone.
    auto forProbe = [&probe](const ProbeUpdateCommand& command) { return command.probe == &probe; };
    m_Immediate.erase(std::remove_if(m_Immediate.begin(), m_Immediate.end(), forProbe), m_Immediate.end());
    m_TimeSliced.erase(std::remove_if(m_TimeSliced.begin(), m_TimeSliced.end(), forProbe), m_TimeSliced.end());
    // An index of -1 makes UpdateProbeData and UpdatePlanarProbeData skip the probe if they are
    // still called with it.
    probe.index = -1;
    probe.pendingRender = false;
    // The pair goes back to the pool for other probes; the textures themselves live on there.
    ReleaseRenderTextures(probe.currentTextures);
    probe.currentTextures = nullptr;
    // The realtime texture is the manager's making, held by nothing else: it goes with the probe.
    if (probe.realtimeTexture != 0)
        DestroyObjectByInstanceID(probe.realtimeTexture);
    probe.realtimeTexture = 0;
    probe.realtimeTextureValid = false;
    // Taking one probe out shifts the indices of those after it, so the arrays are packed anew.
    RebuildProbeData();
}

// Packs everything from scratch: the default reflection first, then the probes in order of
// registration. Indices handed out earlier are void afterwards.
void ReflectionProbes::RebuildProbeData()
{
    m_CubeBounds.clear();
    m_CubeData.clear();
    m_PlanarPlanes.clear();
    m_PlanarData.clear();
    m_CubeBounds.reserve(m_Probes.size());
    m_CubeData.reserve(m_Probes.size());
    m_PlanarPlanes.reserve(m_Probes.size());
    m_PlanarData.reserve(m_Probes.size());

    const Texture* defaultTexture = PPtr<Texture>::FromInstanceID(m_DefaultReflection);
    const float inf = std::numeric_limits<float>::infinity();
    ReflectionProbeBlendInfo half;
    half.boxCenter = Vector3f(0, 0, 0);
    half.boxExtents = Vector3f(inf, inf, inf);
    half.texture = ProbeTextureHandle(defaultTexture, true);
    half.hdrDecode = GetReflectionTextureDecodeValues(defaultTexture, m_DefaultIntensity);
    // Both slots hold the default, so a renderer without candidates can take the whole result, and
    // one with a single candidate can take just the second slot.
    m_DefaultData.probes[0] = half;
    m_DefaultData.probes[1] = half;
    m_DefaultData.weight = 1.0f;

    for (ReflectionProbe* probe : m_Probes) {
        if (probe->type == kReflectionProbeCube) {
            // The index is the array size before the entry is added. Probes registered as cube,
            // planar, cube get 0, 0 and 1, so an index means something only together with the
            // type.
            probe->index = SInt32(m_CubeBounds.size());
            m_CubeBounds.emplace_back();
            m_CubeData.emplace_back();
        } else if (probe->type == kReflectionProbePlanar) {
            probe->index = SInt32(m_PlanarData.size());
            m_PlanarPlanes.emplace_back();
            m_PlanarData.emplace_back();
        } else {
            // This 0 is no real entry: such a probe is not packed. Code that uses an index must
            // check the type first, as UpdateProbeData and FindProbesForRenderer do.
            probe->index = 0;
            continue;
        }
        UpdateProbeData(*probe);
    }
}

// Refreshes one probe's packed entry in place. RebuildProbeData calls it once the entry exists,
// and FinishRender calls it to publish a new texture without a full rebuild.
void ReflectionProbes::UpdateProbeData(ReflectionProbe& probe)
{
    if (probe.type == kReflectionProbePlanar) {
        UpdatePlanarProbeData(probe);
        return;
    }
    if (probe.type != kReflectionProbeCube || probe.index < 0 || size_t(probe.index) >= m_CubeData.size())
        return;
    const Vector3f position = probe.GetPosition();
    // A negative size counts by its magnitude, since negative extents would turn the box inside
    // out and spoil the overlap tests: (10, -4, 6) gives extents (5, 2, 3). The box stays aligned
    // to the world axes; the transform's rotation is not applied.
    const Vector3f size(std::fabs(probe.boxSize.x), std::fabs(probe.boxSize.y), std::fabs(probe.boxSize.z));
    m_CubeBounds[size_t(probe.index)] = AABB(position + probe.boxOffset, size * 0.5f);
    const Texture* texture = probe.GetTexture();
    ReflectionProbeShaderData& data = m_CubeData[size_t(probe.index)];
    data.texture = ProbeTextureHandle(texture, true);
    data.hdrDecode = GetReflectionTextureDecodeValues(texture, probe.intensity);
    // This is the point the probe is captured from, without the box offset, so it may differ from
    // the centre of the bounds.
    data.position = position;
    data.boxProjection = probe.boxProjection ? 1.0f : 0.0f;
    data.importance = probe.importance;
}

void ReflectionProbes::UpdatePlanarProbeData(ReflectionProbe& probe)
{
    if (probe.index < 0 || size_t(probe.index) >= m_PlanarData.size())
        return;
    // The probe's axes and position without its scale, as its own space sits in the world: the plane goes through
    // the probe along its first two axes, facing along its third. (The inverse, world to local, would give the
    // rows of the rotation and the position turned back through them: no point of the plane, no axis of it.)
    Vector3f position(0, 0, 0), scale(1, 1, 1);
    Matrix4x4f axes;
    // Without a transform the plane passes through the origin and faces along +Z.
    axes.SetIdentity();
    if (probe.transform != nullptr) {
        position = probe.transform->GetPosition();
        scale = probe.transform->GetLossyScale();
        axes = QuaternionToMatrix4x4(probe.transform->GetRotation());
    }
    const auto column = [&axes](int c) { return Vector3f(axes.Get(0, c), axes.Get(1, c), axes.Get(2, c)); };
    ReflectionProbePlane& plane = m_PlanarPlanes[size_t(probe.index)];
    plane.point = position;
    plane.normal = column(2);
    const Texture* texture = probe.GetTexture();
    PlanarProbeShaderData& data = m_PlanarData[size_t(probe.index)];
    // Dividing by the scale makes a dot product with the axis run from -1 to 1 across the captured
    // image: with a scale of 4 the axis has length 0.25, and a point 4 units out gives 1. The 0.01
    // floor must match the one in RenderReflectionProbeFaces, or lookup and image would disagree.
    data.axisX = column(0) / std::max(scale.x, 0.01f);
    data.axisY = column(1) / std::max(scale.y, 0.01f);
    data.texture = ProbeTextureHandle(texture, false);
    data.hdrDecode = GetReflectionTextureDecodeValues(texture, probe.intensity);
}

// Gathers candidates, sorts them, fills both slots and then computes the weight. If the anchor is
// itself a cube probe, that probe is used alone and the search by overlap is skipped.
void ReflectionProbes::FindProbesForRenderer(const AABB& rendererBounds, const Transform* anchor, int usage,
                                             ReflectionProbeBlendResult& result) const
{
    // A copy, because an anchor may move the centre while the renderer's extents are kept.
    AABB bounds = rendererBounds;
    std::vector<ProbeCandidate> candidates;
    candidates.reserve(m_CubeBounds.size());
    if (anchor != nullptr) {
        const ReflectionProbe* own = nullptr;
        for (const ReflectionProbe* probe : m_Probes)
            if (probe->transform == anchor && probe->type == kReflectionProbeCube && probe->index >= 0 &&
                size_t(probe->index) < m_CubeData.size())
                own = probe;
        // If several cube probes share the anchor's transform, the last registered is taken.
        // Setting usage to 3 forces its weight to 1 further down, whatever the renderer asked for.
        if (own != nullptr) {
            candidates.push_back({size_t(own->index), 1.0f, own->importance, 0.0f});
            usage = 3;
        } else {
            // An anchor that is no cube probe only moves the box: overlap, distance and the
            // enlargement of projection boxes below are then measured at the anchor.
            bounds.m_Center = anchor->GetPosition();
        }
    }
    if (candidates.empty()) {
        for (size_t i = 0; i < m_CubeBounds.size(); ++i) {
            const float volume = CalcProbeOverlapVolume(bounds, m_CubeBounds[i]);
            if (volume > 0.0f)
                candidates.push_back(
                    {i, volume, m_CubeData[i].importance, SqrMagnitude(m_CubeBounds[i].m_Center - bounds.m_Center)});
        }
    }
    SortProbeCandidates(candidates);
    if (candidates.empty()) {
        result = m_DefaultData;
        result.weight = 1.0f;
        return;
    }
    // Only the two best candidates count; a missing second slot takes the default reflection,
    // which a weight below 1 then blends in.
    for (size_t k = 0; k < 2; ++k) {
        if (k < candidates.size())
            CopyProbeSlot(result.probes[k], m_CubeBounds[candidates[k].index], m_CubeData[candidates[k].index]);
        else
            result.probes[k] = m_DefaultData.probes[k];
    }
    if (usage == 3) {
        result.weight = 1.0f;
    } else {
        const ProbeCandidate& first = candidates[0];
        const bool two = candidates.size() > 1;
        // With one candidate the reference merely needs something valid to bind to, as a second
        // weight of 0 keeps it from being read.
        const AABB& box2 = two ? m_CubeBounds[candidates[1].index] : m_CubeBounds[first.index];
        result.weight =
            CalcProbeBlendWeight(first.importance, m_CubeBounds[first.index], two ? candidates[1].importance : -1, box2,
                                 bounds, usage, first.weight, two ? candidates[1].weight : 0.0f);
    }
    // Box projection intersects reflection rays with the box from within, so the box is enlarged
    // to hold the whole renderer. This comes after the weight, which must use the original boxes.
    for (ReflectionProbeBlendInfo& slot : result.probes) {
        if (!(slot.boxProjection > 0.0f))
            continue;
        // On one axis, a probe box from -5 to 5 and a renderer from 4 to 7 merge to -5 to 7,
        // giving a centre of 1 and an extent of 6.
        const MinMaxAABB merged =
            MinMaxAABB::Merge(MinMaxAABB(slot.boxCenter - slot.boxExtents, slot.boxCenter + slot.boxExtents),
                              MinMaxAABB(bounds.GetMin(), bounds.GetMax()));
        slot.boxCenter = (merged.m_Min + merged.m_Max) * 0.5f;
        slot.boxExtents = (merged.m_Max - merged.m_Min) * 0.5f;
    }
}

// Queues the work and returns an ID, the current frame count, so requests made in one frame share
// it. Nothing is rendered until ExecutePending.
SInt32 ReflectionProbes::RequestRender(ReflectionProbe& probe, int timeSlicingMode, SInt32 targetTexture, UInt32 flags)
{
    // A request during a pending render returns the earlier ID and changes nothing, not even the
    // target texture, unless the flag asks for a new render.
    if (probe.pendingRender && (flags & kReflectionProbeRenderAgain) == 0)
        return probe.renderID;
    probe.pendingRender = false;
    // A pair still lent to an earlier update goes back to the pool (it would stay taken for ever otherwise).
    ReleaseRenderTextures(probe.currentTextures);
    probe.currentTextures = nullptr;
    probe.targetTexture = targetTexture;
    const bool registered = std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
    if (timeSlicingMode == kReflectionProbeNoTimeSlicing) {
        probe.needsFullUpdate = true;
        // Without time slicing, only registered realtime probes are queued, and at most one full
        // update per probe waits at a time.
        if (probe.mode == kReflectionProbeRealtime && registered) {
            const bool queued = std::any_of(m_Immediate.begin(), m_Immediate.end(), [&](const ProbeUpdateCommand& c) {
                return c.probe == &probe && c.type == ProbeUpdateCommand::kFullUpdate;
            });
            if (!queued)
                m_Immediate.push_back({ProbeUpdateCommand::kFullUpdate, &probe, 63});
            probe.pendingRender = true;
        }
    } else {
        if (registered) {
            // Individual faces get the masks 1, 2, 4, 8, 16 and 32, together the 63 of a single
            // pass. As one command runs per ExecutePending, a probe alone in the queue takes 6 + 1
            // + 1 = 8 calls, or 3 with the faces in one command.
            if (timeSlicingMode == kReflectionProbeIndividualFaces)
                for (int face = 0; face < 6; ++face)
                    m_TimeSliced.push_back({ProbeUpdateCommand::kRenderFaces, &probe, 1 << face});
            else
                m_TimeSliced.push_back({ProbeUpdateCommand::kRenderFaces, &probe, 63});
            // Convolution needs the finished faces, and the finish must come last because it gives
            // the texture pair back.
            m_TimeSliced.push_back({ProbeUpdateCommand::kConvolve, &probe, 63});
            m_TimeSliced.push_back({ProbeUpdateCommand::kFinish, &probe, 63});
        }
        probe.pendingRender = true;
    }
    const TimeManager* time = GetTimeManagerPtr();
    probe.renderID = time != nullptr ? time->GetFrameCount() : 0;
    return probe.renderID;
}

// Probes with refreshMode 1 ask for a render on each call. They pass no flags, so one still in
// progress carries on instead of starting over.
void ReflectionProbes::Update()
{
    for (ReflectionProbe* probe : m_Probes)
        if (probe->mode == kReflectionProbeRealtime && probe->refreshMode == 1)
            RequestRender(*probe, probe->timeSlicingMode, 0, 0);
    // Picks up probes that were moved or edited, before any faces are rendered with the packed
    // data.
    RebuildProbeData();
    ExecutePending();
}

bool ReflectionProbes::RealtimeProbesEnabled()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() &&
           quality->GetCurrent().realtimeReflectionProbes != 0;
}

// Runs the waiting immediate commands but at most one time-sliced command, which is what spreads
// that work over several calls.
void ReflectionProbes::ExecutePending()
{
    // With realtime probes off, the queues are left as they are. They do not fill up through
    // Update, as its probes stay pending and their further requests return early.
    if (!RealtimeProbesEnabled())
        return;
    // Working on a swapped-out list lets a command queue new immediate work without disturbing
    // this loop; that work waits for the next call.
    std::vector<ProbeUpdateCommand> immediate;
    immediate.swap(m_Immediate);
    for (const ProbeUpdateCommand& command : immediate)
        ExecuteCommand(command);
    if (!m_TimeSliced.empty()) {
        // Copied, since a reference to the front would dangle after pop_front.
        const ProbeUpdateCommand command = m_TimeSliced.front();
        m_TimeSliced.pop_front();
        ExecuteCommand(command);
    }
}

void ReflectionProbes::ExecuteCommand(const ProbeUpdateCommand& command)
{
    m_Executed.push_back(command);
    if (command.probe == nullptr)
        return;
    ReflectionProbe& probe = *command.probe;
    switch (command.type) {
    case ProbeUpdateCommand::kRenderFaces:
        RenderFaces(probe, command.faceMask);
        break;
    case ProbeUpdateCommand::kConvolve:
        Convolve(probe, command.faceMask);
        break;
    case ProbeUpdateCommand::kFinish:
        Finish(probe);
        break;
    case ProbeUpdateCommand::kFullUpdate: {
        const RenderSettings* settings = GetRenderSettingsPtr();
        const int bounces = settings != nullptr ? std::max(settings->GetReflectionBounces(), 1) : 1;
        // Finish publishes the result before the next round, so with 3 bounces the second round's
        // faces can show reflections from the first, and the third those from the second. Finish
        // also returns the texture pair, which RenderFaces acquires again.
        for (int bounce = 0; bounce < bounces; ++bounce) {
            RenderFaces(probe, 63);
            Convolve(probe, 63);
            Finish(probe);
        }
        break;
    }
    default:
        break;
    }
}

// Renders the masked faces into the first texture of the probe's pair. With one bounce, or no
// render settings, the packed probe textures are blacked out meanwhile; the default reflection is
// left in place.
void ReflectionProbes::RenderFaces(ReflectionProbe& probe, int faceMask)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    const bool oneBounce = settings == nullptr || settings->GetReflectionBounces() <= 1;
    if (oneBounce) {
        // No probe shows up in another: every packed texture is the black fallback while the faces render.
        const Vector4f noTexture = GetReflectionTextureDecodeValues(nullptr, 1.0f);
        for (ReflectionProbeShaderData& data : m_CubeData) {
            data.texture = GetBlackCubeTextureID();
            data.hdrDecode = noTexture;
        }
        for (PlanarProbeShaderData& data : m_PlanarData) {
            data.texture = GetBlackTextureID();
            data.hdrDecode = noTexture;
        }
    }
    // The first faces command borrows the pair, and later ones find it on the probe, so faces
    // rendered over several calls gather in the same texture.
    if (probe.currentTextures == nullptr)
        probe.currentTextures = AcquireRenderTextures(probe);
    RenderTexture* target = probe.currentTextures != nullptr ? ResolveRenderTexture(probe.currentTextures->a) : nullptr;
    Camera* camera = GetCamera();
    if (target != nullptr && camera != nullptr)
        RenderReflectionProbeFaces(*camera, &probe, *target, faceMask);
    // Puts back the textures and decode values blacked out above. It must run even when nothing
    // was rendered, or the probes would stay black.
    if (oneBounce)
        RebuildProbeData();
}

// Without a pair, as when creating the textures failed, this does nothing and the remaining
// commands still run.
void ReflectionProbes::Convolve(ReflectionProbe& probe, int faceMask)
{
    if (probe.currentTextures == nullptr)
        return;
    RenderTexture* a = ResolveRenderTexture(probe.currentTextures->a);
    RenderTexture* b = ResolveRenderTexture(probe.currentTextures->b);
    if (a != nullptr && b != nullptr && a->HasMipMap())
        CubeConvolve(a, b, 1, UInt32(faceMask), 1, 1, false);
}

// Convolves once more over all six faces, then hands over to FinishRender. The order matters,
// since FinishRender copies the first texture out and releases the pair.
void ReflectionProbes::Finish(ReflectionProbe& probe)
{
    if (probe.currentTextures != nullptr) {
        RenderTexture* a = ResolveRenderTexture(probe.currentTextures->a);
        RenderTexture* b = ResolveRenderTexture(probe.currentTextures->b);
        if (a != nullptr && b != nullptr && a->HasMipMap())
            CubeConvolve(a, b, 1, 63, 2, UInt32(-1), true);
    }
    FinishRender(probe);
}

// Copies the result to its destination and closes the request. Even with no source the pending
// state is cleared and the pair released, so a failed render does not block later requests.
void ReflectionProbes::FinishRender(ReflectionProbe& probe)
{
    RenderTexture* source = probe.currentTextures != nullptr ? ResolveRenderTexture(probe.currentTextures->a) : nullptr;
    const TimeManager* time = GetTimeManagerPtr();
    // A requested target takes the image in place of the probe's own texture, which is destroyed.
    // CubeBlend gets the source as both inputs, so the blend amounts to a copy.
    if (RenderTexture* target = ResolveRenderTexture(probe.targetTexture)) {
        if (source != nullptr)
            CubeBlend(source, source, target, 1.0f);
        if (probe.realtimeTexture != 0)
            DestroyObjectByInstanceID(probe.realtimeTexture);
        probe.realtimeTexture = 0;
        probe.realtimeTextureValid = false;
    } else {
        RenderTexture* realtime = ResolveRenderTexture(probe.realtimeTexture);
        // The probe's own texture is created the first time a render finishes and filled again by
        // later ones, so its ID stays the same between them.
        if (realtime == nullptr && source != nullptr) {
            realtime = MakeProbeRenderTexture(probe, ProbeTexturesSRGB(probe));
            probe.realtimeTexture = realtime != nullptr ? realtime->GetInstanceID() : 0;
        }
        if (source != nullptr && realtime != nullptr) {
            CubeBlend(source, source, realtime, 1.0f);
            probe.realtimeTextureValid = true;
        }
    }
    probe.pendingRender = false;
    probe.lastFinishedFrame = time != nullptr ? time->GetFrameCount() : 0;
    // Must follow the changes to the texture and its valid flag, as it packs whatever GetTexture
    // returns at this moment.
    UpdateProbeData(probe);
    probe.needsFullUpdate = false;
    ReleaseRenderTextures(probe.currentTextures);
    probe.currentTextures = nullptr;
}

ReflectionProbes::~ReflectionProbes()
{
    for (ReflectionProbe* probe : m_Probes) {
        // The pairs are owned by the pool and deleted below, so the probes must not keep pointers
        // to them.
        probe->currentTextures = nullptr;
        if (probe->realtimeTexture != 0)
            DestroyObjectByInstanceID(probe->realtimeTexture);
        probe->realtimeTexture = 0;
        probe->realtimeTextureValid = false;
    }
    for (ProbeRenderTextures* textures : m_TexturePool) {
        for (SInt32 id : {textures->a, textures->b})
            if (ResolveRenderTexture(id) != nullptr)
                DestroyObjectByInstanceID(id);
        delete textures;
    }
    // GetCamera made a whole game object for the camera, so that object is destroyed, not just the
    // component.
    if (Camera* camera = PPtr<Camera>::FromInstanceID(m_Camera))
        if (Vexil::GameObject* gameObject = camera->GetGameObjectPtr())
            DestroyObjectImmediate(gameObject, true);
}

// Creates the camera on first use and keeps only its ID, so a new one is made if the old no longer
// resolves. Renders share it, and its settings carry over from one to the next.
Camera* ReflectionProbes::GetCamera()
{
    if (Camera* camera = PPtr<Camera>::FromInstanceID(m_Camera))
        return camera;
    Vexil::GameObject& gameObject =
        CreateGameObject("Reflection Probes Camera", true, kProbeObjectHideFlags, "Camera", nullptr);
    auto* camera = static_cast<Camera*>(gameObject.FindComponentByClassID(Camera::GetClassIDStatic()));
    if (camera == nullptr)
        return nullptr;
    // Disabled so that it takes no part in normal frame rendering and draws only when told to
    // here.
    camera->SetEnabled(false);
    m_Camera = camera->GetInstanceID();
    return camera;
}

// Returns a free pair made for the same configuration, or creates one, and marks it taken. The
// pool keeps ownership; the caller must hand the pair to ReleaseRenderTextures. Null means the
// textures could not be created.
ProbeRenderTextures* ReflectionProbes::AcquireRenderTextures(const ReflectionProbe& probe)
{
    // The key: the device value (0 here), type, resolution, HDR, colour space and the sRGB flag.
    const bool sRGB = ProbeTexturesSRGB(probe);
    // The fields are packed without gaps into 22 bytes and copied by memcpy, as offset 17 is not
    // aligned for an integer. Hashing a struct instead would take in padding bytes of no fixed
    // value, and equal configurations might not match.
    unsigned char bytes[8 + 4 + 4 + 1 + 4 + 1] = {};
    const SInt32 type = probe.type, resolution = probe.resolution, space = SInt32(GetActiveColorSpace());
    std::memcpy(bytes + 8, &type, 4);
    std::memcpy(bytes + 12, &resolution, 4);
    bytes[16] = probe.hdr ? 1 : 0;
    std::memcpy(bytes + 17, &space, 4);
    bytes[21] = sRGB ? 1 : 0;
    uint64_t key[2] = {0, 0};
    SpookyHash128(bytes, sizeof(bytes), &key[0], &key[1]);
    for (ProbeRenderTextures* textures : m_TexturePool) {
        if (textures->free && textures->key[0] == key[0] && textures->key[1] == key[1] &&
            ResolveRenderTexture(textures->a) != nullptr && ResolveRenderTexture(textures->b) != nullptr) {
            textures->free = false;
            return textures;
        }
    }
    RenderTexture* a = MakeProbeRenderTexture(probe, sRGB);
    RenderTexture* b = MakeProbeRenderTexture(probe, sRGB);
    // A pair is of use only when complete, so if one texture fails the other is destroyed instead
    // of being left behind.
    if (a == nullptr || b == nullptr) {
        if (a != nullptr)
            DestroyObjectByInstanceID(a->GetInstanceID());
        if (b != nullptr)
            DestroyObjectByInstanceID(b->GetInstanceID());
        return nullptr;
    }
    auto* textures = new ProbeRenderTextures();
    textures->key[0] = key[0];
    textures->key[1] = key[1];
    textures->free = false;
    textures->a = a->GetInstanceID();
    textures->b = b->GetInstanceID();
    m_TexturePool.push_back(textures);
    return textures;
}

// Only marks the pair as free. The caller must also clear its own pointer, or it would share the
// textures with the next probe to acquire them.
void ReflectionProbes::ReleaseRenderTextures(ProbeRenderTextures* textures)
{
    if (textures != nullptr)
        textures->free = true;
}

// Sets up the shared camera and draws into the target: the sky alone for a null probe, one
// orthographic view for a planar probe with a transform, and otherwise the masked cube faces.
void RenderReflectionProbeFaces(Camera& camera, const ReflectionProbe* probe, RenderTexture& target, int faceMask)
{
    RenderTextureForcedEnableScope renderTexturesOn;
    // Colour may be discarded only when all six faces are about to be redrawn; with a partial
    // mask, faces from earlier commands must survive. Depth is discarded either way.
    if ((faceMask & 63) == 63)
        target.DiscardContents(true, false);
    target.DiscardContents(false, true);
    Transform* cameraTransform = camera.GetGameObject().GetTransformPtr();
    if (cameraTransform == nullptr)
        return;
    cameraTransform->SetRotation(Quaternionf::identity());
    // An earlier planar probe may have left the shared camera orthographic.
    camera.SetOrthographic(false);
    ReflectionProbeRenderScope rendering;

    if (probe == nullptr) {
        // The sky alone: from the origin, every renderer culled away.
        cameraTransform->SetPosition(Vector3f(0, 0, 0));
        camera.SetClearFlags(kClearSkybox);
        camera.SetAspect(1.0f);
        // The cast drops the function's type, so the compiler will not notice if CullEverything's
        // signature stops matching what the culling code calls.
        camera.RenderToCubemap(&target, faceMask, reinterpret_cast<void*>(&CullEverything), nullptr);
        return;
    }

    QualitySettings* quality = GetQualitySettingsPtr();
    const bool haveQuality = quality != nullptr && !quality->GetQualitySettings().empty();
    // The shadow distance is a shared quality setting, borrowed for this render and put back at
    // the end. A return added in between would have to restore it too.
    const float savedShadowDistance = haveQuality ? quality->GetShadowDistance() : 0.0f;
    if (haveQuality)
        quality->SetShadowDistance(probe->shadowDistance);
    camera.SetNear(probe->nearClip);
    camera.SetFar(probe->farClip);
    camera.SetClearFlags(UInt32(probe->clearFlags));
    camera.SetCullingMask(UInt32(probe->cullingMask));
    // The background as 8-bit channels with an opaque alpha.
    auto channel = [](float value) { return float(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)) / 255.0f; };
    // For example 0.5 becomes 127.5, rounds to 128 and ends as 128 / 255, about 0.502; values
    // above 1 are cut to 1.
    const ColorRGBAf& background = probe->backgroundColor;
    camera.SetBackgroundColor(ColorRGBAf(channel(background.r), channel(background.g), channel(background.b), 1.0f));
    camera.SetOcclusionCulling(probe->useOcclusionCulling);

    if (probe->type == kReflectionProbePlanar && probe->transform != nullptr) {
        // The probe's axes without its scale: it looks back along its third axis from its near plane.
        const Matrix4x4f axes = QuaternionToMatrix4x4(probe->transform->GetRotation());
        const Vector3f position = probe->transform->GetPosition();
        const Vector3f axisY(axes.Get(0, 1), axes.Get(1, 1), axes.Get(2, 1));
        const Vector3f axisZ(axes.Get(0, 2), axes.Get(1, 2), axes.Get(2, 2));
        const Vector3f scale = probe->transform->GetLossyScale();
        const float size = std::max(scale.y, 0.01f);
        Quaternionf rotation = Quaternionf::identity();
        LookRotationToQuaternion(-axisZ, -axisY, rotation);
        // Standing nearClip in front of the probe and looking back puts the camera's near plane
        // exactly on the probe's plane, so the image starts there.
        cameraTransform->SetPositionAndRotation(position + axisZ * probe->nearClip, rotation);
        camera.SetOrthographic(true);
        // The orthographic size is half the height. A scale of (4, 2) gives a size of 2 and an
        // aspect of 2, so the view spans 8 x 4 units, which fits the axes packed by
        // UpdatePlanarProbeData.
        camera.SetOrthographicSize(size);
        camera.SetAspect(std::max(scale.x, 0.01f) / size);
        camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
        camera.SetTargetTexture(&target);
        camera.RenderStandalone(2, 0, nullptr);
        // Detached so that the shared camera does not hold on to a pooled texture after the
        // render.
        camera.SetTargetTexture(nullptr);
    } else {
        cameraTransform->SetPosition(probe->GetPosition());
        camera.SetAspect(1.0f);
        camera.RenderToCubemap(&target, faceMask);
    }
    if (haveQuality)
        quality->SetShadowDistance(savedShadowDistance);
}

// Draws the sky into all six faces at once, bypassing the queues and the texture pool. Returns
// false, with nothing drawn, for a target that is no cube or when there is no camera.
bool ReflectionProbes::RenderSkyReflection(RenderTexture& target)
{
    if (target.GetDimension() != kTexDimCUBE)
        return false;
    Camera* camera = GetCamera();
    if (camera == nullptr)
        return false;
    RenderReflectionProbeFaces(*camera, nullptr, target, 63);
    return true;
}

void ToReflectionProbeState(const ReflectionProbeBlendResult& result, ReflectionProbeState& state)
{
    for (int p = 0; p < 2; ++p) {
        const ReflectionProbeBlendInfo& info = result.probes[p];
        ReflectionProbeState::Probe& probe = state.probes[p];
        // The default's unbounded box goes to the shaders as a very large one: no built-in value is infinite.
        Vector3f extents = info.boxExtents;
        for (int axis = 0; axis < 3; ++axis)
            extents[axis] = std::min(extents[axis], kShaderBoxExtentLimit);
        probe.bounds = AABB(info.boxCenter, extents);
        probe.cubemap = info.texture;
        probe.hdrDecode = info.hdrDecode;
        // The fourth component carries the box projection flag, 1 or 0 for a packed cube probe.
        probe.position = Vector4f(info.position.x, info.position.y, info.position.z, info.boxProjection);
    }
    state.blend = result.weight;
}

// Returns false and leaves the state untouched when there is no probe manager or the renderer's
// usage is 0 or less, so the caller must supply its own values then.
bool GetRendererReflectionProbes(const BaseRenderer& renderer, const AABB& bounds, ReflectionProbeState& state)
{
    const ReflectionProbes* probes = GetReflectionProbesPtr();
    const int usage = renderer.GetReflectionProbeUsage();
    if (probes == nullptr || usage <= 0)
        return false;
    const Transform* anchor = renderer.GetProbeAnchor();
    ReflectionProbeBlendResult result;
    InitEmptyProbeBlendData(result);
    probes->FindProbesForRenderer(bounds, anchor, usage, result);
    ToReflectionProbeState(result, state);
    return true;
}

// Without a probe manager the state is left as the caller passed it.
void GetDefaultReflectionProbeState(ReflectionProbeState& state)
{
    if (const ReflectionProbes* probes = GetReflectionProbesPtr())
        ToReflectionProbeState(probes->GetDefaultReflectionData(), state);
}

// Looks at the cube bounds only, so planar probes alone give false.
bool AnyReflectionProbesRegistered()
{
    const ReflectionProbes* probes = GetReflectionProbesPtr();
    return probes != nullptr && !probes->GetCubeBounds().empty();
}
