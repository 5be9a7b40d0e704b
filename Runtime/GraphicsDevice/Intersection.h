#pragma once
// Small allocation-free geometry on boxes, planes, rays, spheres and frustum corner sets, for culling, shadow
// fitting, light rectangles and the scripting API's bounds. The comparisons are exact as stated: culling and
// fitting results depend on them.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Vector3.h"

#include <cstdint>
#include <vector>

namespace Vexil {
class GameObject;
}
class Matrix4x4f;

// n.p + d >= 0 is the positive side.
struct Plane {
    Vector3f normal;
    float distance;
};

struct Ray {
    Vector3f origin;
    Vector3f direction;
};

// Four planes laid out lane by lane: all nx, all ny, all nz, all d.
struct alignas(16) PlaneGroup {
    float nx[4];
    float ny[4];
    float nz[4];
    float d[4];
};

// The groups of count planes (rounded up to a multiple of four by repeating the last plane); answers the
// group count. groups must hold (count + 3) / 4 entries.
int PreparePlaneGroups(const Plane* planes, int count, PlaneGroup* groups);

// ---- Corners ----

// Clip-space corners (-1,-1,-1), (1,-1,-1), (1,1,-1), (-1,1,-1), then the same at z = 1, through the inverse
// view-projection; a corner whose w is within 1e-7 of zero is (0, 0, 0).
void GetFrustumCorners(const Matrix4x4f& inverseViewProjection, Vector3f corners[8]);
// The slice of the frustum between relative depths near and far.
void LerpFrustumCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f out[8]);
// Apex at the matrix's translation; base at distance along z with half-size distance / factor.
void GetPyramidCorners(const Matrix4x4f& matrix, float distance, float factor, Vector3f out[5]);

// ---- Renderer bounds (through the rendering hooks; false with a zero box while no renderer answers) ----

bool GetRendererWorldBounds(Vexil::GameObject& gameObject, AABB& out);
bool CalculateRendererLocalBounds(Vexil::GameObject& gameObject, AABB& out);

// ---- Distances and containment ----

float SqrDistancePointAABB(const Vector3f& point, const AABB& box);
// The closest point of the box and the squared distance to it; an inside point is returned as it is.
Vector3f ClosestPointOnAABB(const Vector3f& point, const AABB& box, float& sqrDistance);
// How far the point is behind the plane it is least behind; 0 when it is behind none.
float DistanceOutsideNearestPlane(const Vector3f& point, const Plane* planes, int count);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// ---- Overlaps ----

bool IntersectAABBAABB(const AABB& a, const AABB& b);           // touching boxes do not overlap
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);  // touching boxes overlap
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB* out);
bool IntersectSphereAABB(const AABB& box, const Vector3f& center, float radius);
// mode bit 1: the matrix has non-uniform scale; mode 0: no scale; other modes: uniform scale.
bool IntersectSphereTransformedAABB(const AABB& box, const Matrix4x4f& matrix, int mode, const Vector3f& center,
                                    float radius);
// False when the box is entirely behind one of the planes (touching counts as intersecting).
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Plane i is tested when bit i of the mask is set.
bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, unsigned mask);
// The same rule four planes at a time.
bool IntersectAABBPlaneGroups(const AABB& box, const PlaneGroup* groups, int groupCount);
// The candidates (indices into boxes) IntersectAABBPlaneGroups keeps, in their order, into out (which may be
// indices itself); answers how many. The planes are loaded once for the whole list.
int FilterAABBsByPlaneGroups(const AABB* boxes, const int32_t* indices, int count, const PlaneGroup* groups,
                             int groupCount, int32_t* out);
// The same for the candidates first, first + 1 ... first + count - 1.
int FilterAABBRangeByPlaneGroups(const AABB* boxes, int32_t first, int count, const PlaneGroup* groups, int groupCount,
                                 int32_t* out);

// ---- Rays and segments ----

// Slab method; tNear is negative when the origin is inside.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tNear, float& tFar);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& t);
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t);
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& out);

// ---- Clipping and fitting ----

// Answers the vertex count of the clipped polygon (0 when nothing is left or fewer than 3 came in); out has
// room for 2 x count vertices. The intersection points are also appended to newPoints.
int ClipPolygonByPlane(const Vector3f* polygon, int count, const Plane& plane, Vector3f* out,
                       std::vector<Vector3f>& newPoints);
// The frustum clipped to the box, and each remaining point projected along -direction onto the box.
void ClipFrustumToBoxAlongDirection(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                    std::vector<Vector3f>& out);
// Polygons of four vertices each, clipped by the plane and projected; x and y kept within [-1, 1].
void ProjectClippedBounds(const Vector3f* polygons, int polygonCount, const Plane& clipPlane, const Matrix4x4f& matrix,
                          MinMaxAABB& bounds);
// A sphere around the frustum: centre, radius.
void FrustumBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius);
