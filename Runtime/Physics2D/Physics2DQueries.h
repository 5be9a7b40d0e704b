#pragma once
// The 2D world's queries: rays (segments in the XY plane), points, and 3D rays that meet each collider in the
// plane of its transform's world z. Each keeps only colliders on a layer of the mask whose transform z lies in
// the depth range; triggers take part while the settings' m_RaycastsHitTriggers is set. Main thread, between
// steps.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/IPhysics2D.h"

class Collider2D;

namespace PhysicsQuery2D {

constexpr float kNoDepthLimit = 3.4028235e38f;

// Up to maxHits nearest hits into hits; their number. A distance of +infinity casts 100000 units and reports
// fractions as distances along the ray.
int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, UInt32 layerMask, RaycastHit2D* hits,
            int maxHits, float minDepth = -kNoDepthLimit, float maxDepth = kNoDepthLimit);
// Every hit appended, by fraction; their number.
int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, UInt32 layerMask,
               dynamic_array<RaycastHit2D>& hits, float minDepth = -kNoDepthLimit, float maxDepth = kNoDepthLimit);
int LinecastAll(const Vector2f& start, const Vector2f& end, UInt32 layerMask, dynamic_array<RaycastHit2D>& hits,
                float minDepth = -kNoDepthLimit, float maxDepth = kNoDepthLimit);
// The collider of smallest transform z that contains the point; null when none.
Collider2D* OverlapPoint(const Vector2f& point, UInt32 layerMask, float minDepth = -kNoDepthLimit,
                         float maxDepth = kNoDepthLimit);
// Every collider containing the point, by ascending transform z; their number.
int OverlapPointAll(const Vector2f& point, UInt32 layerMask, dynamic_array<Collider2D*>& colliders,
                    float minDepth = -kNoDepthLimit, float maxDepth = kNoDepthLimit);
// The colliders a 3D ray meets in their planes, nearest first; their number.
int GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, UInt32 layerMask,
                          dynamic_array<RaycastHit2D>& hits, float maxDistance);
int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, UInt32 layerMask, RaycastHit2D* hits,
                       int maxHits, float maxDistance);

}  // namespace PhysicsQuery2D
