/*
 * Turns joints, kept as plain settings records, into Bullet constraints that live only while both
 * ends share a scene. Creation puts a record in one process-wide list; setters store values and
 * then either pass them to the live constraint or mark the record for rebuilding.
 * UpdateSceneJoints takes the step length, drops constraints that no longer belong, builds or
 * refreshes the others and applies distance springs, so it has to run before the solver.
 * CollectBrokenJoints then reports what got disabled. Constraints refer to bodies and to the
 * record itself, so they are detached before an actor, a scene's world or the joint goes away.
 */
#include "Platform/PhysicsKit/Internal/PkInternal.h"
#include "Platform/PhysicsKit/Internal/PkJointInternal.h"
#include "Platform/PhysicsKit/Internal/PkSceneInternal.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

namespace physicskit {

namespace {

// Every joint not released yet, in creation order.
btAlignedObjectArray<PkJointData*>* s_Joints = nullptr;

// The list is made by the first joint. The functions that only walk the joints test s_Joints
// themselves, so a program without joints does not allocate it, and ReleaseAllJoints can delete it
// and have a later creation start a new one.
btAlignedObjectArray<PkJointData*>& Joints()
{
    // The null test is what allows a fresh list after ReleaseAllJoints has cleared the pointer.
    if (s_Joints == nullptr)
        s_Joints = PkNew<btAlignedObjectArray<PkJointData*>>();
    return *s_Joints;
}

// Exact comparison without a tolerance: the smallest change of a mass frame or static pose counts
// as a move and leads to a rebuild. A quaternion and its negative describe the same turn but count
// as different here.
bool SameTransform(const PkTransform& a, const PkTransform& b)
{
    return a.p.x == b.p.x && a.p.y == b.p.y && a.p.z == b.p.z && a.q.x == b.q.x && a.q.y == b.q.y && a.q.z == b.q.z &&
           a.q.w == b.q.w;
}

// Given to each constraint in Rebuild as its own iteration count, so joints can get more passes
// without raising the count for contacts.
constexpr int kJointSolverIterations = 20;
// Share of a joint's position error corrected in one step: frames 0.1 apart are driven to close
// 0.08 of it. Rebuild sets it on hinge, fixed and D6 constraints; the distance constraint takes
// the solver's own value from getInfo2.
constexpr float kJointErrorReduction = 0.8f;

// The kit's frames turn about their x axis; Bullet's hinge about its z axis: a quarter turn about y maps one
// onto the other.
const btTransform kXToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(0, 0, 0));

// One row along the line between the two frame origins: it keeps their distance within [min, max] (each end
// when its flag is set), hard or, with the spring flag, soft by stiffness and damping.
class PkDistanceConstraint final : public btTypedConstraint {
public:
    // The pivots are points in each body's own centre-of-mass frame, taken from the origins of the
    // two frames; the frames' rotations play no part in a distance joint.
    PkDistanceConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB,
                         const PkJointData& joint)
        : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), m_PivotA(pivotA), m_PivotB(pivotB), m_Joint(joint)
    {
    }

    // Bullet asks for the row count before each solve. Inside the allowed range the answer is zero
    // rows and the bodies move freely; a row appears only once the distance has passed a limit.
    void getInfo1(btConstraintInfo1* info) override
    {
        // Has to come first: it sets the direction, the violation and m_Row, which getInfo2 reads
        // afterwards without measuring again.
        Measure();
        // A spring acts as a force before the step (ApplyDistanceSpring), not as a row.
        if ((m_Joint.distanceFlags & eSPRING_ENABLED) != 0)
            m_Row = 0;
        info->m_numConstraintRows = m_Row != 0 ? 1 : 0;
        info->nub = m_Row != 0 ? 5 : 6;
    }

    // Fills the single row from what getInfo1 measured in the same solve. The row works on the
    // speed at which the two pivot points approach each other along n.
    void getInfo2(btConstraintInfo2* info) override
    {
        if (m_Row == 0)
            return;
        // Row direction: +1 keeps the bodies from parting past the longest distance, -1 from closing past the
        // shortest.
        const btVector3 n = m_Direction * btScalar(m_Row);
        // Lever arms from each centre of mass to its pivot, in world axes. They turn a force along
        // n into the torque it has on the body.
        const btVector3 rA = m_WorldA - m_rbA.getCenterOfMassPosition();
        const btVector3 rB = m_WorldB - m_rbB.getCenterOfMassPosition();
        info->m_J1linearAxis[0] = n.x();
        info->m_J1linearAxis[1] = n.y();
        info->m_J1linearAxis[2] = n.z();
        // The cross product of arm and direction gives the part that body A's spin has in the
        // pivot's speed along n.
        const btVector3 angularA = rA.cross(n);
        info->m_J1angularAxis[0] = angularA.x();
        info->m_J1angularAxis[1] = angularA.y();
        info->m_J1angularAxis[2] = angularA.z();
        if (info->m_J2linearAxis != nullptr) {
            info->m_J2linearAxis[0] = -n.x();
            info->m_J2linearAxis[1] = -n.y();
            info->m_J2linearAxis[2] = -n.z();
        }
        // Body B gets the opposite sign in both its linear and angular parts, so equal and
        // opposite impulses act at the two pivots.
        const btVector3 angularB = -rB.cross(n);
        info->m_J2angularAxis[0] = angularB.x();
        info->m_J2angularAxis[1] = angularB.y();
        info->m_J2angularAxis[2] = angularB.z();
        // The speed the solver aims for: steps per second x correction share x overshoot. At 60
        // steps per second, a share of 0.2 and an overshoot of 0.1 this asks for 60 x 0.2 x 0.1 =
        // 1.2 units per second.
        info->m_constraintError[0] = info->fps * info->erp * m_Violation;
        // Zero softness makes the row hard; the soft variant goes through ApplyDistanceSpring
        // instead.
        info->cfm[0] = 0.0f;
        // The impulse may act only along +n. Without the lower bound of zero the row would also
        // hold back bodies that are already returning into the range.
        info->m_lowerLimit[0] = 0.0f;
        info->m_upperLimit[0] = SIMD_INFINITY;
    }

    // No parameter is kept here, which is why Rebuild leaves distance joints out when it sets the
    // error reduction; getParam answers zero for the same reason.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }

    // Outside its range a spring pulls back by stiffness x the overshoot and damping x the speed along the line,
    // as an impulse over the step; answers the force on body A.
    btVector3 ApplyDistanceSpring(float dt)
    {
        // Measured afresh because this runs before the step, and so before getInfo1 has looked at
        // the current transforms.
        Measure();
        if (m_Row == 0)
            return btVector3(0, 0, 0);
        // n points from A to B when the joint is too long and from B to A when it is too short, so
        // a positive force along n on A always acts back towards the range.
        const btVector3 n = m_Direction * btScalar(m_Row);
        const btVector3 rA = m_WorldA - m_rbA.getCenterOfMassPosition();
        const btVector3 rB = m_WorldB - m_rbB.getCenterOfMassPosition();
        // Speeds of the pivot points themselves, including the part that comes from the bodies'
        // spin.
        const btVector3 vA = m_rbA.getVelocityInLocalPoint(rA), vB = m_rbB.getVelocityInLocalPoint(rB);
        // The speed at which the overshoot grows.
        const float growing = n.dot(vB - vA);
        // With a longest distance of 2, a distance of 2.5, stiffness 100, damping 10 and an
        // overshoot growing at 1 per second, the force is 100 x 0.5 + 10 x 1 = 60. While the
        // overshoot shrinks, growing is negative and damping takes away from the pull.
        const float magnitude =
            std::max(m_Joint.stiffness, 0.0f) * m_Violation + std::max(m_Joint.damping, 0.0f) * growing;
        const btVector3 forceOnA = n * magnitude;
        // Only dynamic bodies are pushed. The joint's fixed world body has zero mass, which Bullet
        // marks as static, so it is passed over here too.
        if (!m_rbA.isStaticOrKinematicObject())
            m_rbA.applyImpulse(forceOnA * dt, rA);
        if (!m_rbB.isStaticOrKinematicObject())
            m_rbB.applyImpulse(-forceOnA * dt, rB);
        // Returned even when body A cannot move, because the caller compares its length with the
        // break force.
        return forceOnA;
    }

    // Works from the bodies' present transforms instead of the stored world points, which date
    // from the last Measure and may be a step old.
    float Distance() const
    {
        const btVector3 a = m_rbA.getCenterOfMassTransform() * m_PivotA;
        const btVector3 b = m_rbB.getCenterOfMassTransform() * m_PivotB;
        return (b - a).length();
    }

private:
    // Sets the shared state of the row: world pivots, unit direction from A to B, side of the
    // range and overshoot. Both ways of enforcing the range start from it.
    void Measure()
    {
        m_WorldA = m_rbA.getCenterOfMassTransform() * m_PivotA;
        m_WorldB = m_rbB.getCenterOfMassTransform() * m_PivotB;
        const btVector3 d = m_WorldB - m_WorldA;
        const float distance = d.length();
        // Pivots that coincide give no direction, and dividing by their distance would yield
        // values that are not finite. The x axis stands in for them.
        m_Direction = distance > 1e-6f ? d / distance : btVector3(1, 0, 0);
        // Zero means inside the range. m_Violation then keeps its old value, which is not read
        // while m_Row is zero.
        m_Row = 0;
        // The longest distance is tested first and wins if the two limits overlap: with a shortest
        // of 3 and a longest of 2, a distance of 2.5 is treated as too long. A distance equal to a
        // limit makes no row.
        if ((m_Joint.distanceFlags & eMAX_DISTANCE_ENABLED) != 0 && distance > m_Joint.maxDistance) {
            m_Row = 1;
            m_Violation = distance - m_Joint.maxDistance;
        } else if ((m_Joint.distanceFlags & eMIN_DISTANCE_ENABLED) != 0 && distance < m_Joint.minDistance) {
            m_Row = -1;
            m_Violation = m_Joint.minDistance - distance;
        }
    }

    btVector3 m_PivotA, m_PivotB;
    // A reference, so new limits, flags, stiffness or damping take effect at the next Measure
    // without a rebuild. The record must therefore outlive the constraint, which PkJoint::release
    // ensures by detaching first.
    const PkJointData& m_Joint;
    btVector3 m_WorldA, m_WorldB, m_Direction;
    // +1 when too long, -1 when too short, 0 when no row is needed; it also serves as the sign of
    // the row's direction.
    int m_Row = 0;
    // Overshoot past the limit as a positive length, meaningful only while m_Row is not zero.
    float m_Violation = 0.0f;
};

// The Bullet body and frame of one side: a dynamic actor's body with the frame in its centre-of-mass frame;
// else the fixed body with the frame in the world.
struct Side {
    btRigidBody* body;
    btTransform frame;
    // Set for dynamic actors only, while staticPose is set for the others; the unused one keeps
    // its default. FramesMoved compares both, so a dynamic body's ordinary motion does not lead to
    // a rebuild.
    PkTransform massFrame;
    PkTransform staticPose;
};

// Body 0 or 1 of the joint in the form Bullet needs. It takes the record as non-const because it
// may have to create the joint's world body.
Side SideOf(PkJointData& joint, int index)
{
    PkRigidActor* actor = joint.actors[index];
    const PkTransform& frame = joint.frames[index];
    if (actor != nullptr && D(*actor).dynamic) {
        const PkActorData& data = D(*actor);
        // Bullet places a body at its centre of mass, while the joint frame is given relative to
        // the actor, so the mass frame is taken out. With a mass frame shifted by 1 along x and a
        // joint frame at x = 3, the result lies at x = 2.
        return {data.Body(), ToBt(PkTransformMultiply(PkTransformInverse(data.massFrame), frame)), data.massFrame, {}};
    }
    // A missing actor stands for the world, and its frame is then combined with a default pose.
    const PkTransform pose = actor != nullptr ? D(*actor).pose : PkTransform();
    // A fixed body of the joint's own (Bullet's shared one would keep constraint lists across joints).
    if (joint.worldBody == nullptr)
        joint.worldBody = PkNew<btRigidBody>(0.0f, nullptr, nullptr);
    // The fixed body stays at the origin without rotation, so its local frame is the world frame
    // and the product of pose and joint frame can be used directly.
    return {joint.worldBody, ToBt(PkTransformMultiply(pose, frame)), {}, pose};
}

// The one scene in which the joint can act. Missing actors are skipped; an actor outside any
// scene, or two actors in different scenes, give null, and so does a joint with no actors left.
PkSceneData* SceneOf(const PkJointData& joint)
{
    PkSceneData* scene = nullptr;
    for (PkRigidActor* actor : joint.actors) {
        if (actor == nullptr)
            continue;
        PkSceneData* own = D(*actor).scene;
        if (own == nullptr || (scene != nullptr && scene != own))
            return nullptr;
        scene = own;
    }
    return scene;
}

// The joint's Bullet constraint would no longer match: an actor's mass frame or a static actor's pose moved.
bool FramesMoved(PkJointData& joint)
{
    // Compares against what Rebuild noted. Bullet copied the frames when the constraint was made,
    // so such a change has no other way to reach it.
    for (int i = 0; i < 2; ++i) {
        const Side side = SideOf(joint, i);
        if (!SameTransform(side.massFrame, joint.builtMassFrames[i]) ||
            !SameTransform(side.staticPose, joint.builtStaticPoses[i]))
            return true;
    }
    return false;
}

// Side a becomes Bullet's body A, so reported forces are those on actor 0. The constraint is
// neither configured nor in a world yet; Rebuild does both.
btTypedConstraint* MakeConstraint(PkJointData& joint, const Side& a, const Side& b)
{
    switch (joint.type) {
    case PkJointType::eREVOLUTE:
        // The quarter turn is multiplied on the right, so it acts inside each frame: the turned
        // frame's z axis is the original frame's x axis.
        return PkNew<btHingeConstraint>(*a.body, *b.body, a.frame * kXToZ, b.frame * kXToZ);
    case PkJointType::eFIXED:
        return PkNew<btFixedConstraint>(*a.body, *b.body, a.frame, b.frame);
    case PkJointType::eD6:
        return PkNew<btGeneric6DofSpring2Constraint>(*a.body, *b.body, a.frame, b.frame, RO_XYZ);
    case PkJointType::eDISTANCE:
        return PkNew<PkDistanceConstraint>(*a.body, *b.body, a.frame.getOrigin(), b.frame.getOrigin(), joint);
    }
    // Reached only for a type outside the four cases; Rebuild then leaves the joint without a
    // constraint.
    return nullptr;
}

// The D6 joint on Bullet's six-axis constraint (axes 0 to 2 linear, 3 to 5 angular about x, y, z: the twist and
// the two swings). Limits per axis; the swing cone as the box of its two angles. A drive with stiffness is a
// spring towards the drive pose; one with damping only a motor towards the drive velocity, up to its force
// limit. The slerp drive drives the three angular axes as separate springs.
void ApplyD6Settings(PkJointData& joint, btGeneric6DofSpring2Constraint& d6)
{
    constexpr float kMiddleAxisLimit = 1.5533431f;  // 89 degrees: Bullet's y angle must stay inside a quarter turn
    for (int axis = 0; axis < 6; ++axis) {
        // Equal bounds of zero lock an axis, so a locked motion needs nothing more than these
        // starting values.
        float lower = 0.0f, upper = 0.0f, bounce = 0.0f;
        const PkD6Motion motion = joint.motions[axis];
        if (motion == PkD6Motion::eFREE) {
            // A lower bound above the upper one is Bullet's way of saying that the axis has no
            // limit.
            lower = 1.0f;
            upper = -1.0f;
        } else if (motion == PkD6Motion::eLIMITED) {
            if (axis < 3) {
                const float extent = joint.linearLimit.value;
                // An unbounded extent is turned into a free axis. An extent of 0.5 becomes the
                // range from -0.5 to 0.5.
                lower = extent >= PK_MAX_F32 ? 1.0f : -extent;
                upper = extent >= PK_MAX_F32 ? -1.0f : extent;
                bounce = joint.linearLimit.restitution;
            } else if (axis == int(PkD6Axis::eTWIST)) {
                lower = joint.twistLimit.lower;
                upper = joint.twistLimit.upper;
                bounce = joint.twistLimit.restitution;
            } else {
                float angle = axis == int(PkD6Axis::eSWING1) ? std::min(joint.swingLimit.yAngle, kMiddleAxisLimit)
                                                             : joint.swingLimit.zAngle;
                // A negative angle would put the lower bound above the upper one and free the
                // axis; zero locks it instead.
                angle = std::max(angle, 0.0f);
                lower = -angle;
                upper = angle;
                bounce = joint.swingLimit.restitution;
            }
        } else if (axis == int(PkD6Axis::eSWING1)) {
            lower = upper = 0.0f;
        }
        d6.setLimit(axis, lower, upper);
        d6.setBounce(axis, std::clamp(bounce, 0.0f, 1.0f));
    }
    const PkD6JointDrive& slerp = joint.drives[int(PkD6Drive::eSLERP)];
    // Stiffness or damping on the slerp drive is enough for it to replace the twist and swing
    // drives on all three angular axes.
    const bool useSlerp = slerp.stiffness > 0.0f || slerp.damping > 0.0f;
    const PkQuat& q = joint.drivePose.q;
    // Linear targets are positions, angular ones are angles taken from the quaternion. A quarter
    // turn about x has q.x = q.w = 0.7071, so atan2 gives 45 degrees and the doubled value 90. For
    // a turn about a single axis this is exact.
    const float targets[6] = {joint.drivePose.p.x,         joint.drivePose.p.y,         joint.drivePose.p.z,
                              2.0f * std::atan2(q.x, q.w), 2.0f * std::atan2(q.y, q.w), 2.0f * std::atan2(q.z, q.w)};
    const float velocities[6] = {joint.driveLinearVelocity.x,  joint.driveLinearVelocity.y,
                                 joint.driveLinearVelocity.z,  joint.driveAngularVelocity.x,
                                 joint.driveAngularVelocity.y, joint.driveAngularVelocity.z};
    for (int axis = 0; axis < 6; ++axis) {
        // The linear axes 0 to 2 use the drive with the same number, so the first three values of
        // PkD6Drive have to stay in axis order.
        PkD6Drive which = PkD6Drive(axis);
        if (axis == 3)
            which = useSlerp ? PkD6Drive::eSLERP : PkD6Drive::eTWIST;
        else if (axis > 3)
            which = useSlerp ? PkD6Drive::eSLERP : PkD6Drive::eSWING;
        const PkD6JointDrive& drive = joint.drives[int(which)];
        const bool spring = drive.stiffness > 0.0f;
        // Spring and motor exclude each other on an axis. The motor also needs a target velocity
        // other than zero.
        const bool motor = !spring && drive.damping > 0.0f && velocities[axis] != 0.0f;
        // Both switches are written each time, so a drive that has been cleared also turns off
        // what an earlier call had turned on.
        d6.enableSpring(axis, spring);
        d6.enableMotor(axis, motor);
        if (spring) {
            d6.setStiffness(axis, drive.stiffness);
            d6.setDamping(axis, std::max(drive.damping, 0.0f));
            d6.setEquilibriumPoint(axis, targets[axis]);
        } else if (motor) {
            d6.setTargetVelocity(axis, velocities[axis]);
            // The cap keeps an unlimited drive well below the largest float, leaving room for
            // later products. This setter takes a force, unlike the hinge motor, which takes an
            // impulse.
            d6.setMaxMotorForce(axis, std::min(drive.forceLimit, 1e30f));
        }
    }
}

// The joint's own settings on its constraint.
void ApplySettings(PkJointData& joint, float dt)
{
    // Needs an existing constraint: the setters test for one first, and Rebuild calls this right
    // after making it.
    btTypedConstraint* constraint = joint.bullet;
    // Bullet has one threshold per constraint, so the smaller of the two limits decides for both
    // force and torque.
    const float limit = std::min(joint.breakForce, joint.breakTorque);
    // Bullet compares impulses, so the force is multiplied by the step: a limit of 600 at 1/60
    // second becomes 10. This is why a changed step length has to bring the settings here again.
    constraint->setBreakingImpulseThreshold(limit >= PK_MAX_F32 ? SIMD_INFINITY : limit * dt);
    if (joint.type == PkJointType::eREVOLUTE) {
        auto* hinge = static_cast<btHingeConstraint*>(constraint);
        if ((joint.revoluteFlags & eLIMIT_ENABLED) != 0)
            hinge->setLimit(joint.limit.lower, joint.limit.upper);
        else
            hinge->setLimit(1.0f, -1.0f);  // a range below zero: no limit
        const bool drive = (joint.revoluteFlags & eDRIVE_ENABLED) != 0;
        // The hinge motor's limit is an impulse per step, hence the factor dt: 120 at 1/60 second
        // gives 2. Passing the drive flag also switches the motor off when it is cleared.
        hinge->enableAngularMotor(drive, joint.driveVelocity, std::min(joint.driveForceLimit, 1e30f) * dt);
    } else if (joint.type == PkJointType::eD6) {
        ApplyD6Settings(joint, *static_cast<btGeneric6DofSpring2Constraint*>(constraint));
    }
}

void DetachConstraint(PkJointData& joint)
{
    // Makes the call harmless for a joint without a constraint, so callers need not test for one.
    if (joint.bullet == nullptr)
        return;
    // Out of the world before it is deleted, as the world keeps a pointer to the constraint.
    if (joint.world != nullptr)
        joint.world->removeConstraint(joint.bullet);
    PkDelete(joint.bullet);
    joint.bullet = nullptr;
    joint.world = nullptr;
    // The settings stay in the record, and this mark makes the next update build a new constraint
    // from them. The broken state is kept as well.
    joint.dirty = true;
}

// Makes the joint's constraint again in its scene's world, or none when it cannot act.
void Rebuild(PkJointData& joint, PkSceneData& scene, float dt)
{
    // Comes before the mark is cleared, because detaching sets it; in the other order the joint
    // would be rebuilt at every update.
    DetachConstraint(joint);
    joint.dirty = false;
    const Side a = SideOf(joint, 0), b = SideOf(joint, 1);
    // Two actors without dynamic bodies both end up on the joint's world body, and nothing could
    // move. The joint stays without a constraint and is looked at again at the next update.
    if (a.body == b.body)
        return;
    joint.bullet = MakeConstraint(joint, a, b);
    if (joint.bullet == nullptr)
        return;
    // Bullet writes the solved force and torque straight into the record, where
    // PkConstraint::getForce reads them.
    joint.bullet->enableFeedback(true);
    joint.bullet->setJointFeedback(&joint.feedback);
    // The kit's joints hold their frames firmly, as a position solver would: more error corrected per step,
    // and more passes for the joints than the contacts need.
    joint.bullet->setOverrideNumSolverIterations(kJointSolverIterations);
    // The hinge takes this parameter for the whole joint, with axis -1, while the fixed and D6
    // constraints take it separately for each of their six axes.
    if (joint.type == PkJointType::eREVOLUTE)
        joint.bullet->setParam(BT_CONSTRAINT_ERP, kJointErrorReduction, -1);
    else if (joint.type != PkJointType::eDISTANCE)
        for (int axis = 0; axis < 6; ++axis)
            joint.bullet->setParam(BT_CONSTRAINT_ERP, kJointErrorReduction, axis);
    ApplySettings(joint, dt);
    // The second argument turns collision between the two bodies off. Bullet takes it only when
    // the constraint is added, so changing the flag later requires a rebuild.
    scene.world->addConstraint(joint.bullet, (joint.constraintFlags & eCOLLISION_ENABLED) == 0);
    joint.world = scene.world;
    // The step length behind the impulse limits, kept so that setters can apply settings between
    // steps and the update can notice a change.
    joint.builtDt = dt;
    for (int i = 0; i < 2; ++i) {
        const Side side = SideOf(joint, i);
        joint.builtMassFrames[i] = side.massFrame;
        joint.builtStaticPoses[i] = side.staticPose;
    }
    // A broken joint stays broken when its constraint is made again, for instance after an actor
    // has left and returned.
    if (joint.broken)
        joint.bullet->setEnabled(false);
    // A sleeping body would not respond to its new constraint until something else woke it. The
    // fixed world body and kinematic bodies have nothing to wake for.
    for (const Side* side : {&a, &b})
        if (side->body != joint.worldBody && !side->body->isKinematicObject())
            side->body->activate(true);
}

// Shared by the four creation functions. One actor may be null, meaning the world, but not both,
// and the two must differ. The constraint is left to the next UpdateSceneJoints, so actors need
// not be in a scene yet.
template <class T>
T* CreateJoint(PkJointType type, PkRigidActor* actor0, const PkTransform& frame0, PkRigidActor* actor1,
               const PkTransform& frame1)
{
    if ((actor0 == nullptr && actor1 == nullptr) || actor0 == actor1 || !IsFinite(frame0) || !IsFinite(frame1)) {
        PK_REPORT(eINVALID_PARAMETER, "PkJointCreate: the actors or frames are not valid");
        return nullptr;
    }
    T* joint = PkNew<T>();
    PkJointData* data = PkNew<PkJointData>();
    // The public object and its record point to each other; PkJoint::release frees both together.
    joint->m_Data = data;
    data->owner = joint;
    data->type = type;
    data->actors[0] = actor0;
    data->actors[1] = actor1;
    data->frames[0] = frame0;
    data->frames[1] = frame1;
    data->constraint.m_Data = data;
    // A new distance joint enforces its longest distance from the start; the shortest one and the
    // spring have to be switched on.
    if (type == PkJointType::eDISTANCE)
        data->distanceFlags = eMAX_DISTANCE_ENABLED;
    Joints().push_back(data);
    return joint;
}

// Puts the rebuild off until the next update, so several changes between two steps cost one
// rebuild.
void Touch(PkJointData& joint) { joint.dirty = true; }

}  // namespace

// ---- The scene's side ----

void UpdateSceneJoints(PkSceneData& scene, float dt)
{
    if (s_Joints == nullptr)
        return;
    for (int i = 0; i < s_Joints->size(); ++i) {
        PkJointData& joint = *(*s_Joints)[i];
        PkSceneData* wanted = SceneOf(joint);
        // An actor has left, or moved to another scene. Only a constraint in this scene's world is
        // removed; one held by another scene is left to that scene's own update.
        if (wanted != &scene) {
            if (joint.world == scene.world)
                DetachConstraint(joint);
            continue;
        }
        // Covers a first build, changed actors or frames, a move between scenes, and a mass frame
        // or static pose changed from outside. Rebuild applies the settings itself, so the branch
        // below is needed only for a surviving constraint.
        if (joint.dirty || joint.bullet == nullptr || joint.world != scene.world || FramesMoved(joint))
            Rebuild(joint, scene, dt);
        else if (joint.builtDt != dt) {
            // Break and motor limits are stored as impulses, which depend on the step length.
            ApplySettings(joint, dt);
            joint.builtDt = dt;
        }
        if (joint.type == PkJointType::eDISTANCE && (joint.distanceFlags & eSPRING_ENABLED) != 0 &&
            joint.bullet != nullptr && joint.bullet->isEnabled()) {
            // The cast holds because MakeConstraint creates exactly this class for distance
            // joints. The impulse is applied once per update, for the whole of dt.
            const btVector3 force = static_cast<PkDistanceConstraint*>(joint.bullet)->ApplyDistanceSpring(dt);
            joint.feedback.m_appliedForceBodyA = force;
            joint.feedback.m_appliedTorqueBodyA.setZero();
            // Its row is none: the break limit is checked here, and the break reported after the step.
            if (force.length() > joint.breakForce)
                joint.bullet->setEnabled(false);
        }
    }
}

void CollectBrokenJoints(PkSceneData& scene, btAlignedObjectArray<PkConstraintInfo>& broken)
{
    if (s_Joints == nullptr)
        return;
    for (int i = 0; i < s_Joints->size(); ++i) {
        PkJointData& joint = *(*s_Joints)[i];
        // Bullet's solver disables a constraint whose impulse reaches its threshold, so a disabled
        // one not yet marked has just broken. Marking it below makes sure the break is reported
        // once.
        if (joint.world != scene.world || joint.bullet == nullptr || joint.broken || joint.bullet->isEnabled())
            continue;
        joint.broken = true;
        // The entry points to the PkConstraint inside the joint's record, so it must be used
        // before the joint is released.
        broken.push_back(PkConstraintInfo{&joint.constraint, joint.owner->userData, uint32_t(joint.type)});
    }
}

void NoteActorGoneForJoints(PkRigidActor& actor, bool released)
{
    if (s_Joints == nullptr)
        return;
    for (int i = 0; i < s_Joints->size(); ++i) {
        PkJointData& joint = *(*s_Joints)[i];
        // A reference to the slot, so that clearing it changes the joint and not a copy of the
        // pointer.
        for (PkRigidActor*& slot : joint.actors) {
            if (slot != &actor)
                continue;
            // The constraint refers to the actor's body and must go before that body does.
            DetachConstraint(joint);
            // An actor merely taken out of its scene keeps its place, so the joint is built again
            // once it is back.
            if (released)
                slot = nullptr;
        }
    }
}

// Takes the constraints out while the world still exists. The joints stay in the list, marked for
// rebuilding, and can act again in another scene.
void DetachSceneJoints(PkSceneData& scene)
{
    if (s_Joints == nullptr)
        return;
    for (int i = 0; i < s_Joints->size(); ++i)
        if ((*s_Joints)[i]->world == scene.world)
            DetachConstraint(*(*s_Joints)[i]);
}

void ReleaseAllJoints()
{
    if (s_Joints == nullptr)
        return;
    // Each release removes its own record from the list, so the loop takes the last one until none
    // is left instead of counting an index.
    while (s_Joints->size() > 0)
        (*s_Joints)[s_Joints->size() - 1]->owner->release();
    PkDelete(s_Joints);
    s_Joints = nullptr;
}

// ---- Joint ----

void PkJoint::release()
{
    // Order matters: the constraint uses both the world body and the record, so it goes first,
    // then the body, then the list entry and the record.
    PkJointData* data = m_Data;
    DetachConstraint(*data);
    PkDelete(data->worldBody);
    Joints().remove(data);
    // Read before the record is deleted, as the switch below still needs it to delete the object
    // as the class it was created as.
    const PkJointType type = data->type;
    PkDelete(data);
    switch (type) {
    case PkJointType::eREVOLUTE:
        PkDelete(static_cast<PkRevoluteJoint*>(this));
        break;
    case PkJointType::eFIXED:
        PkDelete(static_cast<PkFixedJoint*>(this));
        break;
    case PkJointType::eD6:
        PkDelete(static_cast<PkD6Joint*>(this));
        break;
    case PkJointType::eDISTANCE:
        PkDelete(static_cast<PkDistanceJoint*>(this));
        break;
    }
}

PkJointType PkJoint::getType() const { return m_Data->type; }

void PkJoint::setActors(PkRigidActor* actor0, PkRigidActor* actor1)
{
    if ((actor0 == nullptr && actor1 == nullptr) || actor0 == actor1) {
        PK_REPORT(eINVALID_PARAMETER, "PkJoint::setActors: a joint needs two different actors, one may be the world");
        return;
    }
    m_Data->actors[0] = actor0;
    m_Data->actors[1] = actor1;
    // The constraint holds the old bodies until the next update, which builds it for the new pair.
    Touch(*m_Data);
}

void PkJoint::getActors(PkRigidActor*& actor0, PkRigidActor*& actor1) const
{
    actor0 = m_Data->actors[0];
    actor1 = m_Data->actors[1];
}

void PkJoint::setLocalPose(uint32_t actor, const PkTransform& pose)
{
    // Refused before anything is stored, so the old frame stays in use. The index is 0 or 1.
    if (actor > 1 || !IsFinite(pose)) {
        PK_REPORT(eINVALID_PARAMETER, "PkJoint::setLocalPose: invalid actor index or pose");
        return;
    }
    m_Data->frames[actor] = pose;
    Touch(*m_Data);
}

// An index above 1 answers the second actor's frame instead of reading past the array.
PkTransform PkJoint::getLocalPose(uint32_t actor) const { return m_Data->frames[actor > 1 ? 1 : actor]; }

void PkJoint::setBreakForce(float force, float torque)
{
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(force >= 0.0f) || !(torque >= 0.0f)) {
        PK_REPORT(eINVALID_PARAMETER, "PkJoint::setBreakForce: the limits must not be negative");
        return;
    }
    m_Data->breakForce = force;
    m_Data->breakTorque = torque;
    // A live constraint takes the limits at once, using the step length it was last set up for.
    // Without one, the stored values wait for Rebuild; the other setters of this form work the
    // same way.
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}

void PkJoint::getBreakForce(float& force, float& torque) const
{
    force = m_Data->breakForce;
    torque = m_Data->breakTorque;
}

void PkJoint::setConstraintFlag(PkConstraintFlag flag, bool value)
{
    const uint16_t before = m_Data->constraintFlags;
    m_Data->constraintFlags = uint16_t(value ? before | flag : before & ~flag);
    // Only a real change of the collision flag costs a rebuild, because addConstraint takes that
    // choice once.
    if (flag == eCOLLISION_ENABLED && before != m_Data->constraintFlags)
        Touch(*m_Data);
}

uint16_t PkJoint::getConstraintFlags() const
{
    // The broken bit comes from the record's own state, not from the stored flags, so
    // setConstraintFlag cannot clear it.
    return uint16_t(m_Data->constraintFlags | (m_Data->broken ? eBROKEN : 0));
}

PkConstraint* PkJoint::getConstraint() const { return &m_Data->constraint; }

void PkConstraint::getForce(PkVec3& linear, PkVec3& angular) const
{
    // Both values are those on body A, which is actor 0, as last written to the feedback.
    linear = FromBt(m_Data->feedback.m_appliedForceBodyA);
    angular = FromBt(m_Data->feedback.m_appliedTorqueBodyA);
}

void PkConstraint::setMinResponseThreshold(float threshold) { m_Data->minResponseThreshold = threshold; }
float PkConstraint::getMinResponseThreshold() const { return m_Data->minResponseThreshold; }
uint16_t PkConstraint::getFlags() const { return m_Data->owner->getConstraintFlags(); }

// ---- Revolute ----

void PkRevoluteJoint::setLimit(const PkJointAngularLimitPair& limit)
{
    // Stored even while eLIMIT_ENABLED is off; ApplySettings hands it to the hinge only when that
    // flag is set.
    m_Data->limit = limit;
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
PkJointAngularLimitPair PkRevoluteJoint::getLimit() const { return m_Data->limit; }

void PkRevoluteJoint::setDriveVelocity(float velocity)
{
    m_Data->driveVelocity = velocity;
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
float PkRevoluteJoint::getDriveVelocity() const { return m_Data->driveVelocity; }

void PkRevoluteJoint::setDriveForceLimit(float limit)
{
    // A negative limit is stored as zero, which leaves the motor without strength.
    m_Data->driveForceLimit = std::max(limit, 0.0f);
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
float PkRevoluteJoint::getDriveForceLimit() const { return m_Data->driveForceLimit; }

void PkRevoluteJoint::setRevoluteJointFlag(PkRevoluteJointFlag flag, bool value)
{
    // Changes this one flag and keeps the others, unlike setDistanceJointFlags, which replaces the
    // whole set.
    m_Data->revoluteFlags = uint16_t(value ? m_Data->revoluteFlags | flag : m_Data->revoluteFlags & ~flag);
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
uint16_t PkRevoluteJoint::getRevoluteJointFlags() const { return m_Data->revoluteFlags; }

float PkRevoluteJoint::getAngle() const
{
    // Before the first update, or while the joint cannot act, there is no hinge to ask and the
    // angle is zero.
    if (m_Data->bullet == nullptr)
        return 0.0f;
    return static_cast<btHingeConstraint*>(m_Data->bullet)->getHingeAngle();
}

// ---- D6 ----

void PkD6Joint::setMotion(PkD6Axis axis, PkD6Motion motion)
{
    m_Data->motions[int(axis)] = motion;
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
PkD6Motion PkD6Joint::getMotion(PkD6Axis axis) const { return m_Data->motions[int(axis)]; }

void PkD6Joint::setTwistLimit(const PkJointAngularLimitPair& limit)
{
    m_Data->twistLimit = limit;
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
PkJointAngularLimitPair PkD6Joint::getTwistLimit() const { return m_Data->twistLimit; }

void PkD6Joint::setDrive(PkD6Drive drive, const PkD6JointDrive& value)
{
    m_Data->drives[int(drive)] = value;
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
PkD6JointDrive PkD6Joint::getDrive(PkD6Drive drive) const { return m_Data->drives[int(drive)]; }

void PkD6Joint::setDrivePosition(const PkTransform& pose)
{
    if (!IsFinite(pose)) {
        PK_REPORT(eINVALID_PARAMETER, "PkD6Joint::setDrivePosition: the pose is not valid");
        return;
    }
    m_Data->drivePose = pose;
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
PkTransform PkD6Joint::getDrivePosition() const { return m_Data->drivePose; }

void PkD6Joint::setDriveVelocity(const PkVec3& linear, const PkVec3& angular)
{
    // Both vectors are checked before either is stored, so a refused call leaves the old pair
    // intact.
    if (!IsFinite(linear) || !IsFinite(angular)) {
        PK_REPORT(eINVALID_PARAMETER, "PkD6Joint::setDriveVelocity: the velocity is not valid");
        return;
    }
    m_Data->driveLinearVelocity = linear;
    m_Data->driveAngularVelocity = angular;
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
void PkD6Joint::getDriveVelocity(PkVec3& linear, PkVec3& angular) const
{
    linear = m_Data->driveLinearVelocity;
    angular = m_Data->driveAngularVelocity;
}

void PkD6Joint::setSwingLimit(const PkJointLimitCone& limit)
{
    // Stored as given: the clamping of the angles happens in ApplyD6Settings, so getSwingLimit
    // returns the caller's own values.
    m_Data->swingLimit = limit;
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
PkJointLimitCone PkD6Joint::getSwingLimit() const { return m_Data->swingLimit; }

void PkD6Joint::setLinearLimit(const PkJointLinearLimit& limit)
{
    m_Data->linearLimit = limit;
    // A negative extent would turn into a reversed range, such as 1 to -1 for -1, which Bullet
    // reads as a free axis. Zero locks the axis instead.
    m_Data->linearLimit.value = std::max(limit.value, 0.0f);
    if (m_Data->bullet != nullptr)
        ApplySettings(*m_Data, m_Data->builtDt);
}
PkJointLinearLimit PkD6Joint::getLinearLimit() const { return m_Data->linearLimit; }

void PkD6Joint::setProjectionLinearTolerance(float tolerance) { m_Data->projectionLinearTolerance = tolerance; }
float PkD6Joint::getProjectionLinearTolerance() const { return m_Data->projectionLinearTolerance; }
void PkD6Joint::setProjectionAngularTolerance(float tolerance) { m_Data->projectionAngularTolerance = tolerance; }
float PkD6Joint::getProjectionAngularTolerance() const { return m_Data->projectionAngularTolerance; }

// ---- Distance ----

void PkDistanceJoint::setMinDistance(float distance) { m_Data->minDistance = std::max(distance, 0.0f); }
float PkDistanceJoint::getMinDistance() const { return m_Data->minDistance; }
// No ApplySettings call is needed in the distance setters: the constraint reads the record by
// reference and sees the new value when it next measures.
void PkDistanceJoint::setMaxDistance(float distance) { m_Data->maxDistance = std::max(distance, 0.0f); }
float PkDistanceJoint::getMaxDistance() const { return m_Data->maxDistance; }
void PkDistanceJoint::setStiffness(float stiffness) { m_Data->stiffness = std::max(stiffness, 0.0f); }
float PkDistanceJoint::getStiffness() const { return m_Data->stiffness; }
void PkDistanceJoint::setDamping(float damping) { m_Data->damping = std::max(damping, 0.0f); }
float PkDistanceJoint::getDamping() const { return m_Data->damping; }
// Replaces all the flags, including the longest-distance flag set at creation, so callers must
// pass each one they want to keep.
void PkDistanceJoint::setDistanceJointFlags(uint16_t flags) { m_Data->distanceFlags = flags; }
uint16_t PkDistanceJoint::getDistanceJointFlags() const { return m_Data->distanceFlags; }

float PkDistanceJoint::getDistance() const
{
    // With a constraint the bodies' current transforms are used; otherwise the distance comes from
    // the actors' stored poses, so it can be asked before the joint has acted.
    if (m_Data->bullet != nullptr)
        return static_cast<PkDistanceConstraint*>(m_Data->bullet)->Distance();
    auto worldOrigin = [this](int i) {
        PkRigidActor* actor = m_Data->actors[i];
        const PkTransform pose = actor != nullptr ? D(*actor).pose : PkTransform();
        return ToBt(PkTransformMultiply(pose, m_Data->frames[i])).getOrigin();
    };
    return (worldOrigin(1) - worldOrigin(0)).length();
}

// ---- Creation ----

PkRevoluteJoint* PkRevoluteJointCreate(PkPhysics&, PkRigidActor* actor0, const PkTransform& frame0,
                                       PkRigidActor* actor1, const PkTransform& frame1)
{
    // Null comes back when the actors or frames are refused, here and in the three creation
    // functions below.
    return CreateJoint<PkRevoluteJoint>(PkJointType::eREVOLUTE, actor0, frame0, actor1, frame1);
}

PkFixedJoint* PkFixedJointCreate(PkPhysics&, PkRigidActor* actor0, const PkTransform& frame0, PkRigidActor* actor1,
                                 const PkTransform& frame1)
{
    return CreateJoint<PkFixedJoint>(PkJointType::eFIXED, actor0, frame0, actor1, frame1);
}

PkD6Joint* PkD6JointCreate(PkPhysics&, PkRigidActor* actor0, const PkTransform& frame0, PkRigidActor* actor1,
                           const PkTransform& frame1)
{
    return CreateJoint<PkD6Joint>(PkJointType::eD6, actor0, frame0, actor1, frame1);
}

PkDistanceJoint* PkDistanceJointCreate(PkPhysics&, PkRigidActor* actor0, const PkTransform& frame0,
                                       PkRigidActor* actor1, const PkTransform& frame1)
{
    return CreateJoint<PkDistanceJoint>(PkJointType::eDISTANCE, actor0, frame0, actor1, frame1);
}

}  // namespace physicskit
