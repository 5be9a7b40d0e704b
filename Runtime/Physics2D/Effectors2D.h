#pragma once
// Components that change how 2D bodies move without being bodies. ConstantForce2D pushes its object's
// Rigidbody2D every fixed step. Effector2D acts on whatever touches the colliders of its game object that are
// marked used by an effector: it keeps the contacts touching them, hears their begin and pre-solve, filters
// collisions by its collider mask, and (when it tracks contacts) is driven by the 2D manager once a step. The
// area, point, platform and surface effectors are its kinds. Main thread, inside the 2D fixed step.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Serialization/SerializedBitField.h"

class b2Body;
class b2Contact;
class b2Fixture;
class Collider2D;

class PhysicsUpdateBehaviour2D : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(PhysicsUpdateBehaviour2D, Behaviour)
public:
    PhysicsUpdateBehaviour2D(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsUpdateBehaviour2D() override;
    // On the fixed-update list (execution order -1) while enabled and active.
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    BehaviourListNode m_FixedUpdateNode;
};

class ConstantForce2D : public PhysicsUpdateBehaviour2D {
    VEXIL_DECLARE_OBJECT_CLASS(ConstantForce2D, PhysicsUpdateBehaviour2D)
public:
    ConstantForce2D(MemoryLabel label, ObjectCreationMode mode);
    ~ConstantForce2D() override;
    void CheckConsistency() override;
    void Reset() override;
    // The object's Rigidbody2D gets the force, the relative force and the torque (degrees), each as a force;
    // without a body nothing happens.
    void FixedUpdate() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Vector2f m_Force{0, 0};
    Vector2f m_RelativeForce{0, 0};
    float m_Torque = 0.0f;
};

// One library contact touching a collider of an effector, seen from the effector's side.
struct EffectorContactRecord {
    b2Body* effectorBody = nullptr;
    Collider2D* effectorCollider = nullptr;
    b2Fixture* effectorFixture = nullptr;
    SInt32 effectorChildIndex = 0;
    b2Body* otherBody = nullptr;
    Collider2D* otherCollider = nullptr;
    b2Fixture* otherFixture = nullptr;
    SInt32 otherChildIndex = 0;
    b2Contact* contact = nullptr;
    bool effectorIsFixtureA = false;
};

class Effector2D : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(Effector2D, Behaviour)
public:
    Effector2D(MemoryLabel label, ObjectCreationMode mode);
    ~Effector2D() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    virtual void OnContactBegin(EffectorContactRecord& record) = 0;
    virtual void OnContactPreSolve(EffectorContactRecord& record) = 0;
    virtual void ApplyEffects(float timeStep) = 0;
    virtual bool TracksContacts() const = 0;
    virtual bool VetoesContacts() const { return false; }
    // The colliders' fixtures are filtered again, so that their contacts are made anew in the next step.
    virtual void RefreshColliderContacts();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- The collision listener's and the contact filter's entries ----
    static void HandleContactBegin(b2Contact* contact);
    static void HandleContactPreSolve(b2Contact* contact);
    static void HandleContactEnd(b2Contact* contact);
    // Whether a collider is used by an effector that filters by its collider mask.
    static bool UsesColliderMask(const Collider2D& collider);
    // Both colliders enabled, and each allows the other by its effector's mask.
    static bool ShouldCollide(Collider2D* a, Collider2D* b);

    const dynamic_array<EffectorContactRecord>& GetContacts() const { return m_Contacts; }
    ListNode<Effector2D>& GetManagerNode() { return m_ManagerNode; }

    bool m_UseColliderMask = true;
    SerializedBitField m_ColliderMask;

protected:
    dynamic_array<EffectorContactRecord> m_Contacts;
    ListNode<Effector2D> m_ManagerNode;
};

// The generator the area, point and surface effectors vary their values with (xorshift-128, seeded alike).
struct EffectorRandom {
    UInt32 x = 0, y = 1, z = 1812433254u, w = 1900727103u;
    // One step: a fraction from 0 to 1 inclusive.
    float NextFraction();
};

class AreaEffector2D : public Effector2D {
    VEXIL_DECLARE_OBJECT_CLASS(AreaEffector2D, Effector2D)
public:
    AreaEffector2D(MemoryLabel label, ObjectCreationMode mode);
    ~AreaEffector2D() override;
    void CheckConsistency() override;
    void Reset() override;
    void OnContactBegin(EffectorContactRecord&) override {}
    void OnContactPreSolve(EffectorContactRecord&) override {}
    void ApplyEffects(float timeStep) override;
    bool TracksContacts() const override { return true; }
    static void InitializeClass();
    static void CleanupClass() {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_ForceAngle = 0.0f;  // degrees
    float m_ForceMagnitude = 10.0f;
    float m_ForceVariation = 0.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.0f;
    UInt8 m_ForceTarget = 0;  // 0 the other body's centre, 1 the other collider's box centre
    bool m_UseGlobalAngle = false;
    EffectorRandom m_Random;
};

class PointEffector2D : public Effector2D {
    VEXIL_DECLARE_OBJECT_CLASS(PointEffector2D, Effector2D)
public:
    PointEffector2D(MemoryLabel label, ObjectCreationMode mode);
    ~PointEffector2D() override;
    void CheckConsistency() override;
    void Reset() override;
    void OnContactBegin(EffectorContactRecord&) override {}
    void OnContactPreSolve(EffectorContactRecord&) override {}
    void ApplyEffects(float timeStep) override;
    bool TracksContacts() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_ForceMagnitude = -10.0f;  // negative attracts
    float m_ForceVariation = 0.0f;
    float m_DistanceScale = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.0f;
    UInt8 m_ForceSource = 0;  // 0 the effector's body, 1 the effector's collider
    UInt8 m_ForceTarget = 0;
    UInt8 m_ForceMode = 0;  // 0 constant, 1 inverse linear, 2 inverse squared
    EffectorRandom m_Random;
};

class PlatformEffector2D : public Effector2D {
    VEXIL_DECLARE_OBJECT_CLASS(PlatformEffector2D, Effector2D)
public:
    PlatformEffector2D(MemoryLabel label, ObjectCreationMode mode);
    ~PlatformEffector2D() override;
    void CheckConsistency() override;
    void Reset() override;
    // One-way: a contact whose other body moves up through the platform at every point is disabled until it
    // ends. Sides: friction and bounce taken away unless asked for.
    void OnContactBegin(EffectorContactRecord& record) override;
    void OnContactPreSolve(EffectorContactRecord&) override {}
    void ApplyEffects(float) override {}
    bool TracksContacts() const override { return false; }
    static void InitializeClass();
    static void CleanupClass() {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool m_UseOneWay = true;
    bool m_UseSideFriction = false;
    bool m_UseSideBounce = false;
    float m_SideAngleVariance = 0.0f;  // degrees
};

class SurfaceEffector2D : public Effector2D {
    VEXIL_DECLARE_OBJECT_CLASS(SurfaceEffector2D, Effector2D)
public:
    SurfaceEffector2D(MemoryLabel label, ObjectCreationMode mode);
    ~SurfaceEffector2D() override;
    void CheckConsistency() override;
    void Reset() override;
    void OnContactBegin(EffectorContactRecord& record) override;
    void OnContactPreSolve(EffectorContactRecord&) override {}
    // Each touching dynamic body's speed along the surface moves a fraction (the force scale) of the way to
    // the belt's speed.
    void ApplyEffects(float timeStep) override;
    bool TracksContacts() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_Speed = 1.0f;
    float m_SpeedVariation = 0.0f;
    float m_ForceScale = 0.1f;
    bool m_UseContactForce = false;
    bool m_UseFriction = true;
    bool m_UseBounce = true;
    EffectorRandom m_Random;
};

// The one-way marks of contacts a platform disabled: kept until the contact ends or the world goes.
bool IsContactMarkedOneWay(const b2Contact* contact);
void MarkContactOneWay(b2Contact* contact);
void ClearContactOneWayMark(const b2Contact* contact);
void ClearAllContactOneWayMarks();
