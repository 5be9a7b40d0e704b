/*
 * Keeps the active wind zones in one global circular list and turns them into wind at a box. Zones
 * link in through their own node, so the list owns none of them, and it must be created before
 * SetActive(true) has any effect. ComputeWindForce adds up ComputeZoneWindForce over a given list
 * at the current level time, while SampleZoneWind walks the global list without using time. Both
 * share the sphere's reach test and the sample point.
 */
#include "Runtime/Rendering/WindZones.h"

#include "Runtime/Player/TimeManager.h"

#include <cmath>

namespace {
WindZoneList* s_WindZones = nullptr;

constexpr float kPi = 3.1415927f;

// Squared distance from a point to a box; 0 inside it.
float SqrDistanceToBox(const Vector3f& point, const AABB& bounds)
{
    const Vector3f low = bounds.GetMin(), high = bounds.GetMax();
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float d = 0.0f;
        if (point[i] < low[i])
            d = low[i] - point[i];
        else if (point[i] > high[i])
            d = point[i] - high[i];
        // An axis on which the point lies within the box adds nothing.
        sum += d * d;
    }
    return sum;
}

// v / |v|, or the zero vector for a zero one.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// 1 - d^2 / r^2 of a spherical zone: the zone reaches the box when it is above 0.
float SphereAttenuation(const WindZone& zone, const AABB& bounds)
{
    // With radius 5 and a box 2.5 away this is 1 - 6.25 / 25 = 0.75.
    return 1.0f - SqrDistanceToBox(zone.position, bounds) / (zone.radius * zone.radius);
}
}  // namespace

void WindZone::SetActive(bool active)
{
    if (!active) {
        node.RemoveFromList();
        return;
    }
    // The check keeps a zone from being linked twice. Inserting before the head of a circular list
    // appends at the end.
    if (!node.IsInList() && s_WindZones != nullptr)
        node.InsertBefore(*s_WindZones);
}

void CreateWindZoneList(void*)
{
    if (s_WindZones != nullptr)
        return;
    s_WindZones = new WindZoneList();
    s_WindZones->InitAsListHead();
}

void DestroyWindZoneList(void*)
{
    if (s_WindZones == nullptr)
        return;
    // Each removal moves the head's next on to the following zone. The zones themselves are not
    // freed.
    while (!s_WindZones->IsListEmpty())
        s_WindZones->next->RemoveFromList();
    s_WindZones->RemoveFromList();
    delete s_WindZones;
    s_WindZones = nullptr;
}

WindZoneList* GetWindZoneList() { return s_WindZones; }

Vector3f GetWindSamplePoint(const AABB& bounds)
{
    return Vector3f(bounds.m_Center.x, bounds.m_Center.y + bounds.m_Extent.y * 0.5f, bounds.m_Center.z);
}

Vector4f ComputeZoneWindForce(const WindZone& zone, const AABB& bounds, float time)
{
    // The box's x and z shift the phase, so boxes in different places do not pulse in step.
    const float phase = bounds.m_Center.z * 0.1f + bounds.m_Center.x * 0.1f + time * kPi * zone.pulseFrequency;
    // The three cosines are averaged, which keeps the pulse within about 1 plus or minus the
    // magnitude; a magnitude of 0 gives exactly 1.
    float pulse =
        zone.pulseMagnitude * ((std::cos(phase) + std::cos(phase * 0.375f) + std::cos(phase * 0.05f)) * 0.333f) + 1.0f;
    Vector3f direction;
    if (zone.mode == kWindZoneSpherical) {
        const float attenuation = SphereAttenuation(zone, bounds);
        // Written as a negated comparison so that NaN, which 0 / 0 gives for a zero radius inside
        // the box, also counts as out of reach.
        if (!(attenuation > 0.0f))
            return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        direction = NormalizeOrZero(GetWindSamplePoint(bounds) - zone.position);
        // The fall-off goes into the pulse, so it scales turbulence as well as force.
        pulse *= attenuation;
    } else {
        direction = NormalizeOrZero(zone.forward);
    }
    const Vector3f force = direction * (pulse * zone.strength);
    return Vector4f(force.x, force.y, force.z, pulse * zone.turbulence);
}

Vector4f ComputeWindForce(const WindZoneList* list, const AABB& bounds)
{
    Vector4f sum(0.0f, 0.0f, 0.0f, 0.0f);
    if (list == nullptr || list->IsListEmpty())
        return sum;
    const TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    // The walk stops at the head, which has no zone of its own.
    for (const WindZoneList* node = list->next; node != list; node = node->next) {
        const Vector4f force = ComputeZoneWindForce(*node->owner, bounds, now);
        sum = Vector4f(sum.x + force.x, sum.y + force.y, sum.z + force.z, sum.w + force.w);
    }
    return sum;
}

Vector3f SampleZoneWind(const AABB& bounds, int32_t mode)
{
    Vector3f sum(0.0f, 0.0f, 0.0f);
    if (s_WindZones == nullptr)
        return sum;
    for (const WindZoneList* node = s_WindZones->next; node != s_WindZones; node = node->next) {
        const WindZone& zone = *node->owner;
        if (zone.mode != mode)
            continue;
        Vector3f direction;
        if (zone.mode == kWindZoneSpherical) {
            if (!(SphereAttenuation(zone, bounds) > 0.0f))
                continue;
            direction = NormalizeOrZero(GetWindSamplePoint(bounds) - zone.position);
        } else {
            direction = NormalizeOrZero(zone.forward);
        }
        sum = sum + direction * zone.strength;
    }
    return sum;
}
