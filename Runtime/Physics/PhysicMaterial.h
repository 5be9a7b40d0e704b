#pragma once
// PhysicMaterial: the asset describing a surface (frictions, bounciness and how two surfaces combine them).
// It owns one kit material; colliders naming it give their shapes that material, and the physics manager's
// default material writes its values into the kit's first material. Main thread.
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/NamedObject.h"

class PhysicMaterial : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(PhysicMaterial, NamedObject)
public:
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicMaterial() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass() {}

    // Writes the values into the target, or into the own kit material for null (nothing when that is none).
    void ApplyToKitMaterial(physicskit::PkMaterial* target);
    void ApplyToDefaultKitMaterial();
    void ReleaseKitMaterial();
    physicskit::PkMaterial* GetKitMaterial() const { return m_KitMaterial; }

    Vector3f frictionDirection2{0, 0, 0};
    int frictionCombine = 0;
    int bounceCombine = 0;
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float bounciness = 0.0f;
    float dynamicFriction2 = 0.0f;
    float staticFriction2 = 0.0f;

private:
    physicskit::PkMaterial* m_KitMaterial = nullptr;
};
