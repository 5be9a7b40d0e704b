/*
 * Runs the 2D physics: it keeps one Box2D world with its static ground body, steps it at the fixed
 * rate and copies the results to the transforms. The player's frame table calls two plain
 * functions here, which forward to the installed manager. A fixed step applies effectors, steps
 * the world, writes poses back and only then delivers collision messages; between steps,
 * interpolation places the transforms from the poses the steps left behind. World, ground body,
 * manager pointer and contact listener share one static state. The manager has to be created
 * before the world is initialized, because initialization takes its pointer from the installed
 * interface.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Effectors2D.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Internal/CollisionListener2D.h"
#include "Runtime/Physics2D/Internal/Physics2DScripting.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Objects/Physics2DRaycastHooks.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Physics2D/Internal/Physics2DShared.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using physics2d_internal::kDegreesToRadians;
using physics2d_internal::TransformOf;

// World and ground body are made and cleared together, so a non-null world implies a non-null
// ground body. The listener and filter are held by value: they outlive each world and are attached
// again to the next one.
struct Physics2DWorldState {
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
    CollisionListener2D listener;
    ContactFilter2D filter;

    // Overwrites both pointers without looking at them, so call it only while world is null. The
    // ground body counts in GetBodyCount, so an otherwise empty world reports 1, not 0.
    void CreateWorld(const Vector2f& gravity)
    {
        world = new b2World(ToB2(gravity));
        world->SetContactListener(&listener);
        world->SetContactFilter(&filter);
        b2BodyDef def;
        def.type = b2_staticBody;
        groundBody = world->CreateBody(&def);
    }
    void DestroyWorld()
    {
        if (world == nullptr)
            return;
        // The listener is told while bodies and fixtures still exist; after the delete, whatever
        // it holds about them would dangle.
        listener.WorldDestroyed();
        // The world's joints go with it: their components forget them.
        for (b2Joint* joint = world->GetJointList(); joint != nullptr; joint = joint->GetNext())
            if (Joint2D* owner = JointOwner(joint))
                owner->ForgetJoint();
        // Box2D destroys the joints attached to a body along with it, so the owners have to forget
        // their joints before this call, not just before the delete.
        world->DestroyBody(groundBody);
        groundBody = nullptr;
        delete world;
        world = nullptr;
    }
};

Physics2DWorldState s_State;

// The interface is looked up on each call, so a table slot that outlives the manager does nothing
// instead of calling a destroyed object.
void Physics2DFixedStep()
{
    if (IPhysics2D* physics = GetPhysics2DInterface())
        physics->FixedUpdate();
}

void Physics2DInterpolate()
{
    if (IPhysics2D* physics = GetPhysics2DInterface())
        physics->Interpolate();
}

// The cameras' 2D pick: the game object of the nearest collider the 3D ray meets.
Vexil::GameObject* RaycastClosest2D(const Vector3f& origin, const Vector3f& direction, float distance, UInt32 layerMask)
{
    Physics2DManager* manager = s_State.manager;
    RaycastHit2D hit;
    if (manager == nullptr || !manager->GetRayIntersection(origin, direction, layerMask, hit, distance))
        return nullptr;
    return manager->GetHitGameObject(hit);
}

bool IsFiniteFloat(float value) { return std::isfinite(value); }

}  // namespace

b2World* GetPhysics2DWorld() { return s_State.world; }
b2Body* GetPhysics2DGroundBody() { return s_State.groundBody; }
Physics2DManager* GetPhysics2DManager() { return s_State.manager; }
CollisionListener2D& GetCollisionListener2D() { return s_State.listener; }

void CreatePhysics2DManager()
{
    // Labelled memory plus placement new means plain delete can't release the manager;
    // DestroyPhysics2DManager pairs this with an explicit destructor call and FreeWithLabel under
    // the same label.
    void* memory = MallocWithLabel(sizeof(Physics2DManager), alignof(Physics2DManager), kMemPhysics2D);
    auto* manager = new (memory) Physics2DManager();
    SetPhysics2DInterface(manager);
    s_State.manager = manager;
}

void DestroyPhysics2DManager()
{
    IPhysics2D* physics = GetPhysics2DInterface();
    if (physics == nullptr)
        return;
    if (s_State.manager == physics)
        s_State.manager = nullptr;
    // Uninstalled before the destructor runs, so a lookup made during destruction finds null
    // rather than a half-destroyed manager.
    SetPhysics2DInterface(nullptr);
    physics->~IPhysics2D();
    FreeWithLabel(physics, kMemPhysics2D);
}

void InitializePhysics2DWorld()
{
    RegisterFieldRename("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    GetGlobalCallbacks().didUnloadScene.Register(&ResetPhysics2DWorldIfEmpty);
    s_State.manager = static_cast<Physics2DManager*>(GetPhysics2DInterface());
    // An existing world is kept. The gravity here is a fixed default; the settings' gravity is
    // read when ResetPhysics2DWorldIfEmpty builds a replacement.
    if (s_State.world == nullptr)
        s_State.CreateWorld(Vector2f(0.0f, -9.81f));
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    table.slots[kFrameCallbackPhysics2DFixedStep] = &Physics2DFixedStep;
    table.slots[kFrameCallbackPhysics2DInterpolation] = &Physics2DInterpolate;
    SetPhysics2DRaycastHooks({.raycastClosest = &RaycastClosest2D});
    InstallPhysics2DScripting();
}

// Undoes InitializePhysics2DWorld but leaves the manager object alive: only the pointer in the
// state is cleared, and DestroyPhysics2DManager still finds it through the interface.
void CleanupPhysics2DWorld()
{
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    // A slot is cleared only while it holds our own function, so a callback installed by someone
    // else since then survives.
    if (table.slots[kFrameCallbackPhysics2DFixedStep] == &Physics2DFixedStep)
        table.slots[kFrameCallbackPhysics2DFixedStep] = nullptr;
    if (table.slots[kFrameCallbackPhysics2DInterpolation] == &Physics2DInterpolate)
        table.slots[kFrameCallbackPhysics2DInterpolation] = nullptr;
    GetGlobalCallbacks().didUnloadScene.Unregister(&ResetPhysics2DWorldIfEmpty);
    ResetPhysics2DRaycastHooks();
    RemovePhysics2DScripting();
    s_State.DestroyWorld();
    s_State.manager = nullptr;
}

void ResetPhysics2DWorldIfEmpty()
{
    // The ground body accounts for the one body allowed. Fixtures or joints on it also mean the
    // world is in use, and replacing the world then would leave their owners with dangling
    // pointers.
    b2World* world = s_State.world;
    if (world == nullptr || world->GetBodyCount() > 1 || world->GetJointCount() != 0 ||
        s_State.groundBody->GetFixtureList() != nullptr || s_State.groundBody->GetJointList() != nullptr)
        return;
    Physics2DSettings* settings = GetPhysics2DSettings();
    s_State.DestroyWorld();
    s_State.CreateWorld(settings != nullptr ? settings->m_Gravity : Vector2f(0.0f, -9.81f));
}

// ---- The manager ----

Physics2DManager::Physics2DManager()
{
    // Heads must be linked to themselves before first use: the walks in this class end on reaching
    // the head again, not on null.
    for (ListNode<Rigidbody2D>& bucket : m_Buckets)
        bucket.InitAsListHead();
    m_Interpolation.InitAsListHead();
    m_Effectors.InitAsListHead();
    FindAllDerivedClasses(Collider2D::GetClassIDStatic(), m_ColliderClasses, true);
}

Physics2DManager::~Physics2DManager()
{
    // The linked bodies are left alone: only the heads are emptied.
    for (ListNode<Rigidbody2D>& bucket : m_Buckets) {
        // Cuts the ring so that the last body no longer points into this dying manager. In an
        // empty bucket prev is the head itself, and the next line repairs it.
        bucket.prev->next = nullptr;
        bucket.InitAsListHead();
    }
    m_Interpolation.InitAsListHead();
    if (!m_Effectors.IsListEmpty()) {
        m_Effectors.prev->next = nullptr;
        m_Effectors.InitAsListHead();
    }
    m_ColliderClasses.clear();
}

// Files the body by its transform's depth, which makes WritePosesBack handle parents before
// children. Depth 3 goes to bucket 3, while depth 70 is clamped to 63 and shares that bucket with
// everything deeper. The depth is read only at this call, so a body moved in the hierarchy has to
// be added again to change buckets.
void Physics2DManager::AddRigidbody(Rigidbody2D& body)
{
    Transform* transform = TransformOf(body);
    const int depth = transform != nullptr ? transform->GetDepth() : 0;
    ListNode<Rigidbody2D>& bucket = m_Buckets[std::clamp(depth, 0, 63)];
    ListNode<Rigidbody2D>& node = body.GetBucketNode();
    if (bucket.next != &node || node.next == nullptr) {
        node.owner = &body;
        node.InsertBefore(bucket);
    }
    // Makes the next step rebuild the interpolation list, which is how a newly added body gets
    // into it.
    m_BucketsChanged = true;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    body.GetBucketNode().RemoveFromList();
    body.GetInterpolationNode().RemoveFromList();
    m_BucketsChanged = true;
}

void Physics2DManager::AddEffector(Effector2D& effector)
{
    ListNode<Effector2D>& node = effector.GetManagerNode();
    // Unlinking first means that adding an effector twice leaves one entry, now at the tail.
    node.RemoveFromList();
    node.owner = &effector;
    node.InsertBefore(m_Effectors);
}

void Physics2DManager::RemoveEffector(Effector2D& effector) { effector.GetManagerNode().RemoveFromList(); }

// A linear walk over all 64 buckets; -1 means the body is in none of them.
int Physics2DManager::FindBucketOf(const Rigidbody2D& body) const
{
    for (int i = 0; i < 64; ++i)
        for (const ListNode<Rigidbody2D>* node = m_Buckets[i].next; node != &m_Buckets[i]; node = node->next)
            if (node->owner == &body)
                return i;
    return -1;
}

// Reports membership in the list, not the body's setting. The two can differ until a step that
// follows a bucket change rebuilds the list.
bool Physics2DManager::IsInterpolating(const Rigidbody2D& body) const
{
    for (const ListNode<Rigidbody2D>* node = m_Interpolation.next; node != &m_Interpolation; node = node->next)
        if (node->owner == &body)
            return true;
    return false;
}

void Physics2DManager::SetColliderContactsState(Collider2D& collider, int state)
{
    s_State.listener.SetColliderContactsState(collider, state);
}
void Physics2DManager::ForgetColliderContacts(Collider2D& collider) { s_State.listener.ForgetCollider(collider); }
void Physics2DManager::ForgetRigidbodyContacts(Rigidbody2D& body) { s_State.listener.ForgetRigidbody(body); }

float Physics2DManager::InterpolationFraction(double elapsed, double fixedDelta)
{
    // In double: the float difference of two large times jitters, and 0 / 0 would give NaN poses.
    if (!(fixedDelta > 0.0))
        return 1.0f;
    // With a fixed delta of 0.02, an elapsed 0.015 gives 0.75 and 0.03 is capped at 1. Negative
    // elapsed time stays negative here; Interpolate clamps it.
    return float(std::min(elapsed / fixedDelta, 1.0));
}

// Box2D limits how far a body may move or turn in one Step, which would slow fast bodies down. The
// fixed step is therefore split until the fastest body stays within both limits, up to 16 parts. A
// body covering 3.5 times kBox2DMaxTranslation in dt needs ceil(3.5) = 4 sub-steps.
int Physics2DManager::ComputeSubStepCount(float dt) const
{
    b2World* world = s_State.world;
    if (world == nullptr || !(dt > 0.0f))
        return 1;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    // Despite the names, both caps are compared with movement per fixed step, not per second. They
    // bound the sub-step count and leave the velocities alone.
    const float translationCap = settings != nullptr ? settings->m_MaxTranslationSpeed : 100.0f;
    const float rotationCap = (settings != nullptr ? settings->m_MaxRotationSpeed : 360.0f) * kDegreesToRadians;
    // With both caps inside Box2D's limits no body could ask for more than one step, so the walk
    // is skipped.
    if (translationCap <= kBox2DMaxTranslation && rotationCap <= kBox2DMaxRotation)
        return 1;
    const b2Vec2 gravity = world->GetGravity();
    float needed = 1.0f;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled())
            continue;
        b2Vec2 v = body->GetLinearVelocity();
        // Step adds gravity before it moves a body, so the estimate does too. From rest with scale
        // 1, gravity -9.81 and dt 0.02, v becomes about -0.196.
        if (body->GetType() == b2_dynamicBody)
            v += dt * body->GetGravityScale() * gravity;
        const float translation = std::min(v.Length() * dt, translationCap);
        const float rotation = std::min(std::fabs(body->GetAngularVelocity()) * dt, rotationCap);
        needed = std::max({needed, translation / kBox2DMaxTranslation, rotation / kBox2DMaxRotation});
    }
    return std::clamp(int(std::ceil(needed)), 1, 16);
}

void Physics2DManager::FixedUpdate()
{
    SimulateStep();
    DispatchMessages();
}

void Physics2DManager::SimulateStep()
{
    b2World* world = s_State.world;
    TimeManager* time = GetTimeManagerPtr();
    if (world == nullptr)
        return;
    // Without a time manager the step runs at its nominal 0.02 s.
    const float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    // Effects come before the step so that it integrates them. The next node is read after
    // ApplyEffects, which therefore must not unlink its own effector.
    for (ListNode<Effector2D>* node = m_Effectors.next; node != &m_Effectors; node = node->next)
        if (!node->owner->GetContacts().empty())
            node->owner->ApplyEffects(dt);
    for (ListNode<Rigidbody2D>* node = m_Interpolation.next; node != &m_Interpolation; node = node->next) {
        Rigidbody2D& body = *node->owner;
        if (!body.IsActive())
            continue;
        // The last step's result becomes the start of the blend before WritePosesBack overwrites
        // it. A body whose interpolation was switched off while still listed drops its old pose,
        // so Interpolate skips it.
        if (body.GetInterpolation() != 0) {
            body.m_PreviousPose = body.m_CurrentPose;
            body.m_HasPreviousPose = true;
        } else {
            body.m_HasPreviousPose = false;
        }
    }
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const int velocityIterations = settings != nullptr ? settings->m_VelocityIterations : 8;
    const int positionIterations = settings != nullptr ? settings->m_PositionIterations : 3;
    // A zero or negative delta skips only the stepping; the trigger pass and the pose write-back
    // still run.
    if (dt > 0.0f) {
        const int subSteps = ComputeSubStepCount(dt);
        for (int i = 0; i < subSteps; ++i)
            world->Step(dt / float(subSteps), velocityIterations, positionIterations);
    }
    s_State.listener.RunStaticTriggerPass();
    SetTransformMessagesEnabled(false);
    const bool bucketsChanged = m_BucketsChanged;
    // The list is emptied here and refilled by WritePosesBack in bucket order, so interpolation
    // also moves parents before their children.
    if (bucketsChanged) {
        while (!m_Interpolation.IsListEmpty())
            m_Interpolation.next->RemoveFromList();
    }
    WritePosesBack(bucketsChanged);
    m_BucketsChanged = false;
    SetTransformMessagesEnabled(true);
}

void Physics2DManager::DispatchMessages()
{
    const bool forbidden = IsImmediateDestroyForbidden();
    // Immediate destruction is forbidden while messages go out. The former value is restored
    // rather than false, so a ban set by a caller stays in force.
    SetImmediateDestroyForbidden(true);
    s_State.listener.DeliverMessages();
    SetImmediateDestroyForbidden(forbidden);
}

// Walks the buckets from shallow to deep. Setting a parent's world pose carries its children
// along, so each child must be written afterwards to land on its own simulated pose.
void Physics2DManager::WritePosesBack(bool bucketsChanged)
{
    for (ListNode<Rigidbody2D>& bucket : m_Buckets) {
        for (ListNode<Rigidbody2D>* node = bucket.next; node != &bucket;) {
            Rigidbody2D& body = *node->owner;
            node = node->next;
            if (!body.IsActive())
                continue;
            body.EndRotationOverride();
            // Done before the sleep test, so that a sleeping body keeps its place in the rebuilt
            // list.
            if (bucketsChanged && body.GetInterpolation() != 0) {
                body.GetInterpolationNode().owner = &body;
                body.GetInterpolationNode().InsertBefore(m_Interpolation);
            }
            b2Body* b = body.GetBody();
            if (!b->IsAwake())
                continue;
            Transform* transform = TransformOf(body);
            if (transform == nullptr)
                continue;
            b2Vec2 p = b->GetPosition();
            float angle = b->GetAngle();
            // A NaN or infinite pose must not reach the transform, where it would spread to the
            // children. The body is reset first and its pose read again.
            if (!IsFiniteFloat(p.x) || !IsFiniteFloat(p.y) || !IsFiniteFloat(angle)) {
                body.ResetNonFiniteBody();
                p = b->GetPosition();
                angle = b->GetAngle();
            }
            const Vector3f world = transform->GetPosition();
            const Quaternionf q = transform->GetRotation();
            const Vector3f position(p.x, p.y, world.z);
            // Only the turn about z is replaced; any tilt about x or y is kept, as is the world z
            // above. With a body angle of 90 degrees and a present twist of 30, the rotation is
            // turned by a further 60.
            const Quaternionf rotation = Normalize(RotationZ(angle - TwistAngleZ(q)) * q);
            body.m_WritingTransform = true;
            transform->SetPositionAndRotation(position, rotation);
            body.m_CurrentPose = {position, rotation};
            // The current pose is the simulation's result, the last written pose is what the
            // transform was given. They agree here and part once Interpolate writes an in-between
            // pose.
            body.m_LastWrittenPose = body.m_CurrentPose;
            body.m_WritingTransform = false;
        }
    }
}

void Physics2DManager::Interpolate()
{
    TimeManager* time = GetTimeManagerPtr();
    if (m_Interpolation.IsListEmpty() || time == nullptr)
        return;
    SetTransformMessagesEnabled(false);
    const double elapsed = time->GetCurTime() - time->GetFixedTime();
    const float t = InterpolationFraction(elapsed, double(time->GetFixedDeltaTime()));
    for (ListNode<Rigidbody2D>* node = m_Interpolation.next; node != &m_Interpolation; node = node->next) {
        Rigidbody2D& body = *node->owner;
        Transform* transform = TransformOf(body);
        if (!body.IsActive() || body.GetInterpolation() == 0 || !body.m_HasPreviousPose || body.IsSleeping() ||
            transform == nullptr)
            continue;
        Vector3f position;
        Quaternionf rotation;
        // Mode 1 blends the last two step poses, so the picture trails the simulation: with t =
        // 0.75 and x going from 1 to 2, it shows 1.75. Other non-zero modes extrapolate from the
        // current pose by velocity: 3 units per second after 0.01 s adds 0.03.
        if (body.GetInterpolation() == 1) {
            // Without the clamp, a current time behind the fixed time would push the pose back
            // past the previous one.
            const float s = std::max(t, 0.0f);
            position = body.m_CurrentPose.position * s + body.m_PreviousPose.position * (1.0f - s);
            rotation = QuaternionSlerp(body.m_PreviousPose.rotation, body.m_CurrentPose.rotation, s);
        } else {
            const float e = float(elapsed);
            const Vector2f v = body.GetVelocity();
            position = body.m_CurrentPose.position + Vector3f(v.x * e, v.y * e, 0.0f);
            rotation = RotationZ(body.GetAngularVelocity() * kDegreesToRadians * e) * body.m_CurrentPose.rotation;
        }
        body.m_WritingTransform = true;
        transform->SetPositionAndRotation(position, rotation);
        body.m_LastWrittenPose = {position, rotation};
        body.m_WritingTransform = false;
    }
    SetTransformMessagesEnabled(true);
}

ScriptingObjectPtr Physics2DManager::CreateScriptingCollision2D(const void* record)
{
    // The record arrives untyped and is cast unchecked, so it must point to a Collision2DRecord;
    // null gives a null object.
    return record != nullptr ? MakeScriptCollision2D(*static_cast<const Collision2DRecord*>(record)) : nullptr;
}

bool Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, UInt32 layerMask,
                                          RaycastHit2D& hit, float distance)
{
    // Room for a single hit is passed, so the count is 0 or 1, and hit should be read only when
    // this returns true.
    return PhysicsQuery2D::GetRayIntersection(origin, direction, layerMask, &hit, 1, distance) == 1;
}

Vexil::GameObject* Physics2DManager::GetHitGameObject(const RaycastHit2D& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    // The attached body's object wins over the collider's own: a hit on a child collider whose
    // Rigidbody2D sits on the parent returns the parent. The collider's object is the fallback,
    // and null results when neither is attached to one.
    Rigidbody2D* body = hit.collider->GetAttachedRigidbody();
    if (body != nullptr && body->IsAttached())
        return &body->GetGameObject();
    return hit.collider->IsAttached() ? &hit.collider->GetGameObject() : nullptr;
}
