/*
 * Keeps one kit material in step with the serialized friction and bounciness values. AwakeFromLoad
 * creates it when there is none and the kit is up, then pushes the values; later calls reuse it
 * and push again. If this object is the manager's cached default, the same values also go into the
 * kit's first material. ReleaseKitMaterial followed by AwakeFromLoad builds a fresh one, which is
 * how the manager carries materials across a scene rebuild.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"

#include <algorithm>

using namespace physicskit;

namespace {
float KitRestitution(float bounciness) { return std::clamp(bounciness, 0.0f, 1.0f); }
}  // namespace

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
PhysicMaterial::~PhysicMaterial() = default;

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // None of these fields refers to another object, so a remap pass has nothing to visit here.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(dynamicFriction, "dynamicFriction", 0x800);
        transfer.Transfer(staticFriction, "staticFriction", 0x800);
        transfer.Transfer(bounciness, "bounciness", 0x800);
        transfer.Transfer(frictionCombine, "frictionCombine", 0);
        transfer.Transfer(bounceCombine, "bounceCombine", 0);
        transfer.Transfer(frictionDirection2, "frictionDirection2", 0);
        transfer.Transfer(dynamicFriction2, "dynamicFriction2", 0);
        transfer.Transfer(staticFriction2, "staticFriction2", 0);
    }
}

void PhysicMaterial::InitializeClass() { RegisterFieldRename("PhysicMaterial", "bouncyness", "bounciness"); }

void PhysicMaterial::ApplyToKitMaterial(PkMaterial* target)
{
    PkMaterial* material = target != nullptr ? target : m_KitMaterial;
    if (material == nullptr)
        return;
    material->setDynamicFriction(dynamicFriction);
    material->setStaticFriction(staticFriction);
    material->setRestitution(KitRestitution(bounciness));
    // Stored integers are limited before the cast, so a 7 becomes mode 3 rather than an invalid
    // enum value.
    material->setFrictionCombineMode(PkCombineMode(std::clamp(frictionCombine, 0, 3)));
    material->setRestitutionCombineMode(PkCombineMode(std::clamp(bounceCombine, 0, 3)));
}

void PhysicMaterial::ApplyToDefaultKitMaterial()
{
    if (PkMaterial* first = GetDefaultKitMaterial())
        ApplyToKitMaterial(first);
}

void PhysicMaterial::ReleaseKitMaterial()
{
    // With the kit down the pointer is just forgotten. Clearing it in both cases lets
    // AwakeFromLoad create again.
    if (m_KitMaterial != nullptr && GetPhysicsObject() != nullptr)
        m_KitMaterial->release();
    m_KitMaterial = nullptr;
}

void PhysicMaterial::MainThreadCleanup()
{
    ReleaseKitMaterial();
    Super::MainThreadCleanup();
}

void PhysicMaterial::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    PkPhysics* physics = GetPhysicsObject();
    if (physics == nullptr)
        return;
    if (m_KitMaterial == nullptr) {
        m_KitMaterial = physics->createMaterial(staticFriction, dynamicFriction, KitRestitution(bounciness));
        if (m_KitMaterial == nullptr)
            VEXIL_ERROR_OBJECT(
                "Could not create Material. Maybe you have too many materials in your scene. Only 65535 are allowed.",
                GetInstanceID());
    }
    // Needed after creation too, because createMaterial takes no combine modes. After a failed
    // creation it returns without effect.
    ApplyToKitMaterial(nullptr);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetCachedDefaultMaterial() == this)
        ApplyToDefaultKitMaterial();
}

void PhysicMaterial::Reset()
{
    Super::Reset();
    frictionDirection2 = Vector3f(0, 0, 0);
    frictionCombine = bounceCombine = 0;
    dynamicFriction = staticFriction = 0.6f;
    bounciness = 0.0f;
    dynamicFriction2 = staticFriction2 = 0.0f;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(PhysicMaterial, 134, false)
