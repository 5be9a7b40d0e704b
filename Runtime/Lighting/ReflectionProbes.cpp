#include "Runtime/Lighting/ReflectionProbes.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/Textures/PixelAccess.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr float kMinProbeVolume = 1e-5f;

TextureID ProbeTextureHandle(const Texture* texture, bool cube)
{
    if (texture != nullptr && texture->GetTextureID() != 0)
        return texture->GetTextureID();
    return cube ? GetBlackCubeTextureID() : GetBlackTextureID();
}

float ProbeBoxVolume(const AABB& box)
{
    return std::max(8.0f * box.m_Extent.x * box.m_Extent.y * box.m_Extent.z, kMinProbeVolume);
}

// Whether inner lies within outer, faces allowed to touch.
bool ProbeBoxInside(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.GetMin(), innerMax = inner.GetMax();
    const Vector3f outerMin = outer.GetMin(), outerMax = outer.GetMax();
    for (int axis = 0; axis < 3; ++axis)
        if (innerMin[axis] < outerMin[axis] || innerMax[axis] > outerMax[axis])
            return false;
    return true;
}

struct ProbeCandidate {
    size_t index;
    float weight;
    SInt32 importance;
};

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

Vector3f ReflectionProbe::GetPosition() const
{
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

Texture* ReflectionProbe::GetTexture() const
{
    switch (mode) {
    case kReflectionProbeBaked:
        return PPtr<Texture>::FromInstanceID(bakedTexture);
    case kReflectionProbeCustom:
        return PPtr<Texture>::FromInstanceID(customTexture);
    case kReflectionProbeRealtime: {
        Texture* realtime = realtimeTextureValid ? PPtr<Texture>::FromInstanceID(realtimeTexture) : nullptr;
        return realtime != nullptr ? realtime : GetBlackCubeTexture();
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
    if (texture == nullptr)
        return TextureDecodeValuesForEncoding(0, false, 1.0f);
    const bool linear = GetActiveColorSpace() == kLinearColorSpace && texture->GetColorSpace() == kTexColorSpaceLinear;
    return TextureDecodeValuesForEncoding(texture->GetLightmapFormat(), linear, intensity);
}

float CalcProbeOverlapVolume(const AABB& a, const AABB& b)
{
    const Vector3f aMin = a.GetMin(), aMax = a.GetMax(), bMin = b.GetMin(), bMax = b.GetMax();
    float volume = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = std::max(aMin[axis], bMin[axis]);
        const float high = std::min(aMax[axis], bMax[axis]);
        if (!(low <= high))
            return -1.0f;
        volume *= high - low;
    }
    return std::max(volume, kMinProbeVolume);
}

float CalcProbeBlendWeight(int importance1, const AABB& box1, int importance2, const AABB& box2,
                           const AABB& rendererBox, int usage, float weight1, float weight2)
{
    const float volume = ProbeBoxVolume(rendererBox);
    if (weight2 > 0.0f) {
        if (importance2 < importance1)
            return weight1 / volume;
        if (importance1 == importance2) {
            if (ProbeBoxInside(box1, box2))
                return weight1 / volume;
            if (ProbeBoxInside(box2, box1))
                return 1.0f - weight2 / volume;
            return weight1 / (weight1 + weight2);
        }
        return weight1 / volume;
    }
    if (usage == 2)
        return std::clamp(weight1 / volume, 0.0f, 1.0f);
    return 1.0f;
}

void ReflectionProbes::SetDefaultReflection(SInt32 cubemapInstanceID, float intensity)
{
    m_DefaultReflection = cubemapInstanceID;
    m_DefaultIntensity = intensity;
    RebuildProbeData();
}

void ReflectionProbes::AddProbe(ReflectionProbe& probe)
{
    if (std::find(m_Probes.begin(), m_Probes.end(), &probe) == m_Probes.end())
        m_Probes.push_back(&probe);
    RebuildProbeData();
}

void ReflectionProbes::RemoveProbe(ReflectionProbe& probe)
{
    m_Probes.erase(std::remove(m_Probes.begin(), m_Probes.end(), &probe), m_Probes.end());
    auto forProbe = [&probe](const ProbeUpdateCommand& command) { return command.probe == &probe; };
    m_Immediate.erase(std::remove_if(m_Immediate.begin(), m_Immediate.end(), forProbe), m_Immediate.end());
    m_TimeSliced.erase(std::remove_if(m_TimeSliced.begin(), m_TimeSliced.end(), forProbe), m_TimeSliced.end());
    probe.index = -1;
    probe.pendingRender = false;
    RebuildProbeData();
}

void ReflectionProbes::RebuildProbeData()
{
    m_CubeBounds.clear();
    m_CubeData.clear();
    m_CubeBounds.reserve(m_Probes.size());
    m_CubeData.reserve(m_Probes.size());
    m_PlanarCount = 0;

    const Texture* defaultTexture = PPtr<Texture>::FromInstanceID(m_DefaultReflection);
    const float inf = std::numeric_limits<float>::infinity();
    ReflectionProbeBlendInfo half;
    half.boxCenter = Vector3f(0, 0, 0);
    half.boxExtents = Vector3f(inf, inf, inf);
    half.texture = ProbeTextureHandle(defaultTexture, true);
    half.hdrDecode = GetReflectionTextureDecodeValues(defaultTexture, m_DefaultIntensity);
    m_DefaultData.probes[0] = half;
    m_DefaultData.probes[1] = half;
    m_DefaultData.weight = 1.0f;

    for (ReflectionProbe* probe : m_Probes) {
        if (probe->type == kReflectionProbeCube) {
            probe->index = SInt32(m_CubeBounds.size());
            m_CubeBounds.emplace_back();
            m_CubeData.emplace_back();
        } else if (probe->type == kReflectionProbePlanar) {
            probe->index = SInt32(m_PlanarCount++);
        } else {
            probe->index = 0;
            continue;
        }
        UpdateProbeData(*probe);
    }
}

void ReflectionProbes::UpdateProbeData(ReflectionProbe& probe)
{
    if (probe.type != kReflectionProbeCube || probe.index < 0 || size_t(probe.index) >= m_CubeData.size())
        return;
    const Vector3f position = probe.GetPosition();
    const Vector3f size(std::fabs(probe.boxSize.x), std::fabs(probe.boxSize.y), std::fabs(probe.boxSize.z));
    m_CubeBounds[size_t(probe.index)] = AABB(position + probe.boxOffset, size * 0.5f);
    const Texture* texture = probe.GetTexture();
    ReflectionProbeShaderData& data = m_CubeData[size_t(probe.index)];
    data.texture = ProbeTextureHandle(texture, true);
    data.hdrDecode = GetReflectionTextureDecodeValues(texture, probe.intensity);
    data.position = position;
    data.boxProjection = probe.boxProjection ? 1.0f : 0.0f;
    data.importance = probe.importance;
}

void ReflectionProbes::FindProbesForRenderer(const AABB& rendererBounds, const Transform* anchor, int usage,
                                             ReflectionProbeBlendResult& result) const
{
    AABB bounds = rendererBounds;
    std::vector<ProbeCandidate> candidates;
    candidates.reserve(m_CubeBounds.size());
    if (anchor != nullptr) {
        const ReflectionProbe* own = nullptr;
        for (const ReflectionProbe* probe : m_Probes)
            if (probe->transform == anchor && probe->type == kReflectionProbeCube && probe->index >= 0 &&
                size_t(probe->index) < m_CubeData.size())
                own = probe;
        if (own != nullptr) {
            candidates.push_back({size_t(own->index), 1.0f, own->importance});
            usage = 3;
        } else {
            bounds.m_Center = anchor->GetPosition();
        }
    }
    if (candidates.empty()) {
        for (size_t i = 0; i < m_CubeBounds.size(); ++i) {
            const float volume = CalcProbeOverlapVolume(bounds, m_CubeBounds[i]);
            if (volume > 0.0f)
                candidates.push_back({i, volume, m_CubeData[i].importance});
        }
    }
    const Vector3f centre = bounds.m_Center;
    std::sort(candidates.begin(), candidates.end(), [&](const ProbeCandidate& a, const ProbeCandidate& b) {
        if (a.importance != b.importance)
            return a.importance > b.importance;
        const float difference = a.weight - b.weight;
        if (difference * difference > 1e-5f)
            return a.weight > b.weight;
        return SqrMagnitude(m_CubeBounds[a.index].m_Center - centre) <
               SqrMagnitude(m_CubeBounds[b.index].m_Center - centre);
    });
    if (candidates.empty()) {
        result = m_DefaultData;
        result.weight = 1.0f;
        return;
    }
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
        const AABB& box2 = two ? m_CubeBounds[candidates[1].index] : m_CubeBounds[first.index];
        result.weight =
            CalcProbeBlendWeight(first.importance, m_CubeBounds[first.index], two ? candidates[1].importance : -1, box2,
                                 bounds, usage, first.weight, two ? candidates[1].weight : 0.0f);
    }
    for (ReflectionProbeBlendInfo& slot : result.probes) {
        if (!(slot.boxProjection > 0.0f))
            continue;
        const MinMaxAABB merged =
            MinMaxAABB::Merge(MinMaxAABB(slot.boxCenter - slot.boxExtents, slot.boxCenter + slot.boxExtents),
                              MinMaxAABB(bounds.GetMin(), bounds.GetMax()));
        slot.boxCenter = (merged.m_Min + merged.m_Max) * 0.5f;
        slot.boxExtents = (merged.m_Max - merged.m_Min) * 0.5f;
    }
}

SInt32 ReflectionProbes::RequestRender(ReflectionProbe& probe, int timeSlicingMode, SInt32 targetTexture, UInt32 flags)
{
    if (probe.pendingRender && (flags & kReflectionProbeRenderAgain) == 0)
        return probe.renderID;
    probe.pendingRender = false;
    (void)targetTexture;
    const bool registered = std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
    if (timeSlicingMode == kReflectionProbeNoTimeSlicing) {
        probe.needsFullUpdate = true;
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
            if (timeSlicingMode == kReflectionProbeIndividualFaces)
                for (int face = 0; face < 6; ++face)
                    m_TimeSliced.push_back({ProbeUpdateCommand::kRenderFaces, &probe, 1 << face});
            else
                m_TimeSliced.push_back({ProbeUpdateCommand::kRenderFaces, &probe, 63});
            m_TimeSliced.push_back({ProbeUpdateCommand::kConvolve, &probe, 63});
            m_TimeSliced.push_back({ProbeUpdateCommand::kFinish, &probe, 63});
        }
        probe.pendingRender = true;
    }
    const TimeManager* time = GetTimeManagerPtr();
    probe.renderID = time != nullptr ? time->GetFrameCount() : 0;
    return probe.renderID;
}

void ReflectionProbes::Update()
{
    for (ReflectionProbe* probe : m_Probes)
        if (probe->mode == kReflectionProbeRealtime && probe->refreshMode == 1)
            RequestRender(*probe, probe->timeSlicingMode, 0, 0);
    RebuildProbeData();
    ExecutePending();
}

bool ReflectionProbes::RealtimeProbesEnabled()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() &&
           quality->GetCurrent().realtimeReflectionProbes != 0;
}

void ReflectionProbes::ExecutePending()
{
    if (!RealtimeProbesEnabled())
        return;
    std::vector<ProbeUpdateCommand> immediate;
    immediate.swap(m_Immediate);
    for (const ProbeUpdateCommand& command : immediate)
        ExecuteCommand(command);
    if (!m_TimeSliced.empty()) {
        const ProbeUpdateCommand command = m_TimeSliced.front();
        m_TimeSliced.pop_front();
        ExecuteCommand(command);
    }
}

// The steps' GPU work (the faces rendered through the probe camera, the convolution, the copy into the realtime
// texture) is not made yet: a finish or a full update ends the probe's pending render.
void ReflectionProbes::ExecuteCommand(const ProbeUpdateCommand& command)
{
    m_Executed.push_back(command);
    if (command.probe == nullptr)
        return;
    if (command.type == ProbeUpdateCommand::kFinish || command.type == ProbeUpdateCommand::kFullUpdate)
        FinishRender(*command.probe);
}

void ReflectionProbes::FinishRender(ReflectionProbe& probe)
{
    probe.pendingRender = false;
    const TimeManager* time = GetTimeManagerPtr();
    probe.lastFinishedFrame = time != nullptr ? time->GetFrameCount() : 0;
    probe.needsFullUpdate = false;
    UpdateProbeData(probe);
}
