/*
 * Holds the 2D physics material and the project-wide 2D settings, with their serialisation,
 * defaults and value limits. The settings also tie the Box2D world to their class: class
 * initialise makes it and class clean-up removes it. After loading, gravity is pushed into the
 * world and solver values that the library cannot take are reported. The layer matrix is kept
 * symmetric by its setter and padded wherever it may have come in short.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/LayerCollisionMatrix.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Internal/Physics2DShared.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using physics2d_internal::Clamp;
using physics2d_internal::kDegreesToRadians;

}  // namespace

// ---- PhysicsMaterial2D ----

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
PhysicsMaterial2D::~PhysicsMaterial2D() = default;

template <class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Remap transfers deal only with references to other objects, and friction and bounciness are
    // plain numbers.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(friction, "friction");
        transfer.Transfer(bounciness, "bounciness");
    }
}

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    friction = 0.4f;
    bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Negative values are raised to 0, and the upper limit is far above 1, so a bounciness over 1
    // is kept.
    friction = Clamp(friction, 0.0f, 100000.0f);
    bounciness = Clamp(bounciness, 0.0f, 100000.0f);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(PhysicsMaterial2D, 62, false)

// ---- Physics2DSettings ----

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    PadLayerCollisionMatrix(m_LayerCollisionMatrix);
}

Physics2DSettings::~Physics2DSettings() = default;

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The default material is the only object reference here, so a remap transfer visits nothing
    // else.
    if constexpr (kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    } else {
        // The order of these calls is the order of the data in the binary form, so moving or
        // inserting one changes how stored settings are read.
        transfer.Transfer(m_Gravity, "m_Gravity", 0x200000);
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
        transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
        transfer.Transfer(m_PositionIterations, "m_PositionIterations");
        transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
        transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
        transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
        transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
        transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
        transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
        transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
        transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
        transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
        transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
        transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
        transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
        transfer.Transfer(m_RaycastsStartInColliders, "m_RaycastsStartInColliders");
        transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
        // Three bools come just before, which leaves the position off a 4-byte boundary; the
        // matrix after them starts aligned.
        transfer.AlignTo4();
        transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
        // Stored data may hold fewer rows than there are layers, so the matrix is filled up as
        // soon as it has been read.
        if constexpr (TransferFunction::kIsReading)
            PadLayerCollisionMatrix(m_LayerCollisionMatrix);
    }
}

void Physics2DSettings::InitializeClass() { InitializePhysics2DWorld(); }
void Physics2DSettings::CleanupClass() { CleanupPhysics2DWorld(); }

void Physics2DSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Loaded values reach the world only from here on: Transfer fills the fields without touching
    // Box2D.
    ApplyGravity();
    ApplySolverSettings();
}

void Physics2DSettings::Reset()
{
    Super::Reset();
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    // Angles are in degrees here, while the library's constants are in radians;
    // ApplySolverSettings converts before comparing.
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    // One 32-bit row for each of the 32 layers. A set bit means that the pair collides, so by
    // default every layer meets every other.
    m_LayerCollisionMatrix.assign(32, 0xFFFFFFFFu);
    ApplySolverSettings();
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // With no iterations the solver would not resolve contacts or joints at all, so each count is
    // at least 1.
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    // The lower limit is above zero, so a stored 0 or negative value becomes 0.0001.
    for (float* value : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed,
                         &m_MaxRotationSpeed, &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep,
                         &m_LinearSleepTolerance, &m_AngularSleepTolerance})
        *value = Clamp(*value, 0.0001f, 1000000.0f);
    // Limited apart from the others because its upper bound is 1.
    m_MinPenetrationForPenalty = Clamp(m_MinPenetrationForPenalty, 0.0001f, 1.0f);
    PadLayerCollisionMatrix(m_LayerCollisionMatrix);
}

// Does nothing while no world exists. Otherwise it sets the gravity and wakes the bodies that the
// new value can move.
void Physics2DSettings::ApplyGravity()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    world->SetGravity(ToB2(m_Gravity));
    // Without gravity there is no new pull on resting bodies, so they may sleep on.
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        // Box2D does not apply gravity to sleeping bodies, so a body at rest would ignore the
        // change until something else woke it. Static and kinematic bodies and those with a
        // gravity scale of 0 do not respond to gravity and are left alone.
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
    }
}

void Physics2DSettings::ApplySolverSettings()
{
    // The polygon skin radius and the restitution threshold are given to each shape and fixture as they are
    // made, and the movement caps are kept by sub-stepping (Physics2DManager). The library keeps the other
    // tuning values as constants: a value that differs from the library's is named once.
    struct Fixed {
        const char* name;
        float value;
        float library;
    };
    // Angular values are converted to radians to match the library: 8 degrees become about 0.1396.
    const Fixed fixed[] = {
        {"m_MaxLinearCorrection", m_MaxLinearCorrection, b2_maxLinearCorrection},
        {"m_MaxAngularCorrection", m_MaxAngularCorrection * kDegreesToRadians, b2_maxAngularCorrection},
        {"m_BaumgarteScale", m_BaumgarteScale, b2_baumgarte},
        {"m_BaumgarteTimeOfImpactScale", m_BaumgarteTimeOfImpactScale, b2_toiBaumgarte},
        {"m_TimeToSleep", m_TimeToSleep, b2_timeToSleep},
        {"m_LinearSleepTolerance", m_LinearSleepTolerance, b2_linearSleepTolerance},
        {"m_AngularSleepTolerance", m_AngularSleepTolerance * kDegreesToRadians, b2_angularSleepTolerance},
    };
    for (const Fixed& entry : fixed) {
        // The tolerance absorbs rounding from the conversion to radians. For library values up to
        // 1 it is an absolute 1e-6, above that it grows with the value; 0.3 against 0.2 is
        // reported.
        if (std::fabs(entry.value - entry.library) > 1e-6f * std::max(1.0f, std::fabs(entry.library)))
            VEXIL_WARNING((std::string("Physics2DSettings: ") + entry.name +
                           " differs from the 2D physics library's fixed value and is not applied")
                              .c_str());
    }
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    return LayerCollisionMatrixIgnores(m_LayerCollisionMatrix, layerA, layerB, "Failed GetIgnoreLayerCollision : ");
}

void Physics2DSettings::SetIgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    // Both layers are used as a row index and as a shift count, and both uses need 0 to 31.
    VEXIL_FAIL_IF(layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31,
                  "Failed IgnoreLayerCollision : layer numbers must be between 0 and 31");
    // The rows are indexed directly below, so all of them must exist first.
    PadLayerCollisionMatrix(m_LayerCollisionMatrix);
    // Each pair is stored twice, and both entries must agree whichever layer is looked up first.
    // Ignoring layers 3 and 8 clears bit 8 of row 3 and bit 3 of row 8; for a layer with itself
    // the second pass repeats the first without effect.
    for (auto [row, bit] : {std::pair{layerA, layerB}, std::pair{layerB, layerA}}) {
        if (ignore)
            m_LayerCollisionMatrix[size_t(row)] &= ~(1u << bit);
        else
            m_LayerCollisionMatrix[size_t(row)] |= 1u << bit;
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Physics2DSettings, 19, false)

Physics2DSettings* GetPhysics2DSettings()
{
    // Callers must allow for null: the queries, for example, then let rays hit triggers and start
    // inside colliders.
    return GetManagerInSlot<Physics2DSettings>(ManagerContext::kPhysics2DSettings);
}
