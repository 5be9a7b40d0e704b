/*
 * Answers the geometric questions of rendering: which boxes a set of planes lets through, where
 * rays and segments hit, how far points lie from boxes, and what remains of polygons and frusta
 * after clipping. Planes keep the side where normal . p + distance is 0 or more, and boxes are a
 * centre with half-sizes. For culling, PreparePlaneGroups packs the planes in fours, then
 * IntersectAABBPlaneGroups tests one box or the two Filter functions reduce a whole list to the
 * survivors. The clipping functions build on ClipPolygonByPlane. Nothing is kept between calls;
 * results go to the caller's storage, whose size the caller must provide for.
 */
#include "Runtime/GraphicsDevice/Intersection.h"

#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Simd.h"
#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Positive on the side the normal points to, which culling and clipping both treat as inside. The
// value is a true distance only for a normal of length 1; the sign is right for any length.
float PlaneDistance(const Plane& plane, const Vector3f& p) { return Dot(plane.normal, p) + plane.distance; }

// n.c + d + the extent projected onto |n|: below 0 the whole box is behind the plane.
bool BoxBehindPlane(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.normal;
    const float projected =
        std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y + std::fabs(n.z) * box.m_Extent.z;
    // With the plane x >= 3 (normal 1, 0, 0, distance -3), a box at the origin with half-size 1
    // gives -3 + 1 = -2 and is behind. At half-size 3 the sum is 0: a box that only touches the
    // plane is kept.
    return PlaneDistance(plane, box.m_Center) + projected < 0.0f;
}

Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // A point whose w is practically 0 has no finite image, so it becomes the origin instead of
    // infinities. A negative w is divided like any other, which mirrors the point;
    // ProjectClippedBounds therefore clips before it projects.
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0, 0, 0);
    return m.MultiplyPoint3(p) / w;
}

// Columns 0 to 2 are the matrix's axes, scale included, and column 3 is its translation.
Vector3f Column(const Matrix4x4f& m, int c) { return Vector3f(m.Get(0, c), m.Get(1, c), m.Get(2, c)); }

double Det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// The determinant of four rows of four columns.
double Det4(const double m[4][4])
{
    double result = 0.0;
    for (int c = 0; c < 4; ++c) {
        // Expansion along the first row: for column c the minor gathers the nine values of rows 1
        // to 3 outside that column, row by row, in the order Det3 takes them.
        double minor[9];
        int k = 0;
        for (int r = 1; r < 4; ++r)
            for (int cc = 0; cc < 4; ++cc)
                if (cc != c)
                    minor[k++] = m[r][cc];
        const double sign = (c & 1) ? -1.0 : 1.0;
        result += sign * m[0][c] *
                  Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
    }
    return result;
}

}  // namespace

int PreparePlaneGroups(const Plane* planes, int count, PlaneGroup* groups)
{
    if (count <= 0)
        return 0;
    // Rounded up, so groups needs room for (count + 3) / 4 entries: 6 planes take 2.
    const int groupCount = (count + 3) / 4;
    for (int g = 0; g < groupCount; ++g)
        for (int lane = 0; lane < 4; ++lane) {
            // Lanes past the end repeat the last plane, so 6 planes fill the second group with
            // planes 4, 5, 5, 5. A repeat cannot change the answer, while an unset lane could
            // reject boxes at random.
            const Plane& plane = planes[std::min(g * 4 + lane, count - 1)];
            groups[g].nx[lane] = plane.normal.x;
            groups[g].ny[lane] = plane.normal.y;
            groups[g].nz[lane] = plane.normal.z;
            groups[g].d[lane] = plane.distance;
        }
    return groupCount;
}

// ---- Corners ----

void GetFrustumCorners(const Matrix4x4f& m, Vector3f corners[8])
{
    // Corners 0 to 3 go round the face at z = -1, and corner i + 4 is the partner of corner i at z
    // = 1. LerpFrustumCorners, ClipFrustumToBoxAlongDirection and FrustumBoundingSphere rely on
    // this order. The matrix leads out of clip space, so for world corners it is the inverse of
    // the view-projection.
    static const float kClip[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
        corners[i] = ProjectPoint(m, Vector3f(kClip[i][0], kClip[i][1], kClip[i][2]));
}

void LerpFrustumCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f out[8])
{
    for (int i = 0; i < 4; ++i) {
        // Both fractions are measured from the near corner: an edge from depth 1 to 101 with
        // fractions 0.1 and 0.5 gives 11 and 51. out must be a separate array, because corners[i]
        // is read again after out[i] is written.
        const Vector3f edge = corners[i + 4] - corners[i];
        out[i] = corners[i] + edge * nearFraction;
        out[i + 4] = corners[i] + edge * farFraction;
    }
}

void GetPyramidCorners(const Matrix4x4f& m, float distance, float factor, Vector3f out[5])
{
    const Vector3f apex = Column(m, 3);
    const Vector3f x = Column(m, 0), y = Column(m, 1), z = Column(m, 2);
    // The base's half-width grows with the distance and shrinks with the factor: distance 10 and
    // factor 2 put the corners 5 to each side. The factor must not be 0. The axes are used at
    // their own length, so scale in the matrix also scales the pyramid.
    const float half = distance / factor;
    out[0] = apex;
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        out[i + 1] = apex + z * distance + x * (signs[i][0] * half) + y * (signs[i][1] * half);
}

// ---- Renderer bounds ----

bool GetRendererWorldBounds(Vexil::GameObject& gameObject, AABB& out)
{
    // A box without any extent counts as no bounds, even when the hook reports success. out is
    // then reset to an empty box at the origin, so it holds a defined value either way.
    if (GetGfxRenderingHooks().rendererWorldAABB(gameObject, out) && SqrMagnitude(out.m_Extent) != 0.0f)
        return true;
    out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return false;
}

bool CalculateRendererLocalBounds(Vexil::GameObject& gameObject, AABB& out)
{
    AABB local;
    Matrix4x4f localToWorld;
    Transform* transform = gameObject.FindTransform();
    // The order of the tests matters: local and localToWorld are filled by the hook, and the
    // extent may be read only after it has succeeded.
    if (transform == nullptr || !GetGfxRenderingHooks().rendererLocalAABB(gameObject, local, localToWorld) ||
        SqrMagnitude(local.m_Extent) == 0.0f) {
        out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return false;
    }
    // The combined matrix takes the renderer's box to world space and from there into the object's
    // own space. The two spaces may differ, so the box cannot simply be passed on.
    Matrix4x4f matrix = transform->GetWorldToLocalMatrix();
    matrix *= localToWorld;
    AABB::TransformByMatrix(local, matrix, out);
    return true;
}

// ---- Distances and containment ----

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float result = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Each axis adds only the part of the offset that sticks out of the box. For half-size 1
        // and a point 3 from the centre along x this is (3 - 1) squared = 4; an axis on which the
        // point lies within the box adds nothing.
        const float d = point[i] - box.m_Center[i];
        const float e = box.m_Extent[i];
        if (d < -e)
            result += (d + e) * (d + e);
        else if (d > e)
            result += (d - e) * (d - e);
    }
    return result;
}

Vector3f ClosestPointOnAABB(const Vector3f& point, const AABB& box, float& sqrDistance)
{
    Vector3f closest;
    sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // std::clamp requires its lower limit not to exceed the upper, so the box must not have
        // negative extents.
        closest[i] = std::clamp(point[i], box.m_Center[i] - box.m_Extent[i], box.m_Center[i] + box.m_Extent[i]);
        const float d = point[i] - closest[i];
        sqrDistance += d * d;
    }
    // For a point in the box the input itself is returned, free of any rounding in the clamp's
    // limits.
    return sqrDistance == 0.0f ? point : closest;
}

float DistanceOutsideNearestPlane(const Vector3f& point, const Plane* planes, int count)
{
    bool behind = false;
    float nearest = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const float distance = PlaneDistance(planes[i], point);
        if (distance < 0.0f) {
            behind = true;
            // The largest of the negative distances belongs to the violated plane nearest the
            // point. Distances 2, -1 and -4 give 1. A point behind no plane, or an empty list,
            // gives 0.
            nearest = std::max(nearest, distance);
        }
    }
    return behind ? -nearest : 0.0f;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

// ---- Overlaps ----

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    // Strict, so boxes that merely touch do not overlap: centres 2 apart with half-sizes 1 and 1
    // fail here and pass in the inclusive variant. The negated comparison also makes a NaN answer
    // false.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB* out)
{
    for (int i = 0; i < 3; ++i)
        if (a.m_Min[i] > b.m_Max[i] || a.m_Max[i] < b.m_Min[i])
            return false;
    // Written only when the boxes meet. Boxes that just touch give an intersection of zero
    // thickness. out may be a or b itself, since no component is read again after it has been
    // overwritten.
    if (out != nullptr) {
        for (int i = 0; i < 3; ++i) {
            out->m_Min[i] = std::max(a.m_Min[i], b.m_Min[i]);
            out->m_Max[i] = std::min(a.m_Max[i], b.m_Max[i]);
        }
    }
    return true;
}

bool IntersectSphereAABB(const AABB& box, const Vector3f& center, float radius)
{
    // Strict as well: a sphere that only touches the box misses it, and so does one of radius 0,
    // even inside the box.
    return SqrDistancePointAABB(center, box) < radius * radius;
}

bool IntersectSphereTransformedAABB(const AABB& box, const Matrix4x4f& m, int mode, const Vector3f& center,
                                    float radius)
{
    // Mode 0 is a matrix without scale. With bit 2 clear any other mode means uniform scale, and
    // bit 2 leads to the general test below. The short path takes the columns to be perpendicular
    // and of equal length.
    if ((mode & 2) == 0) {
        // Into the box's frame: no scale, or a uniform one undone by k.
        const float k = mode != 0 ? 1.0f / Magnitude(Column(m, 0)) : 1.0f;
        const Vector3f offset = center - Column(m, 3);
        // One k normalises the column and the other undoes the scale. With scale 2, an offset of 4
        // along x gives a dot product of 8, and 8 * 0.25 = 2 is the position in the box's frame.
        // The radius is a plain length and takes k once.
        const Vector3f local(Dot(offset, Column(m, 0)) * k * k, Dot(offset, Column(m, 1)) * k * k,
                             Dot(offset, Column(m, 2)) * k * k);
        return IntersectSphereAABB(box, local, radius * k);
    }
    const Vector3f boxCenter = m.MultiplyPoint3(box.m_Center);
    const Vector3f toSphere = center - boxCenter;
    // The box's centre belongs to the box, so a sphere that contains it needs no axis tests.
    if (SqrMagnitude(toSphere) < radius * radius)
        return true;
    Vector3f axes[3];
    float lengths[3];
    for (int i = 0; i < 3; ++i) {
        const Vector3f column = Column(m, i);
        lengths[i] = Magnitude(column);
        // An axis scaled to 0 stays a zero vector, which avoids dividing by 0. When the axes are
        // not skewed, its half-size and its dot product are both 0 and it adds no separation.
        axes[i] = lengths[i] > 0.0f ? column / lengths[i] : column;
    }
    float largestCosine = 0.0f;
    // Compares the pairs 0-1, 1-2 and 2-0. Any cosine above the tolerance means the box has been
    // sheared into a slanted one, whose face normals are no longer its edges.
    for (int i = 0; i < 3; ++i)
        largestCosine = std::max(largestCosine, std::fabs(Dot(axes[i], axes[(i + 1) % 3])));
    const bool skewed = largestCosine > 1e-4f;
    float halfSizes[3];
    if (skewed) {
        // The dual axes: the columns of the inverse transpose of the normalised basis.
        Matrix4x4f basis;
        basis.SetBasis(axes[0], axes[1], axes[2]);
        Matrix4x4f inverse;
        Matrix4x4f::InvertAffine(basis, inverse);
        inverse.Transpose();
        for (int i = 0; i < 3; ++i) {
            Vector3f dual = Column(inverse, i);
            const float length = Magnitude(dual);
            // A dual axis too short to normalise becomes zero, so it can separate nothing.
            dual = length < 1e-5f ? Vector3f(0, 0, 0) : dual / length;
            // The box's scaled half-size projected onto the dual axis.
            halfSizes[i] = 0.0f;
            for (int j = 0; j < 3; ++j)
                halfSizes[i] += std::fabs(Dot(dual, axes[j]) * box.m_Extent[j] * lengths[j]);
            axes[i] = dual;
        }
    } else {
        for (int i = 0; i < 3; ++i)
            halfSizes[i] = box.m_Extent[i] * lengths[i];
    }
    float largest = 0.0f, sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float separation = std::max(0.0f, std::fabs(Dot(axes[i], toSphere)) - std::fabs(halfSizes[i]));
        largest = std::max(largest, separation);
        sum += separation * separation;
    }
    // Gaps along perpendicular axes combine by Pythagoras: gaps of 3 and 4 are a distance of 5,
    // which a sphere of radius 5 does not pass. Slanted axes do not allow that sum, so the largest
    // single gap is used. It is at most the real distance, so near an edge or corner the answer
    // can be a hit for a sphere just outside.
    return skewed ? largest < radius : sum < radius * radius;
}

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count)
{
    // The test errs towards keeping: a box outside near a corner, yet not wholly behind any one
    // plane, still passes. With no planes every box passes.
    for (int i = 0; i < count; ++i)
        if (BoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]) { return IntersectAABBPlanes(box, planes, 6); }

bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, unsigned mask)
{
    // Bit i selects planes[i], so mask 0b100101 tests planes 0, 2 and 5. The loop ends with the
    // highest set bit, and the array need not reach past it. Mask 0 accepts the box.
    for (int i = 0; mask != 0; ++i, mask >>= 1)
        if ((mask & 1) != 0 && BoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBPlaneGroups(const AABB& box, const PlaneGroup* groups, int groupCount)
{
#if !VEXIL_SIMD_SSE2
    // The scalar twin: lane by lane, the sums the vector code makes, in its order.
    for (int g = 0; g < groupCount; ++g) {
        const PlaneGroup& group = groups[g];
        for (int lane = 0; lane < 4; ++lane) {
            float distance = group.nx[lane] * box.m_Center.x + group.ny[lane] * box.m_Center.y;
            distance += group.nz[lane] * box.m_Center.z;
            distance += group.d[lane];
            float projected = std::fabs(group.nx[lane]) * box.m_Extent.x;
            projected += std::fabs(group.ny[lane]) * box.m_Extent.y;
            projected += std::fabs(group.nz[lane]) * box.m_Extent.z;
            if (distance + projected < 0.0f)
                return false;
        }
    }
    return true;
#else
    // -0.0f has only its sign bit set, so andnot with this mask clears the sign and gives the
    // magnitude without a branch.
    const __m128 signMask = _mm_set1_ps(-0.0f);
    const __m128 cx = _mm_set1_ps(box.m_Center.x), cy = _mm_set1_ps(box.m_Center.y);
    const __m128 cz = _mm_set1_ps(box.m_Center.z);
    const __m128 ex = _mm_set1_ps(box.m_Extent.x), ey = _mm_set1_ps(box.m_Extent.y);
    const __m128 ez = _mm_set1_ps(box.m_Extent.z);
    for (int g = 0; g < groupCount; ++g) {
        const PlaneGroup& group = groups[g];
        // Aligned loads: the groups must lie on 16-byte boundaries, or these instructions fault.
        const __m128 nx = _mm_load_ps(group.nx), ny = _mm_load_ps(group.ny), nz = _mm_load_ps(group.nz);
        __m128 distance = _mm_add_ps(_mm_mul_ps(nx, cx), _mm_mul_ps(ny, cy));
        distance = _mm_add_ps(distance, _mm_mul_ps(nz, cz));
        distance = _mm_add_ps(distance, _mm_load_ps(group.d));
        __m128 projected = _mm_mul_ps(_mm_andnot_ps(signMask, nx), ex);
        projected = _mm_add_ps(projected, _mm_mul_ps(_mm_andnot_ps(signMask, ny), ey));
        projected = _mm_add_ps(projected, _mm_mul_ps(_mm_andnot_ps(signMask, nz), ez));
        // One plane with the box behind it is enough to reject, so any set lane ends the search.
        // Comparisons with a NaN are false, which keeps the box, just as in the scalar code.
        if (_mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(distance, projected), _mm_setzero_ps())) != 0)
            return false;
    }
    return true;
#endif
}

namespace {

// The list filter takes four boxes at a time, a box a lane, against each plane spread over the lanes: a camera's
// six planes then take six steps per four boxes, where one box against the planes four at a time took two steps
// of eight lanes (two of them repeats) per box. Each lane makes the sums IntersectAABBPlaneGroups makes, in its
// order, so both give the same answer for every box.

// The most groups the list filter takes four boxes at a time; beyond, boxes go one by one.
constexpr int kMaxSpreadGroups = 4;

#if VEXIL_SIMD_SSE2
// One plane in every lane, with its normal's magnitudes (what the extents project onto).
struct SpreadPlane {
    __m128 nx, ny, nz, d, ax, ay, az;
};

bool SameLane(const float* values, int lane)
{
    // Compares bits and not values: 0.0 and -0.0 count as different and the plane is kept, while a
    // NaN equals its own copy. The lane must be at least 1.
    return std::bit_cast<uint32_t>(values[lane]) == std::bit_cast<uint32_t>(values[lane - 1]);
}

// The groups' planes, each spread over the lanes; a lane equal bit for bit to the one before it (the padding of
// the last group) gives the same answer and is left out. Answers how many were written.
int SpreadPlanes(const PlaneGroup* groups, int groupCount, SpreadPlane* out)
{
    const __m128 signMask = _mm_set1_ps(-0.0f);
    int count = 0;
    for (int g = 0; g < groupCount; ++g) {
        const PlaneGroup& group = groups[g];
        for (int lane = 0; lane < 4; ++lane) {
            if (lane > 0 && SameLane(group.nx, lane) && SameLane(group.ny, lane) && SameLane(group.nz, lane) &&
                SameLane(group.d, lane))
                continue;
            // Six planes packed as 0, 1, 2, 3 and 4, 5, 5, 5 come out as six entries. The first
            // lane of a group is always written, so out needs room for four planes per group.
            SpreadPlane& plane = out[count++];
            plane.nx = _mm_set1_ps(group.nx[lane]);
            plane.ny = _mm_set1_ps(group.ny[lane]);
            plane.nz = _mm_set1_ps(group.nz[lane]);
            plane.d = _mm_set1_ps(group.d[lane]);
            plane.ax = _mm_andnot_ps(signMask, plane.nx);
            plane.ay = _mm_andnot_ps(signMask, plane.ny);
            plane.az = _mm_andnot_ps(signMask, plane.nz);
        }
    }
    return count;
}

// Four boxes, lane by lane.
struct BoxLanes {
    __m128 cx, cy, cz, ex, ey, ez;
};

static_assert(sizeof(AABB) == 24, "centre x, y, z, then extent x, y, z");

// Each box in two loads (centre x, y, z with extent x; extent y, z), turned into lanes.
inline BoxLanes LoadBoxLanes(const AABB& a, const AABB& b, const AABB& c, const AABB& d)
{
    const __m128 a0 = _mm_loadu_ps(&a.m_Center.x), b0 = _mm_loadu_ps(&b.m_Center.x);
    const __m128 c0 = _mm_loadu_ps(&c.m_Center.x), d0 = _mm_loadu_ps(&d.m_Center.x);
    // Only the two remaining floats of each box are loaded. A full four-float load from here would
    // run 8 bytes past the box, and past the array for its last one.
    const __m128 ab = _mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&a.m_Extent.y))),
                                   reinterpret_cast<const __m64*>(&b.m_Extent.y));  // a ey, ez, b ey, ez
    const __m128 cd = _mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&c.m_Extent.y))),
                                   reinterpret_cast<const __m64*>(&d.m_Extent.y));
    const __m128 xyAB = _mm_unpacklo_ps(a0, b0), xyCD = _mm_unpacklo_ps(c0, d0);  // a cx, b cx, a cy, b cy
    const __m128 zwAB = _mm_unpackhi_ps(a0, b0), zwCD = _mm_unpackhi_ps(c0, d0);  // a cz, b cz, a ex, b ex
    BoxLanes lanes;
    lanes.cx = _mm_movelh_ps(xyAB, xyCD);
    // The high-half move puts its second argument's half first, hence the swapped operands: the
    // result is the centre y of a, b, c, d in that order. All six vectors must agree on this
    // order, as bit k of the result names box k.
    lanes.cy = _mm_movehl_ps(xyCD, xyAB);
    lanes.cz = _mm_movelh_ps(zwAB, zwCD);
    lanes.ex = _mm_movehl_ps(zwCD, zwAB);
    lanes.ey = _mm_shuffle_ps(ab, cd, _MM_SHUFFLE(2, 0, 2, 0));
    lanes.ez = _mm_shuffle_ps(ab, cd, _MM_SHUFFLE(3, 1, 3, 1));
    return lanes;
}

// The extents' sums are left out for a plane whose distance to every centre has its sign bit clear (+0 or more,
// or a NaN) while no extent has its sign bit set: each magnitude times extent is then +0 or more or a NaN, and
// so is their sum, and the distance plus that sum is too, never below 0. The plane keeps all four, as the full
// sums would.
inline __m128 BehindPlane(const BoxLanes& box, const SpreadPlane& plane, int extentSigns, __m128 behind)
{
    __m128 distance = _mm_add_ps(_mm_mul_ps(plane.nx, box.cx), _mm_mul_ps(plane.ny, box.cy));
    distance = _mm_add_ps(distance, _mm_mul_ps(plane.nz, box.cz));
    distance = _mm_add_ps(distance, plane.d);
    if ((_mm_movemask_ps(distance) | extentSigns) == 0)
        return behind;
    __m128 projected = _mm_add_ps(_mm_mul_ps(plane.ax, box.ex), _mm_mul_ps(plane.ay, box.ey));
    projected = _mm_add_ps(projected, _mm_mul_ps(plane.az, box.ez));
    return _mm_or_ps(behind, _mm_cmplt_ps(_mm_add_ps(distance, projected), _mm_setzero_ps()));
}

// Bit k set: box k has some plane with the whole box behind it. kPlanes: the plane count when known at compile
// time (the planes then unrolled), 0 for planeCount.
template <int kPlanes>
inline int BoxesBehindPlanes(const BoxLanes& box, const SpreadPlane* planes, int planeCount)
{
    // The extents are the same for every plane, so their signs are collected once and handed to
    // each test.
    const int extentSigns = _mm_movemask_ps(_mm_or_ps(_mm_or_ps(box.ex, box.ey), box.ez));
    __m128 behind = _mm_setzero_ps();
    if constexpr (kPlanes != 0) {
        // Unrolled, a camera's six planes stay in registers: paid for in BM_CullScene
        // (Benchmarks/Rendering/CullingBenchmarks.cpp).
#pragma GCC unroll 16
        for (int p = 0; p < kPlanes; ++p)
            behind = BehindPlane(box, planes[p], extentSigns, behind);
    } else {
        for (int p = 0; p < planeCount; ++p)
            behind = BehindPlane(box, planes[p], extentSigns, behind);
    }
    return _mm_movemask_ps(behind);
}
#endif  // VEXIL_SIMD_SSE2

// The candidates as a list of indices.
struct IndexedCandidates {
    // Four reads indices i to i + 3, so callers must have four candidates left.
    const int32_t* indices;
    int32_t operator[](int i) const { return indices[i]; }
#if VEXIL_SIMD_SSE2
    __m128i Four(int i) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)); }
#endif
};

// The candidates first, first + 1 ...
struct RangeCandidates {
    int32_t first;
    int32_t operator[](int i) const { return first + i; }
#if VEXIL_SIMD_SSE2
    __m128i Four(int i) const { return _mm_add_epi32(_mm_set1_epi32(first + i), _mm_setr_epi32(0, 1, 2, 3)); }
#endif
};

#if VEXIL_SIMD_SSE2
// Four candidates at a time. out may be the index list itself: a candidate is written at or before its own
// position, after it was read.
template <int kPlanes, class Candidates>
int FilterBoxes(const AABB* boxes, Candidates candidates, int count, const SpreadPlane* planes, int planeCount,
                int32_t* out)
{
    int kept = 0;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const int32_t c0 = candidates[i], c1 = candidates[i + 1], c2 = candidates[i + 2], c3 = candidates[i + 3];
        const int behind =
            BoxesBehindPlanes<kPlanes>(LoadBoxLanes(boxes[c0], boxes[c1], boxes[c2], boxes[c3]), planes, planeCount);
        // All four stay, so they are stored in one go. kept is at most i, and the candidates are
        // loaded before the store, so filtering in place overwrites nothing that is still to be
        // read.
        if (behind == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kept), candidates.Four(i));
            kept += 4;
        } else if (behind != 0xF) {
            // Every candidate is written, but kept advances only past survivors, so the next one
            // overwrites a rejected one. With behind = 0b0101, candidates 1 and 3 end up in two
            // adjacent slots. This avoids a branch per box and preserves the order.
            for (int k = 0; k < 4; ++k) {
                out[kept] = candidates[i + k];
                kept += (behind >> k & 1) ^ 1;
            }
        }
    }
    if (i < count) {
        // The last one to three fill the lanes by repeating the last of them; only their own lanes are written.
        const int32_t c0 = candidates[i];
        // For 6 candidates the tail starts at 4 and the lanes hold 4, 5, 5, 5. This way no index
        // past the list is read and every lane still holds a real box.
        const int32_t c1 = candidates[std::min(i + 1, count - 1)], c2 = candidates[std::min(i + 2, count - 1)];
        const int behind =
            BoxesBehindPlanes<kPlanes>(LoadBoxLanes(boxes[c0], boxes[c1], boxes[c2], boxes[c2]), planes, planeCount);
        // The indices are copied before the first write because out may be the list they came
        // from.
        const int32_t lanes[3] = {c0, c1, c2};
        for (int k = 0; k < count - i; ++k) {
            out[kept] = lanes[k];
            kept += (behind >> k & 1) ^ 1;
        }
    }
    return kept;
}
#endif  // VEXIL_SIMD_SSE2

// Picks between the box-by-box test and the four-box filter; both keep the same candidates in the
// same order. Without groups, every candidate is kept.
template <class Candidates>
int FilterBoxesByPlaneGroups(const AABB* boxes, Candidates candidates, int count, const PlaneGroup* groups,
                             int groupCount, int32_t* out)
{
    // Without vectors, box by box: the scalar twin.
    if (!VEXIL_SIMD_SSE2 || groupCount > kMaxSpreadGroups) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            // The index is read before the slot is written, so in-place filtering works on this
            // path too.
            const int32_t index = candidates[i];
            out[kept] = index;
            kept += IntersectAABBPlaneGroups(boxes[index], groups, groupCount) ? 1 : 0;
        }
        return kept;
    }
#if VEXIL_SIMD_SSE2
    // Room for every lane of the most groups admitted, 16 planes, even when no lane repeats. The
    // limit checked above is what keeps SpreadPlanes within this array.
    SpreadPlane planes[4 * kMaxSpreadGroups];
    const int planeCount = SpreadPlanes(groups, groupCount, planes);
    // A camera's six planes unrolled.
    if (planeCount == 6)
        return FilterBoxes<6>(boxes, candidates, count, planes, planeCount, out);
    return FilterBoxes<0>(boxes, candidates, count, planes, planeCount, out);
#endif
}

}  // namespace

int FilterAABBsByPlaneGroups(const AABB* boxes, const int32_t* indices, int count, const PlaneGroup* groups,
                             int groupCount, int32_t* out)
{
    // Returns how many indices were kept, in their original order. out needs room for count
    // entries, since a rejected candidate may be written for a moment too. It may be the index
    // list itself.
    return FilterBoxesByPlaneGroups(boxes, IndexedCandidates{indices}, count, groups, groupCount, out);
}

int FilterAABBRangeByPlaneGroups(const AABB* boxes, int32_t first, int count, const PlaneGroup* groups, int groupCount,
                                 int32_t* out)
{
    // The range counts from the start of boxes, and out receives these same absolute indices, not
    // offsets from first.
    return FilterBoxesByPlaneGroups(boxes, RangeCandidates{first}, count, groups, groupCount, out);
}

// ---- Rays and segments ----

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tNear, float& tFar)
{
    // The interval starts as the whole line and each axis narrows it to the part between its two
    // faces. From x = -5 along +x, a box at the origin with half-size 1 gives 4 to 6. Both values
    // count in lengths of the direction and are meaningful only when the answer is true.
    tNear = -std::numeric_limits<float>::infinity();
    tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float inverse = 1.0f / ray.direction[i];  // IEEE infinities for axis-parallel rays
        const float toCenter = box.m_Center[i] - ray.origin[i];
        const float t1 = inverse * (toCenter + box.m_Extent[i]);
        const float t2 = inverse * (toCenter - box.m_Extent[i]);
        // Taking the larger and the smaller of the two makes the sign of the direction irrelevant.
        // For a parallel axis with the origin strictly between the faces they are plus and minus
        // infinity, which leaves the interval as it was.
        tFar = std::min(tFar, std::max(t1, t2));
        tNear = std::max(tNear, std::min(t1, t2));
        // A negative tFar means the whole box lies behind the origin. A negative tNear is
        // accepted: the ray then starts inside the box.
        if (tFar < tNear || tFar < 0.0f)
            return false;
    }
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& t)
{
    const Vector3f edge1 = b - a, edge2 = c - a;
    const Vector3f p = Cross(ray.direction, edge2);
    // Near 0 when the ray runs parallel to the triangle or the triangle has no area. Its sign
    // tells which face is seen, and since only the magnitude is tested, both faces can be hit.
    const float det = Dot(edge1, p);
    if (std::fabs(det) < 1e-6f)
        return false;
    const float inverse = 1.0f / det;
    const Vector3f s = ray.origin - a;
    // u and v are the hit's weights along the two edges: hit = a + edge1 * u + edge2 * v. It lies
    // in the triangle when neither is negative and their sum is at most 1.
    const float u = Dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(s, edge1);
    const float v = Dot(ray.direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    t = Dot(edge2, q) * inverse;
    // t is written even when this answers false for a triangle behind the origin, so it may be
    // used only after a true result.
    return t >= 0.0f;
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t)
{
    const float denominator = Dot(plane.normal, ray.direction);
    if (std::fabs(denominator) <= 1e-6f)
        return false;
    // From height 5 straight down onto the plane y = 0 this is (-5 - 0) / -1 = 5. A start on the
    // plane gives t = 0, which does not count as a hit.
    t = (-Dot(plane.normal, ray.origin) - plane.distance) / denominator;
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& out)
{
    const Vector3f segment = p1 - p0;
    const float denominator = Dot(plane.normal, segment);
    // A segment parallel to the plane has no single crossing, even when it lies in it. The segment
    // is not normalised, so a very short one falls under this limit too.
    if (std::fabs(denominator) <= 1e-6f)
        return false;
    const float t = (-Dot(plane.normal, p0) - plane.distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    out = p0 + segment * t;
    return true;
}

// ---- Clipping and fitting ----

int ClipPolygonByPlane(const Vector3f* polygon, int count, const Plane& plane, Vector3f* out,
                       std::vector<Vector3f>& newPoints)
{
    if (count < 3)
        return 0;
    int written = 0;
    // Walks the edges and writes what each contributes: its end if inside, preceded by the cut
    // where it crosses. Clipping the square 0..2 to x <= 1 from corner (0, 0) gives (1, 0), (1,
    // 2), (0, 2), (0, 0). An edge writes at most two points, so out needs twice count, and it must
    // not overlap the polygon, which is still being read.
    for (int i = 0; i < count; ++i) {
        const Vector3f& current = polygon[i];
        const Vector3f& next = polygon[(i + 1) % count];
        const bool currentInside = PlaneDistance(plane, current) >= 0.0f;
        const bool nextInside = PlaneDistance(plane, next) >= 0.0f;
        if (currentInside && nextInside) {
            out[written++] = next;
        } else if (currentInside != nextInside) {
            Vector3f cut;
            if (IntersectSegmentPlane(current, next, plane, cut)) {
                out[written++] = cut;
                // Cuts are appended and the list is not cleared, so a caller can gather the cuts
                // of several polygons by one plane.
                newPoints.push_back(cut);
            }
            if (nextInside)
                out[written++] = next;
        }
    }
    return written;
}

void ClipFrustumToBoxAlongDirection(const Vector3f c[8], const Vector3f& direction, const MinMaxAABB& box,
                                    std::vector<Vector3f>& out)
{
    // Each polygon can gain one vertex per plane, and cut polygons collect up to every new point.
    struct Polygon {
        std::vector<Vector3f> points;
    };
    // The six faces of the frustum, in the corner order of GetFrustumCorners. The clipping treats
    // them together as a closed volume.
    std::vector<Polygon> polygons = {
        {{c[0], c[1], c[2], c[3]}}, {{c[7], c[6], c[5], c[4]}}, {{c[0], c[3], c[7], c[4]}},
        {{c[1], c[5], c[6], c[2]}}, {{c[4], c[5], c[1], c[0]}}, {{c[6], c[7], c[3], c[2]}},
    };
    const Vector3f& lo = box.m_Min;
    const Vector3f& hi = box.m_Max;
    // Each normal points into the box: the first plane keeps y - lo.y >= 0, the second hi.y - y >=
    // 0.
    const Plane planes[6] = {{{0, 1, 0}, -lo.y}, {{0, -1, 0}, hi.y}, {{1, 0, 0}, -lo.x},
                             {{-1, 0, 0}, hi.x}, {{0, 0, 1}, -lo.z}, {{0, 0, -1}, hi.z}};
    for (int p = 0; p < 6; ++p) {
        std::vector<Vector3f> newPoints;
        std::vector<Polygon> clipped;
        for (const Polygon& polygon : polygons) {
            std::vector<Vector3f> result(polygon.points.size() * 2 + 2);
            const int count = ClipPolygonByPlane(polygon.points.data(), int(polygon.points.size()), planes[p],
                                                 result.data(), newPoints);
            if (count > 0) {
                result.resize(size_t(count));
                clipped.push_back({std::move(result)});
            }
        }
        // Cutting opens the volume, and the cuts of all faces together form the cap that closes
        // it, so later planes clip the cap as well. The last plane needs no cap, because its cuts
        // are already in the polygons they came from.
        if (p < 5 && !newPoints.empty())
            clipped.push_back({std::move(newPoints)});
        polygons = std::move(clipped);
    }
    if (polygons.empty())
        return;
    const Vector3f back = -direction;
    for (const Polygon& polygon : polygons)
        for (const Vector3f& point : polygon.points) {
            // Results are appended, so the caller clears out if it wants only this frustum's
            // points. A frustum entirely outside the box has returned already and adds nothing.
            out.push_back(point);
            // The ray from the point along -direction through the box, parallel axes within 1e-10.
            float enter = -1e30f, exit = 1e30f;
            bool misses = false;
            for (int i = 0; i < 3 && !misses; ++i) {
                // No division by a direction that is practically 0: on such an axis the ray keeps
                // its coordinate, which is either between the faces throughout or misses the box.
                if (std::fabs(back[i]) < 1e-10f) {
                    if (point[i] < lo[i] || point[i] > hi[i])
                        misses = true;
                    continue;
                }
                float t1 = (lo[i] - point[i]) / back[i];
                float t2 = (hi[i] - point[i]) / back[i];
                if (t1 > t2)
                    std::swap(t1, t2);
                enter = std::max(enter, t1);
                exit = std::min(exit, t2);
                if (enter > exit)
                    misses = true;
            }
            if (misses)
                continue;
            // Adds the point where the ray leaves the box. For direction (0, -1, 0), a point at y
            // = 1 and a box from y = 0 to 10, the ray runs upwards, t goes from -1 to 9, and the
            // added point lies at y = 10.
            if (exit >= 0.0f)
                out.push_back(point + back * exit);
            else if (enter >= 0.0f)
                out.push_back(point + back * enter);
        }
}

void ProjectClippedBounds(const Vector3f* polygons, int polygonCount, const Plane& clipPlane, const Matrix4x4f& matrix,
                          MinMaxAABB& bounds)
{
    std::vector<Vector3f> newPoints;
    for (int p = 0; p < polygonCount; ++p) {
        // Eight is the most ClipPolygonByPlane can write for four corners. The polygons lie one
        // after another, four points each. The cuts it also collects in newPoints are not used
        // here.
        Vector3f clipped[8];
        const int count = ClipPolygonByPlane(polygons + p * 4, 4, clipPlane, clipped, newPoints);
        // The bounds grow from what the caller passes in, so they must start out empty or hold
        // earlier results.
        for (int i = 0; i < count; ++i)
            bounds.Encapsulate(ProjectPoint(matrix, clipped[i]));
    }
    // Only x and y are limited to the -1..1 of the screen; depth stays as found. Polygons wholly
    // off the right edge, say from 2 to 3, end with minimum 2 above maximum 1, which callers can
    // recognise as empty.
    bounds.m_Min.x = std::max(bounds.m_Min.x, -1.0f);
    bounds.m_Min.y = std::max(bounds.m_Min.y, -1.0f);
    bounds.m_Max.x = std::min(bounds.m_Max.x, 1.0f);
    bounds.m_Max.y = std::min(bounds.m_Max.y, 1.0f);
}

void FrustumBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius)
{
    // Two near corners and the two ends of the far face's diagonal decide the sphere. The choice
    // depends on the order GetFrustumCorners writes.
    const Vector3f p[4] = {corners[0], corners[3], corners[5], corners[7]};
    center = (p[2] + p[3]) * 0.5f;
    // First the sphere that has the far diagonal as its diameter. If the near corners lie in it,
    // no sphere holding all four points can be smaller. The same is then tried with the two near
    // corners as the diameter.
    float radiusSquared = SqrMagnitude(p[2] - center);
    if (SqrMagnitude(p[0] - center) <= radiusSquared && SqrMagnitude(p[1] - center) <= radiusSquared) {
        radius = std::sqrt(radiusSquared);
        return;
    }
    center = (p[0] + p[1]) * 0.5f;
    radiusSquared = SqrMagnitude(p[0] - center);
    if (SqrMagnitude(p[2] - center) <= radiusSquared && SqrMagnitude(p[3] - center) <= radiusSquared) {
        radius = std::sqrt(radiusSquared);
        return;
    }
    // The sphere through the four points. Coplanar points (A = 0) give a sphere at the first point of radius 0.
    double a[4][4], dx[4][4], dy[4][4], dz[4][4], c[4][4];
    // Each point satisfies 2 * centre . p + k = |p|^2 with k = r^2 - |centre|^2, four linear
    // equations solved by Cramer's rule: dx, dy and dz replace one coordinate column with the
    // squared lengths s. Doubles are used because the determinants subtract large, nearly equal
    // products.
    for (int i = 0; i < 4; ++i) {
        const double x = p[i].x, y = p[i].y, z = p[i].z, s = x * x + y * y + z * z;
        const double rowA[4] = {x, y, z, 1}, rowX[4] = {s, y, z, 1}, rowY[4] = {x, s, z, 1};
        const double rowZ[4] = {x, y, s, 1}, rowC[4] = {s, x, y, z};
        for (int j = 0; j < 4; ++j) {
            a[i][j] = rowA[j];
            dx[i][j] = rowX[j];
            dy[i][j] = rowY[j];
            dz[i][j] = rowZ[j];
            c[i][j] = rowC[j];
        }
    }
    const double detA = Det4(a);
    if (detA == 0.0) {
        center = p[0];
        radius = 0.0f;
        return;
    }
    // The unknowns are twice the centre's coordinates, hence the 2. The origin and the three unit
    // points give detA = -1 and Det4(dx) = -1, so cx = 0.5, and the radius is the root of 0.75.
    const double cx = Det4(dx) / (2 * detA), cy = Det4(dy) / (2 * detA), cz = Det4(dz) / (2 * detA);
    center = Vector3f(float(cx), float(cy), float(cz));
    // The limit at 0 keeps a slightly negative rounding result from turning into a NaN under the
    // root.
    radius = float(std::sqrt(std::max(0.0, cx * cx + cy * cy + cz * cz - Det4(c) / detA)));
}
