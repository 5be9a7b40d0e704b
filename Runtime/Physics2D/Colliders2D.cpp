/*
 * Turns the parameters of the box, circle, edge and polygon colliders into Box2D shapes on the
 * body that carries them. CreateShapes leaves early on an inactive object, asks ComputeShapeMatrix
 * for the body and matrix, moves the geometry into that body's frame and hands the shapes to
 * CreateFixtures. The shapes are locals, which works because Box2D clones a shape when it makes a
 * fixture from it. m_ShapeState becomes 1 where no usable geometry is left. Setters store their
 * value before they call RecreateShapes, so that the rebuild reads the new one.
 */
#include "Runtime/Physics2D/Colliders2D.h"

#include "Platform/TessKit/TessKit.h"
#include "Runtime/Foundation/AABB.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

// About 0.0071 squared, compared with squared distances in the body's frame: points 0.007 apart
// (0.000049) weld, points 0.0072 apart (0.0000518) stay separate.
constexpr float kEdgeWeldDistanceSquared = 5.0249997e-5f;
constexpr float kMinimumRadius = 0.0001f;
constexpr float kMaximumRadius = 1000000.0f;

// A circle's radius within the range the library takes; NaN becomes the smallest.
float ValidRadius(float radius)
{
    // std::clamp would hand NaN back, since comparisons with it are false, hence the separate
    // test. Infinity becomes 1000000 and a negative radius 0.0001.
    return std::isnan(radius) ? kMinimumRadius : std::clamp(radius, kMinimumRadius, kMaximumRadius);
}

float SkinRadius()
{
    // Read at the moment a shape is built. The box, edge and polygon use it, the circle does not;
    // b2_polygonRadius stands in while there are no settings.
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings != nullptr ? settings->m_MinPenetrationForPenalty : b2_polygonRadius;
}

bool ActiveCollider(const Collider2D& collider)
{
    // Attachment is tested first, because GetGameObject needs an object to return. The collider's
    // own enabled flag plays no part here.
    return collider.IsAttached() && collider.GetGameObject().IsActiveInHierarchy();
}

// The renderer's bounds in the object's local space; false without a renderer.
bool RendererBounds(Collider2D& collider, AABB& bounds)
{
    return collider.IsAttached() && CalculateRendererLocalBounds(collider.GetGameObject(), bounds);
}

}  // namespace

// ---- Box ----

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
BoxCollider2D::~BoxCollider2D() = default;

template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>)
        transfer.Transfer(m_Size, "m_Size", 0x200000);
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // One non-finite component replaces both: (inf, 3) becomes (1, 1), while (-2, 3) becomes
    // (0.0001, 3).
    if (!std::isfinite(m_Size.x) || !std::isfinite(m_Size.y))
        m_Size = Vector2f(1, 1);
    else
        m_Size = Vector2f(std::max(m_Size.x, 0.0001f), std::max(m_Size.y, 0.0001f));
}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1, 1);
}

// Stores the fields without a rebuild, and leaves them as they are when there is no renderer. The
// extent is a half size: (0.5, 2) gives a size of (1, 4).
void BoxCollider2D::ResetFromContext()
{
    AABB bounds;
    if (!RendererBounds(*this, bounds))
        return;
    m_Size = Vector2f(bounds.m_Extent.x * 2.0f, bounds.m_Extent.y * 2.0f);
    m_Offset = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    const float dx = size.x - m_Size.x, dy = size.y - m_Size.y;
    // The difference from a NaN size fails the comparison and would look like no change; the two
    // isnan tests let it through, to be replaced by the smallest size below.
    if (!(dx * dx + dy * dy > 1e-10f) && !std::isnan(size.x) && !std::isnan(size.y))
        return;
    // A negative or NaN component becomes the smallest size.
    m_Size = Vector2f(size.x >= 0.0001f ? size.x : 0.0001f, size.y >= 0.0001f ? size.y : 0.0001f);
    RecreateShapes(true, nullptr);
}

void BoxCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!ActiveCollider(*this))
        return;
    Matrix4x4f matrix;
    b2Body* body = ComputeShapeMatrix(ignoredBody, matrix);
    const Vector2f h(m_Size.x * 0.5f, m_Size.y * 0.5f);
    const Vector2f o = m_Offset;
    // The offset is added before the matrix is applied, so it turns and scales with the collider.
    const Vector2f corners[4] = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    Vector2f points[4];
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = TransformPoint(matrix, corners[i]);
        vertices[i] = ToB2(points[i]);
    }
    // Tested after the transform, because the matrix can flatten a good box: a scale of 0 on one
    // axis puts the four corners on a line. b2PolygonShape::Set asserts on such input, so it must
    // not get that far.
    if (!IsValidPolygon(points, 4)) {
        m_ShapeState = 1;
        return;
    }
    b2PolygonShape shape;
    // Set works out the convex hull itself, so corners whose winding a mirroring scale has
    // reversed need no reordering.
    shape.Set(vertices, 4);
    shape.m_radius = SkinRadius();
    b2FixtureDef def;
    def.shape = &shape;
    CreateFixtures(matrix, def, body);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(BoxCollider2D, 61, false)

// ---- Circle ----

CircleCollider2D::CircleCollider2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
CircleCollider2D::~CircleCollider2D() = default;

template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>)
        transfer.Transfer(m_Radius, "m_Radius");
}

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = ValidRadius(m_Radius);
}

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
}

void CircleCollider2D::ResetFromContext()
{
    AABB bounds;
    if (!RendererBounds(*this, bounds))
        return;
    // The larger half extent makes the radius, so the circle spans the longer side: (0.5, 2) gives
    // 2.
    m_Radius = std::clamp(std::max(bounds.m_Extent.x, bounds.m_Extent.y), kMinimumRadius, kMaximumRadius);
    m_Offset = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
}

// Rebuilds even when the radius is unchanged, unlike the box's SetSize.
void CircleCollider2D::SetRadius(float radius)
{
    m_Radius = ValidRadius(radius);
    RecreateShapes(true, nullptr);
}

void CircleCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!ActiveCollider(*this))
        return;
    Matrix4x4f matrix;
    b2Body* body = ComputeShapeMatrix(ignoredBody, matrix);
    const Vector3f scale = GetGameObject().GetTransformPtr()->GetLossyScale();
    // The sign of the scale is dropped: radius 0.5 under scale (-2, 1) gives 1. The range is
    // applied again after scaling, since a scale of 0 would otherwise give a radius of 0.
    const float radius = ValidRadius(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    b2CircleShape shape;
    shape.m_p = ToB2(TransformPoint(matrix, m_Offset));
    shape.m_radius = radius;
    b2FixtureDef def;
    def.shape = &shape;
    CreateFixtures(matrix, def, body);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(CircleCollider2D, 58, false)

// ---- Edge ----

EdgeCollider2D::EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Points(kMemPhysics2D)
{
}
EdgeCollider2D::~EdgeCollider2D() = default;

template <class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>)
        transfer.Transfer(m_Points, "m_Points");
}

void EdgeCollider2D::Reset()
{
    Super::Reset();
    m_Points.clear();
    m_Points.push_back(Vector2f(-0.5f, 0.0f));
    m_Points.push_back(Vector2f(0.5f, 0.0f));
}

void EdgeCollider2D::ResetFromContext()
{
    AABB bounds;
    if (!RendererBounds(*this, bounds))
        return;
    if (bounds.m_Extent.x >= 5.0249997e-5f) {
        const Vector2f points[2] = {{bounds.m_Center.x - bounds.m_Extent.x, bounds.m_Center.y},
                                    {bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.y}};
        // Goes through SetPoints and so rebuilds the shapes too, where the other colliders'
        // ResetFromContext just stores values.
        SetPoints(points, 2);
    } else {
        Reset();
    }
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    m_Points.assign(points, points + count);
    RecreateShapes(true, nullptr);
    return true;
}

void EdgeCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!ActiveCollider(*this))
        return;
    if (m_Points.size() < 2) {
        m_ShapeState = 1;
        return;
    }
    Matrix4x4f matrix;
    b2Body* body = ComputeShapeMatrix(ignoredBody, matrix);
    std::vector<b2Vec2> welded;
    welded.reserve(m_Points.size());
    for (const Vector2f& point : m_Points) {
        const b2Vec2 p = ToB2(TransformPoint(matrix, Vector2f(point.x + m_Offset.x, point.y + m_Offset.y)));
        // A non-finite point is left out, and the points on either side of it are joined by one
        // segment.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        // Measured from the last point kept, not the last one read, so small steps add up: of x =
        // 0, 0.005 and 0.01 the second is dropped and the third, 0.01 from the first, is kept.
        if (welded.empty() || b2DistanceSquared(p, welded.back()) > kEdgeWeldDistanceSquared)
            welded.push_back(p);
    }
    if (welded.size() < 2) {
        m_ShapeState = 1;
        return;
    }
    // The packaged library's chains are one-sided: an open edge is one two-sided edge per segment (the
    // corner smoothing between segments is lost).
    std::vector<b2EdgeShape> edges(welded.size() - 1);
    std::vector<b2Shape*> shapes;
    shapes.reserve(edges.size());
    const float radius = SkinRadius();
    for (size_t i = 0; i + 1 < welded.size(); ++i) {
        edges[i].SetTwoSided(welded[i], welded[i + 1]);
        edges[i].m_radius = radius;
        // The pointer stays good because edges got its full size at the start and does not grow in
        // this loop.
        shapes.push_back(&edges[i]);
    }
    b2FixtureDef def;
    CreateFixtures(matrix, def, body, &shapes);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(EdgeCollider2D, 68, false)

// ---- Polygon ----

PolygonCollider2D::PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
PolygonCollider2D::~PolygonCollider2D() = default;

template <class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>)
        transfer.Transfer(m_Points, "m_Points");
}

// Ties the name m_Poly to m_Points, the name Transfer uses for the field; the two must stay in
// step.
void PolygonCollider2D::InitializeClass() { RegisterFieldRename("PolygonCollider2D", "m_Poly", "m_Points"); }

void PolygonCollider2D::Reset()
{
    Super::Reset();
    CreateRegularPolygon(5, false, 1.0f, 1.0f, 0.0f, 0.0f);
}

void PolygonCollider2D::ResetFromContext()
{
    AABB bounds;
    if (RendererBounds(*this, bounds)) {
        float radius = std::max(bounds.m_Extent.x, bounds.m_Extent.y);
        // Written as a negation so that NaN, as well as 0, falls back to a radius of 1.
        if (!(radius > 0.0f))
            radius = 1.0f;
        CreateRegularPolygon(5, false, radius, radius, bounds.m_Center.x, bounds.m_Center.y);
    } else {
        CreateRegularPolygon(5, false, 1.0f, 1.0f, 0.0f, 0.0f);
    }
}

void PolygonCollider2D::SetPoints(const Vector2f* points, int count)
{
    // A negative count becomes 0; converted to size_t as it is, it would turn into a huge number.
    m_Points.SetPoints(points, size_t(std::max(count, 0)));
    RecreateShapes(true, nullptr);
}

void PolygonCollider2D::CreateRegularPolygon(int sides, bool rebuild, float radiusX, float radiusY, float centreX,
                                             float centreY)
{
    std::vector<Vector2f> points;
    float angle = 0.0f;
    for (int k = 0; k < sides; ++k) {
        // Sine gives x and cosine y, which starts at the top: with 5 sides, radius 1 and centre 0
        // the first points are (0, 1) and about (0.951, 0.309). With 0 sides or fewer the path is
        // empty.
        points.push_back(Vector2f(std::sin(angle) * radiusX + centreX, std::cos(angle) * radiusY + centreY));
        angle += 6.2831855f / float(sides);
    }
    m_Points.SetPathCount(1);
    m_Points.SetPath(0, points.data(), points.size());
    if (rebuild)
        RecreateShapes(true, nullptr);
}

void PolygonCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!ActiveCollider(*this))
        return;
    if (m_Points.GetPathCount() == 0 || m_Points.GetPath(0).size() <= 2) {
        m_ShapeState = 1;
        return;
    }
    Matrix4x4f matrix;
    b2Body* body = ComputeShapeMatrix(ignoredBody, matrix);
    // Made after the early returns, so that the single tessDeleteTess below is reached on every
    // way out from here.
    TESStesselator* tess = tessNewTess(nullptr);
    int contours = 0;
    std::vector<Vector2f> scratch;
    for (size_t p = 0; p < m_Points.GetPathCount(); ++p) {
        const dynamic_array<Vector2f>& path = m_Points.GetPath(p);
        if (path.size() < 3)
            continue;
        // A path with a non-finite point or one farther than 1000000 from the body origin adds an empty contour.
        scratch.clear();
        for (const Vector2f& point : path) {
            const Vector3f q = matrix.MultiplyPoint3(Vector3f(point.x + m_Offset.x, point.y + m_Offset.y, 0.0f));
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
                q.x * q.x + q.y * q.y + q.z * q.z > 1e12f) {
                // One bad point gives up the whole path, as leaving out a corner would change the
                // outline.
                scratch.clear();
                break;
            }
            const Vector2f flat(q.x, q.y);
            if (!scratch.empty()) {
                const float dx = flat.x - scratch.back().x, dy = flat.y - scratch.back().y;
                // 0.005 squared, the size of Box2D's linear slop: a point 0.004 from the last kept
                // one (0.000016) is merged into it.
                if (dx * dx + dy * dy <= 2.5e-5f)
                    continue;
            }
            scratch.push_back(flat);
        }
        // The tessellator takes the coordinates into its own mesh, so scratch can be refilled for
        // the next path.
        tessAddContour(tess, 2, scratch.data(), sizeof(Vector2f), int(scratch.size()));
        ++contours;
    }
    std::vector<b2PolygonShape> pieces;
    bool dropped = false;
    // Under the odd rule a place is solid when an odd number of outlines surround it: a square
    // inside a square is a hole, whichever way either is wound.
    if (contours > 0 && tessTesselate(tess, TESS_WINDING_ODD, TESS_POLYGONS, kTessMaxPolySize, 2, nullptr) == 1) {
        const float* vertices = tessGetVertices(tess);
        const int* elements = tessGetElements(tess);
        const int count = tessGetElementCount(tess);
        pieces.reserve(size_t(count));
        const float radius = SkinRadius();
        for (int e = 0; e < count; ++e) {
            Vector2f corners[kTessMaxPolySize];
            int kept = 0;
            for (int k = 0; k < kTessMaxPolySize; ++k) {
                // Each element has kTessMaxPolySize slots, the unused ones at the end holding
                // TESS_UNDEF. With 8 slots, corner 2 of element 2 is at 2 * 8 + 2 = 18.
                const int index = elements[e * kTessMaxPolySize + k];
                if (index == TESS_UNDEF)
                    break;
                const Vector2f v(vertices[index * 2], vertices[index * 2 + 1]);
                if (kept > 0) {
                    const float dx = v.x - corners[kept - 1].x, dy = v.y - corners[kept - 1].y;
                    // Welded once more, because the tessellator adds vertices of its own where
                    // outlines cross, and these can lie close to others.
                    if (dx * dx + dy * dy <= 2.5e-5f)
                        continue;
                }
                corners[kept++] = v;
            }
            if (kept <= 2 || !IsValidPolygon(corners, kept)) {
                // A rejected piece leaves a gap in the collider while the others are still used;
                // state 2 below records it.
                dropped = true;
                continue;
            }
            b2Vec2 points[kTessMaxPolySize];
            for (int k = 0; k < kept; ++k)
                points[k] = ToB2(corners[k]);
            pieces.emplace_back();
            pieces.back().Set(points, kept);
            pieces.back().m_radius = radius;
        }
    }
    // The vertex and element arrays belong to the tessellator, so the pieces had to be copied out
    // before this.
    tessDeleteTess(tess);
    if (pieces.empty()) {
        m_ShapeState = 1;
        return;
    }
    std::vector<b2Shape*> shapes;
    // Addresses are taken once pieces is complete, since growth could move its elements.
    for (b2PolygonShape& piece : pieces)
        shapes.push_back(&piece);
    b2FixtureDef def;
    CreateFixtures(matrix, def, body, &shapes);
    // Set after CreateFixtures so that this value is the one that stands: 0 when all pieces were
    // used, 2 when some were dropped.
    m_ShapeState = dropped ? 2 : 0;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(PolygonCollider2D, 60, false)
