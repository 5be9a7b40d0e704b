/*
 * Turns a 2D collider component into Box2D fixtures on the nearest usable rigid body, or on the
 * shared ground body when there is none. A change that affects the shape goes through
 * RecreateShapes, which destroys the old fixtures and builds new ones; CreateFixtures then records
 * the shape matrix and body scale it built with. TransformChanged compares against that record to
 * tell real shape changes from plain body movement. Changes that only affect filtering keep the
 * fixtures and refilter them. The end of the file holds a convex hull test for polygon points.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <cmath>

namespace {

constexpr int kEffector2DClassID = 248;

void HandleColliderTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider2D*>(receiver)->TransformChanged(data.GetInt());
}

void HandleLayersChanged(Object* receiver, int, MessageData&) { static_cast<Collider2D*>(receiver)->RefilterShapes(); }

void HandleDidAddComponent(Object* receiver, int, MessageData& data)
{
    Object* added = data.GetObject();
    // The class ID test is what makes this cast acceptable: reinterpret_cast checks nothing and
    // adjusts no pointer.
    if (added != nullptr && IsDerivedFromClassID(added->GetClassID(), kEffector2DClassID))
        static_cast<Collider2D*>(receiver)->SetEffector(reinterpret_cast<Effector2D*>(added));
}

void HandleDidRemoveComponent(Object* receiver, int, MessageData& data)
{
    Collider2D& collider = *static_cast<Collider2D*>(receiver);
    Object* removed = data.GetObject();
    if (collider.GetEffector() != nullptr && removed != nullptr &&
        IsDerivedFromClassID(removed->GetClassID(), kEffector2DClassID))
        collider.SetEffector(nullptr);
}

// The body's Rigidbody2D usable for shapes: not the ignored one, active, its body made.
Rigidbody2D* UsableBody(Vexil::GameObject& gameObject, Rigidbody2D* ignoredBody)
{
    auto* body = static_cast<Rigidbody2D*>(gameObject.FindComponentByClassID(Rigidbody2D::GetClassIDStatic()));
    // A null here sends ComputeShapeMatrix further up the hierarchy, so an ignored, inactive or
    // not yet created body is treated as absent.
    if (body == nullptr || body == ignoredBody || !gameObject.IsActiveInHierarchy() || body->GetBody() == nullptr)
        return nullptr;
    return body;
}

// The local scale of the body's owner, or (1, 1, 1) for a body without an attached owner, so
// callers can compare scales without a special case.
Vector3f BodyScale(b2Body* body)
{
    Rigidbody2D* owner = BodyOwner(body);
    if (owner == nullptr || !owner->IsAttached())
        return Vector3f(1, 1, 1);
    return owner->GetGameObject().GetTransformPtr()->GetLocalScale();
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, negative when right, zero when the three are in line.
float Cross(const Vector2f& o, const Vector2f& a, const Vector2f& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Fixtures(kMemPhysics2D)
{
    m_ShapeMatrix.SetIdentity();
}

Collider2D::~Collider2D() = default;

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    // Remapping only needs object references, so it visits the material and skips the plain
    // values.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_IsTrigger, "m_IsTrigger");
        transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
        // The two bools before this leave the stream off a four-byte boundary; the offset's floats
        // start on one.
        transfer.AlignTo4();
        transfer.Transfer(m_Offset, "m_Offset", 0x200000);
    }
}

void Collider2D::InitializeClass()
{
    const int id = GetClassIDStatic();
    RegisterMessageHandler(id, kOnTransformChanged, &HandleColliderTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(id, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
    RegisterMessageHandler(id, kOnDidAddComponent, &HandleDidAddComponent, 2);
    RegisterMessageHandler(id, kOnDidRemoveComponent, &HandleDidRemoveComponent, 2);
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_Offset = Vector2f(0, 0);
    m_IsTrigger = false;
    m_UsedByEffector = false;
}

void Collider2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (!IsAttached() || !GetGameObject().IsActiveInHierarchy())
        return;
    // Mode 0 or either bit rebuilds the fixtures. Only 0x10 counts as recreating, which decides
    // the state DestroyShapes gives the existing contacts.
    if (awakeMode == 0 || (awakeMode & 0x04) != 0 || (awakeMode & 0x10) != 0)
        RecreateShapes((awakeMode & 0x10) != 0, nullptr);
    m_Effector = reinterpret_cast<Effector2D*>(GetGameObject().FindComponentDerivedFrom(kEffector2DClassID));
}

void Collider2D::Deactivate(int operation)
{
    Super::Deactivate(operation);
    DestroyShapes(false);
    // Runs after DestroyShapes, which still sets the state of this collider's contacts, and runs
    // even when there were no fixtures.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->ForgetColliderContacts(*this);
}

void Collider2D::AddToManager()
{
    // AwakeFromLoad may already have built the fixtures; without this test they would be created
    // twice.
    if (m_Fixtures.empty())
        CreateShapes(nullptr);
}

void Collider2D::RemoveFromManager() { DestroyShapes(false); }

void Collider2D::RecreateShapes(bool recreating, Rigidbody2D* ignoredBody)
{
    if (!IsAttached() || !GetGameObject().IsActiveInHierarchy()) {
        DestroyShapes(false);
        return;
    }
    // A disabled collider gets no new fixtures below, so its contacts are not marked as being
    // recreated even if the caller asked for it.
    DestroyShapes(GetEnabled() && recreating);
    if (GetEnabled())
        CreateShapes(ignoredBody);
}

void Collider2D::DestroyShapes(bool recreating)
{
    if (!m_Fixtures.empty()) {
        // Must come before the loop: Box2D ends a fixture's contacts while destroying it, so their
        // state has to be set by then.
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->SetColliderContactsState(*this, recreating ? 4 : 0);
        // Read before the loop, because the first fixture is freed in it.
        b2Body* body = m_Fixtures[0]->GetBody();
        if (body->GetType() == b2_staticBody && GetPhysics2DGroundBody() != nullptr)
            body = GetPhysics2DGroundBody();
        for (b2Fixture* fixture : m_Fixtures)
            body->DestroyFixture(fixture);
        // The pointers dangle once destroyed, so the list is emptied before the owner recomputes
        // its mass.
        m_Fixtures.clear();
        if (Rigidbody2D* owner = BodyOwner(body))
            owner->RecomputeMassData();
    }
    m_ShapeState = 0;
    m_ShapeMatrix.SetIdentity();
}

// Finds the body to carry the shapes and writes the matrix from this collider's space to that
// body's space. The body's own scale stays in the matrix, since Box2D bodies have only position
// and rotation.
b2Body* Collider2D::ComputeShapeMatrix(Rigidbody2D* ignoredBody, Matrix4x4f& matrix) const
{
    Transform& transform = *GetGameObject().GetTransformPtr();
    if (Rigidbody2D* own = UsableBody(GetGameObject(), ignoredBody)) {
        Matrix4x4f local = transform.GetLocalToWorldMatrix();
        // The collider sits on the body's own object, so position drops out and the z rotation is
        // undone. An object at (5, 2), turned 30 degrees about z with scale 2, leaves just the
        // scale of 2.
        local.Get(0, 3) = local.Get(1, 3) = local.Get(2, 3) = 0.0f;
        matrix.SetTR(Vector3f(0, 0, 0), RotationZ(-TwistAngleZ(transform.GetRotation())));
        matrix *= local;
        return own->GetBody();
    }
    for (Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (Rigidbody2D* body = UsableBody(parent->GetGameObject(), ignoredBody)) {
            const Vector3f p = parent->GetPosition();
            // Only the parent's position and z rotation are inverted. With an unrotated body at
            // (3, 0) and this collider at (5, 1), the matrix carries a translation of (2, 1).
            matrix.SetTRInverse(p, RotationZ(TwistAngleZ(parent->GetRotation())));
            matrix *= transform.GetLocalToWorldMatrix();
            return body->GetBody();
        }
    }
    matrix = transform.GetLocalToWorldMatrix();
    return GetPhysics2DGroundBody();
}

Vector2f Collider2D::TransformPoint(const Matrix4x4f& m, const Vector2f& p)
{
    return Vector2f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3));
}

// Fills in the definition and adds one fixture per shape. With a null list, def.shape must already
// be set by the caller. Box2D clones each shape, so the caller keeps ownership of its own.
void Collider2D::CreateFixtures(const Matrix4x4f& matrix, b2FixtureDef& def, b2Body* body,
                                const std::vector<b2Shape*>* shapes)
{
    if (body == nullptr || !IsAttached() || !GetGameObject().IsActiveInHierarchy() || !GetEnabled())
        return;
    float friction = 0.4f, restitution = 0.0f;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    PhysicsMaterial2D* material = m_Material;
    // Fallback order: the collider's own material, the default from the settings, then friction
    // 0.4 and bounciness 0.
    if (material == nullptr && settings != nullptr)
        material = settings->m_DefaultMaterial;
    if (material != nullptr) {
        friction = material->friction;
        restitution = material->bounciness;
    }
    def.friction = friction;
    def.restitution = restitution;
    // Triggers weigh nothing: the library's own mass pass counts every fixture with density.
    def.density = m_IsTrigger ? 0.0f : 1.0f;
    def.isSensor = m_IsTrigger;
    def.restitutionThreshold = settings != nullptr ? settings->m_VelocityThreshold : 1.0f;
    SetFixtureOwner(def, this);
    if (shapes != nullptr) {
        for (b2Shape* shape : *shapes) {
            def.shape = shape;
            // Box2D returns null while the world is locked during a step, so only fixtures that
            // were really made are kept.
            if (b2Fixture* fixture = body->CreateFixture(&def))
                m_Fixtures.push_back(fixture);
        }
    } else if (b2Fixture* fixture = body->CreateFixture(&def)) {
        m_Fixtures.push_back(fixture);
    }
    m_ShapeMatrix = matrix;
    m_BodyScale = BodyScale(body);
    // Comes after the last fixture, because CreateFixture resets the body's mass itself whenever
    // the density is above zero.
    if (Rigidbody2D* owner = BodyOwner(body))
        owner->RecomputeMassData();
}

void Collider2D::RefilterShapes()
{
    // Refilter makes Box2D check existing contacts again and look for new pairs, without losing
    // the fixtures.
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}

void Collider2D::TransformChanged(int flags)
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (!IsAddedToManager() || (manager != nullptr && !manager->GetTransformMessagesEnabled()))
        return;
    // With this bit the collider may belong to another body now. That forces a rebuild at once,
    // since the matrix alone would not show the change of body.
    if ((flags & 0x20) != 0 && GetAttachedRigidbody() != FindRigidbody2DInParents(GetGameObject(), nullptr)) {
        RecreateShapes(true, nullptr);
        return;
    }
    Matrix4x4f matrix;
    b2Body* body = ComputeShapeMatrix(nullptr, matrix);
    const Vector3f scale = BodyScale(body);
    const Vector3f d = scale - m_BodyScale;
    // The squared length is compared, so 1e-10 means a scale change of at most 1e-5, in line with
    // the tolerance per matrix element below.
    bool same = d.x * d.x + d.y * d.y + d.z * d.z <= 1e-10f;
    for (int i = 0; i < 16 && same; ++i)
        same = std::fabs(matrix[i] - m_ShapeMatrix[i]) <= 1e-5f;
    // The matrix is relative to the body, so a body moving from (0, 0) to (5, 0) with its child 2
    // units away still gives a translation of 2, and nothing is rebuilt.
    if (same)
        return;
    if ((flags & (8 | 1 | 2)) != 0)
        RecreateShapes(true, nullptr);
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    const float dx = offset.x - m_Offset.x, dy = offset.y - m_Offset.y;
    // Moves of 1e-5 or less are ignored. Written as a negated test so that a NaN offset is
    // rejected too.
    if (!(dx * dx + dy * dy > 1e-10f))
        return;
    m_Offset = offset;
    RecreateShapes(true, nullptr);
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (m_IsTrigger == trigger)
        return;
    m_IsTrigger = trigger;
    // The sensor flag and the density are set when a fixture is created, so the fixtures are built
    // anew.
    RecreateShapes(true, nullptr);
}

void Collider2D::SetUsedByEffector(bool used)
{
    if (m_UsedByEffector == used)
        return;
    m_UsedByEffector = used;
    RefilterShapes();
}

void Collider2D::SetSharedMaterial(PPtr<PhysicsMaterial2D> material)
{
    if (material.GetInstanceID() != m_Material.GetInstanceID())
        m_Material = material;
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    // Null without fixtures, and null on a static body even if that body has an owner.
    if (m_Fixtures.empty() || m_Fixtures[0]->GetBody()->GetType() == b2_staticBody)
        return nullptr;
    return BodyOwner(m_Fixtures[0]->GetBody());
}

b2Body* Collider2D::GetBody() const { return m_Fixtures.empty() ? nullptr : m_Fixtures[0]->GetBody(); }

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsAttached() || !GetGameObject().IsActiveInHierarchy())
        return false;
    // The point is in world space, as each body's transform is passed along. Box2D's edge and
    // chain shapes never contain a point.
    for (b2Fixture* fixture : m_Fixtures)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), ToB2(point)))
            return true;
    return false;
}

// Tells whether 3 to 8 points give a usable convex hull: near duplicates are dropped, the hull is
// wrapped, then its edges and area are checked. The input need not be convex or in order, as only
// the hull is judged.
bool Collider2D::IsValidPolygon(const Vector2f* points, int count)
{
    if (count < 3 || count > 8)
        return false;
    Vector2f kept[8];
    int keptCount = 0;
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < keptCount && unique; ++j) {
            const float dx = points[i].x - kept[j].x, dy = points[i].y - kept[j].y;
            // Points closer than 0.05 to a kept one are dropped: a gap of 0.04 gives 0.0016, below
            // 0.0025.
            unique = dx * dx + dy * dy >= 0.0025f;
        }
        if (unique)
            kept[keptCount++] = points[i];
    }
    if (keptCount < 3)
        return false;
    // Gift wrapping from the rightmost point (ties: the lower).
    int start = 0;
    for (int i = 1; i < keptCount; ++i)
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    int hull[9];
    int hullCount = 0;
    int current = start;
    for (;;) {
        // At most 8 points are kept, so a full array means rounding kept the walk from returning
        // to its start. Stopping here prevents an endless loop and a write past the array.
        if (hullCount == 9)
            return false;
        hull[hullCount++] = current;
        int next = 0;
        for (int j = 1; j < keptCount; ++j) {
            if (next == current) {
                next = j;
                continue;
            }
            const float c = Cross(kept[current], kept[next], kept[j]);
            const float dn = (kept[next].x - kept[current].x) * (kept[next].x - kept[current].x) +
                             (kept[next].y - kept[current].y) * (kept[next].y - kept[current].y);
            const float dj = (kept[j].x - kept[current].x) * (kept[j].x - kept[current].x) +
                             (kept[j].y - kept[current].y) * (kept[j].y - kept[current].y);
            // Taking the point furthest to the right walks the hull counter-clockwise; among
            // points in line the farthest wins, so midpoints of an edge drop out. For the unit
            // square the walk starts at (1, 0) and goes on to (1, 1).
            if (c < 0.0f || (c == 0.0f && dj > dn))
                next = j;
        }
        current = next;
        if (current == start)
            break;
    }
    if (hullCount < 3 || hullCount > 8)
        return false;
    float area = 0.0f;
    for (int i = 0; i < hullCount; ++i) {
        const Vector2f& a = kept[hull[i]];
        const Vector2f& b = kept[hull[(i + 1) % hullCount]];
        const float ex = b.x - a.x, ey = b.y - a.y;
        if (!(ex * ex + ey * ey > 1.4210855e-14f))
            return false;
        // Shoelace sum, positive for the counter-clockwise hull; the unit square sums to 2 and
        // halves to an area of 1.
        area += a.x * b.y - a.y * b.x;
    }
    area *= 0.5f;
    return std::isfinite(area) && area > 1.1920929e-7f;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Collider2D, 53, true)
VEXIL_INSTANTIATE_TRANSFERS(Collider2D)
