#pragma once
// The 2D physics manager (IPhysics2D) and the process's one Box2D world with its static ground body. The fixed
// step advances the world, writes body poses into their Transforms by hierarchy depth (parents first) and lets
// the collision listener deliver the step's messages; the per-frame interpolation blends or extrapolates the
// bodies that ask for it. Main thread.
#include "Runtime/Objects/IPhysics2D.h"
#include "Runtime/Objects/ListNode.h"

#include <vector>

class b2Body;
class b2World;
class Collider2D;
class Rigidbody2D;
class Effector2D;

class Physics2DManager final : public IPhysics2D {
public:
    Physics2DManager();
    ~Physics2DManager() override;

    // SimulateStep, then DispatchMessages.
    void FixedUpdate() override;
    // The world's step (sub-stepped past the library's caps), the trigger overlap pass and the pose write-back.
    void SimulateStep();
    // The step's trigger and collision messages, with immediate destruction forbidden.
    void DispatchMessages();
    void Interpolate() override;
    ScriptingObjectPtr CreateScriptingCollision2D(const void* record) override;
    bool GetRayIntersection(const Vector3f& origin, const Vector3f& direction, UInt32 layerMask, RaycastHit2D& hit,
                            float distance) override;
    Vexil::GameObject* GetHitGameObject(const RaycastHit2D& hit) override;

    // (Re)files the body at the end of the bucket of its transform depth (63 and deeper: bucket 63).
    void AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    // The effectors that track contacts, driven at the start of each step while they have contacts.
    void AddEffector(Effector2D& effector);
    void RemoveEffector(Effector2D& effector);
    void SetTransformMessagesEnabled(bool enabled) { m_TransformMessagesEnabled = enabled; }
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    // Contact bookkeeping, forwarded to the collision listener.
    void SetColliderContactsState(Collider2D& collider, int state);
    void ForgetColliderContacts(Collider2D& collider);
    void ForgetRigidbodyContacts(Rigidbody2D& body);

    // The interpolation fraction of an elapsed time and a fixed step, in double: 1 for a step <= 0.
    static float InterpolationFraction(double elapsed, double fixedDelta);
    // How many equal sub-steps one step of dt needs so that no body moves more than the library's caps per
    // sub-step while the settings allow more (1 when none does; at most 16).
    int ComputeSubStepCount(float dt) const;

    const std::vector<SInt32>& GetColliderClasses() const { return m_ColliderClasses; }
    // The bucket a body sits in, -1 when none (tests).
    int FindBucketOf(const Rigidbody2D& body) const;
    bool IsInterpolating(const Rigidbody2D& body) const;

private:
    void WritePosesBack(bool bucketsChanged);

    ListNode<Rigidbody2D> m_Buckets[64];
    ListNode<Rigidbody2D> m_Interpolation;
    ListNode<Effector2D> m_Effectors;
    std::vector<SInt32> m_ColliderClasses;
    bool m_TransformMessagesEnabled = true;
    bool m_BucketsChanged = true;
};

// The module's world: null before InitializePhysics2DWorld and after its clean-up.
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
Physics2DManager* GetPhysics2DManager();

// The module's life: the manager made and published as the 2D physics interface, and removed.
void CreatePhysics2DManager();
void DestroyPhysics2DManager();
// Physics2DSettings' class initialise and clean-up: the world, the frame slots, the unload reset.
void InitializePhysics2DWorld();
void CleanupPhysics2DWorld();
// An emptied world (at most the ground body, no joints, no fixtures) is made again with the current gravity.
void ResetPhysics2DWorldIfEmpty();
