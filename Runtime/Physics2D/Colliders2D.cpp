#include "Runtime/Physics2D/Colliders2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEdgeWeldDistanceSquared = 5.0249997e-5f;

float SkinRadius()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings != nullptr ? settings->m_MinPenetrationForPenalty : b2_polygonRadius;
}

bool ActiveCollider(const Collider2D& collider)
{
    return collider.IsAttached() && collider.GetGameObject().IsActiveInHierarchy();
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

void BoxCollider2D::SetSize(const Vector2f& size)
{
    const float dx = size.x - m_Size.x, dy = size.y - m_Size.y;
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
    const Vector2f corners[4] = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    Vector2f points[4];
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = TransformPoint(matrix, corners[i]);
        vertices[i] = ToB2(points[i]);
    }
    if (!IsValidPolygon(points, 4)) {
        m_ShapeState = 1;
        return;
    }
    b2PolygonShape shape;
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
    m_Radius = std::isnan(m_Radius) ? 0.0001f : std::clamp(m_Radius, 0.0001f, 1000000.0f);
}

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
}

void CircleCollider2D::SetRadius(float radius)
{
    m_Radius = std::isnan(radius) ? 0.0001f : std::clamp(radius, 0.0001f, 1000000.0f);
    RecreateShapes(true, nullptr);
}

void CircleCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!ActiveCollider(*this))
        return;
    Matrix4x4f matrix;
    b2Body* body = ComputeShapeMatrix(ignoredBody, matrix);
    const Vector3f scale = GetGameObject().GetTransformPtr()->GetLossyScale();
    float radius = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    radius = std::isnan(radius) ? 0.0001f : std::clamp(radius, 0.0001f, 1000000.0f);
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
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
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
        shapes.push_back(&edges[i]);
    }
    b2FixtureDef def;
    CreateFixtures(matrix, def, body, &shapes);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(EdgeCollider2D, 68, false)
