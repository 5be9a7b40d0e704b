#pragma once
// CharacterController: a collider that owns a kit capsule controller instead of a plain shape. It mirrors its
// stored settings into the controller, moves it on the animator's root motion ("OnAnimatorMoveBuiltin"),
// writes the result back to the Transform, tells its game object what it touched ("OnControllerColliderHit")
// and never lets its own hierarchy, ignored layers or ignored pairs block it. It is never a trigger and never
// joins a Rigidbody. Main thread.
#include "Runtime/Physics/Collider.h"

#include <vector>

struct RootMotionRecord;

// One blocking hit of a move, as the message's script object will carry it.
struct ControllerHitRecord {
    Collider* other = nullptr;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

class CharacterController : public Collider {
    VEXIL_DECLARE_OBJECT_CLASS(CharacterController, Collider)
public:
    CharacterController(MemoryLabel label, ObjectCreationMode mode);
    ~CharacterController() override;

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() override;
    void BuildShape(Rigidbody* ignore) override;
    void ApplyScale() override;
    void ReleaseShape() override;
    void HandleTransformChange(int mask) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass() {}

    // Moves by a world displacement; answers the kit's collision flags (1 sides, 2 above, 4 below).
    UInt8 Move(const Vector3f& displacement);
    void ApplyRootMotion(RootMotionRecord& record);
    void SetRadius(float radius);
    void SetHeight(float height);
    // The capsule's radius and the height of its cylinder, scaled.
    void ComputeControllerDimensions(float& radius, float& height) const;

    physicskit::PkController* GetController() const { return m_Controller; }
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    UInt8 GetCollisionFlags() const { return m_CollisionFlags; }

    float m_MinMoveDistance = 0.001f;
    float m_SkinWidth = 0.08f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    Vector3f m_Center{0, 0, 0};

private:
    friend class ControllerContactFilter;
    Vector3f WorldCenter() const;

    physicskit::PkController* m_Controller = nullptr;
    float m_VerticalSpeed = 0.0f;
    Vector3f m_Velocity{0, 0, 0};
    UInt8 m_CollisionFlags = 0;
    double m_LastMoveTime = 0.0;
    bool m_MovingTransform = false;
};

// The controller manager of the physics scene: made with the scene, released before it.
void CreateControllerManager(physicskit::PkScene& scene);
void ReleaseControllerManager();
physicskit::PkControllerManager* GetControllerManager();
