#pragma once
// Physics2DSettings (manager context slot 16): gravity, the default surface material, solver iterations and
// tuning values, query and callback options and the layer collision matrix of 2D physics; its class initialise
// and clean-up make and end the 2D world. PhysicsMaterial2D: a surface's friction and bounciness. Main thread.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

class PhysicsMaterial2D : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(PhysicsMaterial2D, NamedObject)
public:
    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsMaterial2D() override;
    void Reset() override;
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float friction = 0.4f;
    float bounciness = 0.0f;
};

class Physics2DSettings : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(Physics2DSettings, GlobalGameManager)
public:
    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);
    ~Physics2DSettings() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    void ApplyGravity();
    // Takes the tuning values that the library lets us set, and warns once for each that it cannot.
    void ApplySolverSettings();
    // True when the two layers do not collide; layers outside 0..31 are logged and collide.
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void SetIgnoreLayerCollision(int layerA, int layerB, bool ignore);

    Vector2f m_Gravity{0.0f, -9.81f};
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int m_VelocityIterations = 8;
    int m_PositionIterations = 3;
    float m_VelocityThreshold = 1.0f;
    float m_MaxLinearCorrection = 0.2f;
    float m_MaxAngularCorrection = 8.0f;
    float m_MaxTranslationSpeed = 100.0f;
    float m_MaxRotationSpeed = 360.0f;
    float m_MinPenetrationForPenalty = 0.01f;
    float m_BaumgarteScale = 0.2f;
    float m_BaumgarteTimeOfImpactScale = 0.75f;
    float m_TimeToSleep = 0.5f;
    float m_LinearSleepTolerance = 0.01f;
    float m_AngularSleepTolerance = 2.0f;
    bool m_RaycastsHitTriggers = true;
    bool m_RaycastsStartInColliders = true;
    bool m_ChangeStopsCallbacks = false;
    std::vector<UInt32> m_LayerCollisionMatrix;
};

// The settings of manager context slot 16; null when none is loaded.
Physics2DSettings* GetPhysics2DSettings();
