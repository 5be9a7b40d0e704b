#pragma once
// Wind zones and the two ways the engine turns them into wind: the pulsing force (xyz) and turbulence (w) that
// terrain details and trees sample at a box, and the plain direction-times-strength sum the tree wind
// simulation eases towards. Zones link themselves into the one global list while they are active. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Objects/ListNode.h"

#include <cstdint>

enum WindZoneMode : int32_t {
    kWindZoneDirectional = 0,  // the whole world, along the zone's forward axis
    kWindZoneSpherical = 1,    // within the radius of the zone's position, blowing outwards
};

// The fields the wind code reads. Whoever owns a zone keeps its world position and forward axis current.
struct WindZone {
    int32_t mode = kWindZoneDirectional;
    float radius = 0.0f;
    float strength = 0.0f;
    float turbulence = 0.0f;
    float pulseMagnitude = 0.0f;
    float pulseFrequency = 0.0f;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f forward = Vector3f(0.0f, 0.0f, 1.0f);
    ListNode<WindZone> node{this};

    // Into the global list (at its end) or out of it; a zone already where it is asked to be stays.
    void SetActive(bool active);
};

// The list head; its nodes' owners are the zones.
typedef ListNode<WindZone> WindZoneList;

// The init and clean-up pair of the global list (RegisterVegetationServices); clean-up unlinks every zone first.
void CreateWindZoneList(void* unused = nullptr);
void DestroyWindZoneList(void* unused = nullptr);
// Null outside the pair's lifetime.
WindZoneList* GetWindZoneList();

// The point of a box the wind is sampled at: half way up its upper half.
Vector3f GetWindSamplePoint(const AABB& bounds);
// One zone's force (xyz) and turbulence (w) at the box at the given time.
Vector4f ComputeZoneWindForce(const WindZone& zone, const AABB& bounds, float time);
// The sum over the list at the time since level load; zero for a null or empty list.
Vector4f ComputeWindForce(const WindZoneList* list, const AABB& bounds);
// The sum of direction x strength over the global list's zones of the mode that reach the box: no pulse, no
// fall-off.
Vector3f SampleZoneWind(const AABB& bounds, int32_t mode);
