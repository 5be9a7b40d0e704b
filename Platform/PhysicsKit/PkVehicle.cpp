// The no-drive vehicle of our own: per-wheel data, suspension rays through the scene with the caller's
// pre-filter, the spring and damper, tyre slips handed to the tyre callback, wheel spin, sprung masses.
#include "Platform/PhysicsKit/Internal/PkInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace physicskit {

// The set-up side of a vehicle: what the suspension rays and the step read but do not write. The
// arrays have a slot for the largest vehicle allowed, and the loops run only over the first
// wheelCount slots.
struct PkVehicleWheelsSimData::Data {
    // Fixed by PkVehicleNoDrive::allocate; setup and copy leave the target's count as it was.
    uint32_t wheelCount = 0;
    PkVehicleSuspensionData suspension[PK_MAX_NB_WHEELS];
    PkVehicleWheelData wheel[PK_MAX_NB_WHEELS];
    PkVehicleTireData tire[PK_MAX_NB_WHEELS];
    PkVec3 travel[PK_MAX_NB_WHEELS];
    // Relative to the centre of mass, along the actor's axes, like the two force points below;
    // MassFrameWorld gives the frame that takes all three to the world.
    PkVec3 centre[PK_MAX_NB_WHEELS];
    PkVec3 suspensionForcePoint[PK_MAX_NB_WHEELS];
    PkVec3 tireForcePoint[PK_MAX_NB_WHEELS];
    PkFilterData queryFilter[PK_MAX_NB_WHEELS];
    int32_t shapeMapping[PK_MAX_NB_WHEELS];
    // Starts false, and allocate does not change it, so a wheel is neither cast nor stepped until
    // enableWheel is called for it.
    bool enabled[PK_MAX_NB_WHEELS] = {};
    float thresholdSpeed = 5.0f;
    uint32_t stepsBelow = 3, stepsAbove = 1;
    float minLongSlipDenominator = 4.0f;
    PkVehicleTireLoadFilterData loadFilter;
};

// The state that changes as the vehicle runs. PkVehicleSuspensionRaycasts fills the ground fields
// and PkVehicleUpdates reads them, so the rays have to be cast before each update; otherwise the
// update works from the previous ground.
struct PkVehicleWheelsDynData::Data {
    void* userData[PK_MAX_NB_WHEELS] = {};
    float rotationSpeed[PK_MAX_NB_WHEELS] = {};
    float rotationAngle[PK_MAX_NB_WHEELS] = {};
    const void* shaderData[PK_MAX_NB_WHEELS] = {};
    // May stay null: the tyres then give no force and no torque, while the suspension still
    // carries the body.
    PkVehicleComputeTireForce shader = nullptr;
    // The last suspension ray of each wheel and its jounce.
    bool hasGround[PK_MAX_NB_WHEELS] = {};
    // Measured from the start of the ray, which is the wheel centre at full compression. This and
    // the other ground fields are meaningful only while hasGround is true, as a miss does not
    // clear them.
    float groundDistance[PK_MAX_NB_WHEELS] = {};
    PkVec3 groundPoint[PK_MAX_NB_WHEELS];
    PkVec3 groundNormal[PK_MAX_NB_WHEELS];
    PkShape* groundShape[PK_MAX_NB_WHEELS] = {};
    PkRigidActor* groundActor[PK_MAX_NB_WHEELS] = {};
    // False until the wheel has had a step on the ground, and again after a step in the air, so
    // that a jounce speed is taken only between two consecutive grounded steps.
    bool hasJounce[PK_MAX_NB_WHEELS] = {};
    float jounce[PK_MAX_NB_WHEELS] = {};
};

struct PkVehicleWheels::Data {
    PkRigidDynamic* actor = nullptr;
};

namespace {

// Keeps a bad index inside the arrays by sending it to the last slot: with 20 slots, 25 becomes
// 19. The bound is the array size and not the vehicle's own count, so on a four-wheeled vehicle a
// write to wheel 7 is stored but never stepped.
uint32_t Clamp(uint32_t wheel) { return std::min(wheel, PK_MAX_NB_WHEELS - 1); }

btVector3 Bt(const PkVec3& v) { return ToBt(v); }

// The pose of a point given relative to the centre of mass in the actor frame.
btTransform MassFrameWorld(PkRigidDynamic& actor)
{
    // The basis is the actor's own and only the origin moves to the centre of mass; any rotation
    // in the mass pose is left out. Wheel offsets are therefore given along the actor's axes.
    const btTransform pose = ToBt(actor.getGlobalPose());
    return btTransform(pose.getBasis(), pose * Bt(actor.getCMassLocalPose().p));
}

// Decides what a suspension ray may hit. It lives on the stack for one raycast and carries that
// wheel's filter data, which goes to the shader in place of the data the query passes in.
class WheelRayFilter : public PkQueryFilterCallback {
public:
    WheelRayFilter(PkBatchQueryPreFilterShader shader, const PkFilterData& wheel) : m_Shader(shader), m_Wheel(wheel) {}
    PkQueryHitType preFilter(const PkFilterData&, const PkShape* shape, const PkRigidActor*, uint16_t& flags) override
    {
        // Triggers are dropped before the shader is asked, so no shader can make a wheel stand on
        // one.
        if ((shape->getFlags() & eTRIGGER_SHAPE) != 0)
            return PkQueryHitType::eNONE;
        if (m_Shader == nullptr)
            return PkQueryHitType::eBLOCK;
        // The shader gets a null constant block of size 0 and must not read from it. Whatever it
        // returns other than eNONE becomes a block, since the raycast code looks only at the
        // blocking hit and a mere touch would be lost. Keeping the vehicle's own shapes out of the
        // way is also the shader's task, as the actor is not compared here.
        const PkQueryHitType type = m_Shader(m_Wheel, shape->getQueryFilterData(), nullptr, 0, flags);
        return type == PkQueryHitType::eNONE ? type : PkQueryHitType::eBLOCK;
    }
    // The ray asks for ePREFILTER only; this override just completes the interface.
    PkQueryHitType postFilter(const PkFilterData&, const PkQueryHit&) override { return PkQueryHitType::eBLOCK; }

private:
    PkBatchQueryPreFilterShader m_Shader;
    PkFilterData m_Wheel;
};

}  // namespace

// ---- Simulation data ----

#define PK_WHEEL_FIELD(Setter, Getter, Type, field)                                                                 \
    void PkVehicleWheelsSimData::Setter(uint32_t wheel, const Type& value) { m_Data->field[Clamp(wheel)] = value; } \
    const Type& PkVehicleWheelsSimData::Getter(uint32_t wheel) const { return m_Data->field[Clamp(wheel)]; }
// The getters made here return references into the vehicle's data: they show later changes and
// must not be kept past free().
PK_WHEEL_FIELD(setSuspensionData, getSuspensionData, PkVehicleSuspensionData, suspension)
PK_WHEEL_FIELD(setWheelData, getWheelData, PkVehicleWheelData, wheel)
#undef PK_WHEEL_FIELD

void PkVehicleWheelsSimData::setTireData(uint32_t wheel, const PkVehicleTireData& data)
{
    m_Data->tire[Clamp(wheel)] = data;
}
void PkVehicleWheelsSimData::setSuspTravelDirection(uint32_t wheel, const PkVec3& direction)
{
    m_Data->travel[Clamp(wheel)] = direction;
}
PkVec3 PkVehicleWheelsSimData::getSuspTravelDirection(uint32_t wheel) const { return m_Data->travel[Clamp(wheel)]; }
void PkVehicleWheelsSimData::setWheelCentreOffset(uint32_t wheel, const PkVec3& offset)
{
    m_Data->centre[Clamp(wheel)] = offset;
}
PkVec3 PkVehicleWheelsSimData::getWheelCentreOffset(uint32_t wheel) const { return m_Data->centre[Clamp(wheel)]; }
void PkVehicleWheelsSimData::setSuspForceAppPointOffset(uint32_t wheel, const PkVec3& offset)
{
    m_Data->suspensionForcePoint[Clamp(wheel)] = offset;
}
PkVec3 PkVehicleWheelsSimData::getSuspForceAppPointOffset(uint32_t wheel) const
{
    return m_Data->suspensionForcePoint[Clamp(wheel)];
}
void PkVehicleWheelsSimData::setTireForceAppPointOffset(uint32_t wheel, const PkVec3& offset)
{
    m_Data->tireForcePoint[Clamp(wheel)] = offset;
}
PkVec3 PkVehicleWheelsSimData::getTireForceAppPointOffset(uint32_t wheel) const
{
    return m_Data->tireForcePoint[Clamp(wheel)];
}
void PkVehicleWheelsSimData::setSceneQueryFilterData(uint32_t wheel, const PkFilterData& data)
{
    m_Data->queryFilter[Clamp(wheel)] = data;
}
PkFilterData PkVehicleWheelsSimData::getSceneQueryFilterData(uint32_t wheel) const
{
    return m_Data->queryFilter[Clamp(wheel)];
}
void PkVehicleWheelsSimData::setWheelShapeMapping(uint32_t wheel, int32_t shape)
{
    m_Data->shapeMapping[Clamp(wheel)] = shape;
}
void PkVehicleWheelsSimData::enableWheel(uint32_t wheel) { m_Data->enabled[Clamp(wheel)] = true; }
void PkVehicleWheelsSimData::disableWheel(uint32_t wheel) { m_Data->enabled[Clamp(wheel)] = false; }
// Also true for a wheel that was never enabled.
bool PkVehicleWheelsSimData::getIsWheelDisabled(uint32_t wheel) const { return !m_Data->enabled[Clamp(wheel)]; }
void PkVehicleWheelsSimData::setSubStepCount(float thresholdSpeed, uint32_t stepsBelow, uint32_t stepsAbove)
{
    m_Data->thresholdSpeed = thresholdSpeed;
    // At least one sub-step each, because the update divides dt and the summed tyre forces by the
    // count.
    m_Data->stepsBelow = std::max<uint32_t>(stepsBelow, 1);
    m_Data->stepsAbove = std::max<uint32_t>(stepsAbove, 1);
}
void PkVehicleWheelsSimData::setMinLongSlipDenominator(float denominator)
{
    // The floor keeps the slip division finite when both the wheel and the ground contact stand
    // still.
    m_Data->minLongSlipDenominator = std::max(denominator, 1e-3f);
}
void PkVehicleWheelsSimData::setTireLoadFilterData(const PkVehicleTireLoadFilterData& data)
{
    m_Data->loadFilter = data;
}
const PkVehicleTireLoadFilterData& PkVehicleWheelsSimData::getTireLoadFilterData() const { return m_Data->loadFilter; }
uint32_t PkVehicleWheelsSimData::getNbWheels() const { return m_Data->wheelCount; }

// Copies one wheel's slot, between vehicles or within one. The wheel count, the sub-step settings,
// the slip denominator and the load filter belong to the whole vehicle and stay as they are in the
// target.
void PkVehicleWheelsSimData::copy(const PkVehicleWheelsSimData& other, uint32_t from, uint32_t to)
{
    const Data& source = *other.m_Data;
    Data& target = *m_Data;
    from = Clamp(from);
    to = Clamp(to);
    target.suspension[to] = source.suspension[from];
    target.wheel[to] = source.wheel[from];
    target.tire[to] = source.tire[from];
    target.travel[to] = source.travel[from];
    target.centre[to] = source.centre[from];
    target.suspensionForcePoint[to] = source.suspensionForcePoint[from];
    target.tireForcePoint[to] = source.tireForcePoint[from];
    target.queryFilter[to] = source.queryFilter[from];
    target.shapeMapping[to] = source.shapeMapping[from];
    target.enabled[to] = source.enabled[from];
}

// ---- Dynamic data ----

void PkVehicleWheelsDynData::setUserData(uint32_t wheel, void* data) { m_Data->userData[Clamp(wheel)] = data; }
void* PkVehicleWheelsDynData::getUserData(uint32_t wheel) const { return m_Data->userData[Clamp(wheel)]; }
void PkVehicleWheelsDynData::setWheelRotationSpeed(uint32_t wheel, float speed)
{
    m_Data->rotationSpeed[Clamp(wheel)] = speed;
}
float PkVehicleWheelsDynData::getWheelRotationSpeed(uint32_t wheel) const
{
    return m_Data->rotationSpeed[Clamp(wheel)];
}
void PkVehicleWheelsDynData::setWheelRotationAngle(uint32_t wheel, float angle)
{
    m_Data->rotationAngle[Clamp(wheel)] = angle;
}
float PkVehicleWheelsDynData::getWheelRotationAngle(uint32_t wheel) const
{
    return m_Data->rotationAngle[Clamp(wheel)];
}
void PkVehicleWheelsDynData::setTireForceShaderData(uint32_t wheel, const void* data)
{
    m_Data->shaderData[Clamp(wheel)] = data;
}
const void* PkVehicleWheelsDynData::getTireForceShaderData(uint32_t wheel) const
{
    return m_Data->shaderData[Clamp(wheel)];
}
void PkVehicleWheelsDynData::setTireForceShaderFunction(PkVehicleComputeTireForce function)
{
    m_Data->shader = function;
}
// Stops the wheels and forgets the ground and the jounce. Until the next raycasts an update treats
// every wheel as in the air, and the first step back on the ground has no damping from an old
// jounce. User data, the shader and its data are kept, and the body's own velocity is not touched.
void PkVehicleWheelsDynData::setToRestState()
{
    for (uint32_t i = 0; i < PK_MAX_NB_WHEELS; ++i) {
        m_Data->rotationSpeed[i] = 0.0f;
        m_Data->rotationAngle[i] = 0.0f;
        m_Data->hasGround[i] = false;
        m_Data->hasJounce[i] = false;
    }
}

// ---- The vehicle ----

PkRigidDynamic* PkVehicleWheels::getRigidDynamicActor() const { return m_Data->actor; }
uint32_t PkVehicleWheels::getNbWheels() const { return mWheelsSimData.getNbWheels(); }

// Makes a vehicle with no actor yet; the raycasts and the update skip it until setup supplies one.
// The caller gives it back through free().
PkVehicleNoDrive* PkVehicleNoDrive::allocate(uint32_t wheelCount)
{
    if (wheelCount == 0 || wheelCount > PK_MAX_NB_WHEELS) {
        PK_REPORT(eINVALID_PARAMETER, "PkVehicleNoDrive::allocate: a vehicle has 1 to 20 wheels");
        return nullptr;
    }
    auto* vehicle = PkNew<PkVehicleNoDrive>();
    if (vehicle == nullptr)
        return nullptr;
    vehicle->m_Data = PkNew<PkVehicleWheels::Data>();
    vehicle->mWheelsSimData.m_Data = PkNew<PkVehicleWheelsSimData::Data>();
    vehicle->mWheelsDynData.m_Data = PkNew<PkVehicleWheelsDynData::Data>();
    vehicle->mWheelsSimData.m_Data->wheelCount = wheelCount;
    for (uint32_t i = 0; i < PK_MAX_NB_WHEELS; ++i) {
        // All slots are filled, not just the first wheelCount, so that slots reached through a
        // clamped index hold defined values too. Down the y axis is the default travel.
        vehicle->mWheelsSimData.m_Data->travel[i] = PkVec3{0, -1, 0};
        vehicle->mWheelsSimData.m_Data->shapeMapping[i] = -1;
    }
    return vehicle;
}

void PkVehicleNoDrive::setup(PkPhysics*, PkRigidDynamic* actor, const PkVehicleWheelsSimData& wheels)
{
    m_Data->actor = actor;
    // Passing the vehicle's own simulation data is allowed and needs no copy. Otherwise everything
    // is taken over except the count: a vehicle allocated with 4 wheels still has 4 after a set-up
    // from data made for 6.
    if (&wheels != &mWheelsSimData) {
        const uint32_t count = mWheelsSimData.m_Data->wheelCount;
        *mWheelsSimData.m_Data = *wheels.m_Data;
        mWheelsSimData.m_Data->wheelCount = count;
    }
}

void PkVehicleNoDrive::setToRestState() { mWheelsDynData.setToRestState(); }

// Releases the three data blocks before the object that holds their pointers. The vehicle pointer
// is dead afterwards; the actor is not released here.
void PkVehicleNoDrive::free()
{
    PkDelete(mWheelsSimData.m_Data);
    PkDelete(mWheelsDynData.m_Data);
    PkDelete(m_Data);
    PkDelete(this);
}

// ---- The step ----

void PkVehicleSuspensionRaycasts(PkScene& scene, PkBatchQueryPreFilterShader preFilter, uint32_t vehicleCount,
                                 PkVehicleWheels** vehicles)
{
    for (uint32_t v = 0; v < vehicleCount; ++v) {
        PkVehicleWheels* vehicle = vehicles[v];
        if (vehicle == nullptr || vehicle->getRigidDynamicActor() == nullptr)
            continue;
        PkRigidDynamic& actor = *vehicle->getRigidDynamicActor();
        const btTransform frame = MassFrameWorld(actor);
        const PkVehicleWheelsSimData::Data& sim = *vehicle->mWheelsSimData.m_Data;
        PkVehicleWheelsDynData::Data& dyn = *vehicle->mWheelsDynData.m_Data;
        for (uint32_t w = 0; w < sim.wheelCount; ++w) {
            // Cleared before any of the early exits, so a disabled wheel, an empty ray or a miss
            // leaves the wheel in the air and not on last step's ground.
            dyn.hasGround[w] = false;
            if (!sim.enabled[w])
                continue;
            const btVector3 direction = (frame.getBasis() * Bt(sim.travel[w])).safeNormalize();
            const PkVehicleSuspensionData& suspension = sim.suspension[w];
            // From the wheel centre at full compression, over the travel and the radius.
            const btVector3 start = frame * Bt(sim.centre[w]) - direction * suspension.mMaxCompression;
            // With a compression of 0.1, a droop of 0.2 and a radius of 0.4 the ray is 0.7 long,
            // just reaching the ground under a wheel at full droop.
            const float length = suspension.mMaxCompression + suspension.mMaxDroop + sim.wheel[w].mRadius;
            // Written as a negated comparison so that a NaN length is skipped as well.
            if (!(length > 0.0f))
                continue;
            WheelRayFilter filter(preFilter, sim.queryFilter[w]);
            PkQueryFilterData data;
            data.flags = eSTATIC | eDYNAMIC | ePREFILTER;
            PkHitBuffer<PkRaycastHit> hit;
            scene.raycast(FromBt(start), FromBt(direction), length, hit, eDEFAULT_HIT, data, &filter);
            if (!hit.hasBlock)
                continue;
            dyn.hasGround[w] = true;
            // Kept as measured from the ray start; the update turns it into a jounce by taking off
            // the radius. The shape and actor pointers are only borrowed, so both must outlive the
            // update that hands them on in the results.
            dyn.groundDistance[w] = hit.block.distance;
            dyn.groundPoint[w] = hit.block.position;
            dyn.groundNormal[w] = hit.block.normal;
            dyn.groundShape[w] = hit.block.shape;
            dyn.groundActor[w] = hit.block.actor;
        }
    }
}

// Turns the stored ray hits into forces on the body and steps each wheel's spin. No engine or
// brake torque enters: the spin changes through the tyre callback and damping, or through
// setWheelRotationSpeed. Vehicles that are skipped leave their results unwritten.
void PkVehicleUpdates(float dt, const PkVec3& gravity, uint32_t vehicleCount, PkVehicleWheels** vehicles,
                      PkVehicleWheelQueryResult* results)
{
    // Everything below divides by dt or scales with it; the negated test also turns away NaN.
    if (!(dt > 0.0f))
        return;
    const float g = Bt(gravity).length();
    for (uint32_t v = 0; v < vehicleCount; ++v) {
        PkVehicleWheels* vehicle = vehicles[v];
        if (vehicle == nullptr || vehicle->getRigidDynamicActor() == nullptr)
            continue;
        PkRigidDynamic& actor = *vehicle->getRigidDynamicActor();
        if ((actor.getRigidBodyFlags() & eKINEMATIC) != 0 || actor.getScene() == nullptr)
            continue;
        const btTransform frame = MassFrameWorld(actor);
        // Read once per vehicle, so every wheel works from the same velocities whatever forces the
        // earlier wheels have added.
        const btVector3 linear = Bt(actor.getLinearVelocity()), angular = Bt(actor.getAngularVelocity());
        const PkVehicleWheelsSimData::Data& sim = *vehicle->mWheelsSimData.m_Data;
        PkVehicleWheelsDynData::Data& dyn = *vehicle->mWheelsDynData.m_Data;
        PkWheelQueryResult* out =
            results != nullptr && results[v].wheelQueryResults != nullptr ? results[v].wheelQueryResults : nullptr;
        // Results are optional and may be shorter than the vehicle: with room for 2 on a
        // four-wheeled vehicle, all 4 wheels are stepped and the first 2 reported.
        const uint32_t outCount = out != nullptr ? std::min(results[v].nbWheelQueryResults, sim.wheelCount) : 0;
        const float speed = linear.length();
        // Slow vehicles take the finer steps, where the spin is hardest to integrate. With the
        // defaults, 3 m/s is below 5 and gives 3 sub-steps, so a dt of 0.03 is cut into steps of
        // 0.01.
        const uint32_t steps = speed < sim.thresholdSpeed ? sim.stepsBelow : sim.stepsAbove;
        bool pushed = false;
        for (uint32_t w = 0; w < sim.wheelCount; ++w) {
            // A disabled wheel's result entry is left as the caller had it.
            if (!sim.enabled[w])
                continue;
            const PkVehicleSuspensionData& suspension = sim.suspension[w];
            const PkVehicleWheelData& wheel = sim.wheel[w];
            const btVector3 direction = (frame.getBasis() * Bt(sim.travel[w])).safeNormalize();
            PkWheelQueryResult record;
            record.suspLineStart = FromBt(frame * Bt(sim.centre[w]) - direction * suspension.mMaxCompression);
            record.suspLineDir = FromBt(direction);
            record.suspLineLength = suspension.mMaxCompression + suspension.mMaxDroop + wheel.mRadius;
            // The values for a wheel in the air: hanging at full droop, carrying nothing.
            float jounce = -suspension.mMaxDroop;
            float load = 0.0f;
            if (dyn.hasGround[w]) {
                // The wheel centre stands a radius above the ground, within the travel.
                const float travel = std::clamp(dyn.groundDistance[w] - wheel.mRadius, 0.0f,
                                                suspension.mMaxCompression + suspension.mMaxDroop);
                // Positive when compressed, negative when drooping. With compression 0.1, droop
                // 0.2 and radius 0.4, a ray distance of 0.45 gives a travel of 0.05 and a jounce
                // of 0.05; a distance of 0.5 gives the rest position, 0.
                jounce = suspension.mMaxCompression - travel;
                // On landing there is no earlier jounce to compare with, and a made-up one would
                // give a damper kick, so the speed starts at 0. The load then adds up: a sprung
                // mass of 300 with g 10, strength 20000 and jounce 0.05 gives 3000 + 1000 = 4000.
                // It is held at 0 or above, so the suspension can push the body but never pull it
                // down.
                const float jounceSpeed = dyn.hasJounce[w] ? (jounce - dyn.jounce[w]) / dt : 0.0f;
                // At rest (jounce 0) the spring carries the sprung mass.
                load = std::max(0.0f, suspension.mSprungMass * g + suspension.mSpringStrength * jounce +
                                          suspension.mSpringDamperRate * jounceSpeed);
                const btVector3 normal = Bt(dyn.groundNormal[w]);
                const btVector3 forcePoint = frame * Bt(sim.suspensionForcePoint[w]);
                // Acts against the travel direction and not along the ground normal. The body is
                // not woken per force; one wakeUp after the wheel loop does it for all of them.
                PkRigidBodyExt::addForceAtPos(actor, FromBt(-direction * load), FromBt(forcePoint), PkForceMode::eFORCE,
                                              false);
                pushed = true;
                // The tyre's axes on the ground: forward is the body's z axis laid on the ground plane.
                btVector3 forward = frame.getBasis().getColumn(2);
                // Taking off the part along the normal leaves the heading within the ground plane,
                // so on a slope the tyre forces run along the surface.
                forward = (forward - normal * normal.dot(forward)).safeNormalize();
                const btVector3 lateral = normal.cross(forward);
                const btVector3 tirePoint = frame * Bt(sim.tireForcePoint[w]);
                // The frame's origin is the centre of mass, which makes this the usual sum of the
                // body's linear velocity and its spin about that centre.
                const btVector3 contactVelocity = linear + angular.cross(Bt(dyn.groundPoint[w]) - frame.getOrigin());
                const float vLong = contactVelocity.dot(forward), vLat = contactVelocity.dot(lateral);
                const float radius = std::max(wheel.mRadius, 1e-5f);
                const float moi = std::max(wheel.mMOI, 1e-5f);
                float longForce = 0.0f, latForce = 0.0f, longSlip = 0.0f, latSlip = 0.0f;
                // Below the slip denominator's speed the slip angle is taken against that speed, so a wheel
                // nearly at rest has a small slip (a proportional force) instead of one near 90 degrees.
                const float latAngle = std::atan2(vLat, std::max(std::fabs(vLong), sim.minLongSlipDenominator));
                // The spin is stiff against the tyre: it is integrated over sub-steps, the forces averaged.
                const float h = dt / float(steps);
                for (uint32_t s = 0; s < steps; ++s) {
                    // Read back on every pass, because the previous sub-step has written the new
                    // spin.
                    const float omega = dyn.rotationSpeed[w];
                    const float rim = omega * radius;
                    // The larger of the two speeds is the divisor, which keeps the slip within -1
                    // to 1. A rim at 12 over ground at 10 slips 2 / 12, about 0.17; a rim at 1 on
                    // a standing vehicle slips 1 / 4 with the default denominator, not 1.
                    longSlip = (rim - vLong) /
                               std::max(std::max(std::fabs(vLong), std::fabs(rim)), sim.minLongSlipDenominator);
                    latSlip = latAngle;
                    float torque = 0.0f, tireLong = 0.0f, tireLat = 0.0f, align = 0.0f;
                    if (dyn.shader != nullptr)
                        dyn.shader(dyn.shaderData[w], 1.0f, longSlip, latSlip, 0.0f, omega, radius, 1.0f / radius,
                                   suspension.mSprungMass * g, 1.0f, load, g, g > 0.0f ? 1.0f / g : 0.0f, torque,
                                   tireLong, tireLat, align);
                    // The damping is taken at the end of the sub-step, hence the division: however
                    // large the rate or the step, it can slow the wheel but not reverse it.
                    float next = (omega + h * torque / moi) / (1.0f + h * wheel.mDampingRate / moi);
                    // The tyre only pulls the rim towards the ground's speed: a sub-step too long for the spin's
                    // stiffness would carry it past, so it stops there (rolling).
                    if ((rim - vLong) * (next * radius - vLong) < 0.0f)
                        next = vLong / radius;
                    // With radius 0.5 and ground speed 10, a spin of 22 has its rim at 11. If the
                    // torque would bring it to 18, a rim speed of 9, the sign of the difference
                    // flips and the spin is set to 20, which is pure rolling.
                    dyn.rotationSpeed[w] = next;
                    // Each pass adds its share, so the body gets the mean over the step: 900, 600
                    // and 300 over three sub-steps give 600.
                    longForce += tireLong / float(steps);
                    latForce += tireLat / float(steps);
                }
                // Friction never reverses the contact's lateral motion within one step: at most the force that
                // stops this wheel's share of the mass.
                const float stop = suspension.mSprungMass * std::fabs(vLat) / dt;
                // A sprung mass of 300 sliding sideways at 0.5 with dt 0.02 allows at most 7500
                // either way. At a lateral speed of 0 the limit is 0 too, so a standing vehicle is
                // not pushed to and fro.
                latForce = std::clamp(latForce, -stop, stop);
                PkRigidBodyExt::addForceAtPos(actor, FromBt(forward * longForce + lateral * latForce),
                                              FromBt(tirePoint), PkForceMode::eFORCE, false);
                // Saved after the jounce speed was taken, as the starting point of the next step's
                // damper.
                dyn.hasJounce[w] = true;
                dyn.jounce[w] = jounce;
                record.isInAir = false;
                record.tireContactActor = dyn.groundActor[w];
                record.tireContactShape = dyn.groundShape[w];
                record.tireSurfaceType = 0;
                record.tireContactPoint = dyn.groundPoint[w];
                record.tireContactNormal = dyn.groundNormal[w];
                record.tireFriction = 1.0f;
                record.tireLongitudinalDir = FromBt(forward);
                record.tireLateralDir = FromBt(lateral);
                record.longitudinalSlip = longSlip;
                record.lateralSlip = latSlip;
            } else {
                // Forgetting the jounce here makes the next landing start with a jounce speed of
                // 0.
                dyn.hasJounce[w] = false;
                // A wheel in the air spins down by its damping.
                dyn.rotationSpeed[w] /= 1.0f + dt * wheel.mDampingRate / std::max(wheel.mMOI, 1e-5f);
            }
            // Uses the spin just stepped, on the ground or in the air. Wrapping keeps the angle
            // small and therefore precise over long drives; fmod keeps the sign, so a wheel
            // rolling backwards has an angle between -2 pi and 0.
            dyn.rotationAngle[w] = std::fmod(dyn.rotationAngle[w] + dyn.rotationSpeed[w] * dt, 2.0f * SIMD_PI);
            record.suspJounce = jounce;
            record.suspSpringForce = load;
            // The wheel in the body's frame: moved up the travel by the jounce, turned about its axle.
            const btVector3 localCentre =
                Bt(actor.getCMassLocalPose().p) + Bt(sim.centre[w]) - Bt(sim.travel[w]).safeNormalize() * jounce;
            // Relative to the actor's origin, so the centre-of-mass offset had to be added back to
            // the wheel centre.
            record.localPose =
                PkTransform{FromBt(btQuaternion(btVector3(1, 0, 0), dyn.rotationAngle[w])), FromBt(localCentre)};
            if (w < outCount)
                out[w] = record;
        }
        // Only a vehicle with a wheel on the ground is woken; one wholly in the air is left as it
        // is.
        if (pushed)
            actor.wakeUp();
    }
}

// Shares the mass among the wheels so that they balance about the centre of mass. Only the two
// axes across gravity count: gravity along y (1) uses x and z. Two wheels at z 1 and -3 with mass
// 1200 get 900 and 300, which sum to 1200 and balance as 900 * 1 = 300 * 3.
void PkVehicleComputeSprungMasses(uint32_t wheelCount, const PkVec3* positions, const PkVec3& centreOfMass, float mass,
                                  uint32_t gravityDirection, float* sprungMasses)
{
    if (wheelCount == 0)
        return;
    // The two axes across gravity.
    const int a = gravityDirection == 0 ? 1 : 0, b = gravityDirection == 2 ? 1 : 2;
    auto along = [](const PkVec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    std::vector<double> x(wheelCount), z(wheelCount);
    for (uint32_t i = 0; i < wheelCount; ++i) {
        x[i] = along(positions[i], a) - along(centreOfMass, a);
        z[i] = along(positions[i], b) - along(centreOfMass, b);
    }
    // The least-norm masses with sum m = M, sum m x = 0, sum m z = 0: m = A^T (A A^T)^-1 (M, 0, 0), over the rows
    // of A that are not degenerate (wheels in a line balance about that line only).
    double rows[3][PK_MAX_NB_WHEELS];
    int rowCount = 0;
    // Adds one equation of the system; a null pointer stands for the row of ones, the sum of the
    // masses.
    auto addRow = [&](const std::vector<double>* values) {
        for (uint32_t i = 0; i < wheelCount; ++i)
            rows[rowCount][i] = values != nullptr ? (*values)[i] : 1.0;
        ++rowCount;
    };
    // Must come first, since the right-hand side has the mass in its first entry and zeros for the
    // balance rows.
    addRow(nullptr);
    double sx = 0, sz = 0;
    for (uint32_t i = 0; i < wheelCount; ++i) {
        sx += x[i] * x[i];
        sz += z[i] * z[i];
    }
    // An axis on which every wheel sits at the centre of mass would give a row of zeros and make
    // the system singular, so it is left out. If both axes drop out, the row of ones alone gives
    // equal shares.
    if (sx > 1e-12)
        addRow(&x);
    if (sz > 1e-12)
        addRow(&z);
    double gram[3][3] = {};
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < rowCount; ++c)
            for (uint32_t i = 0; i < wheelCount; ++i)
                gram[r][c] += rows[r][i] * rows[c][i];
    // Solve gram y = (M, 0, 0) by Gaussian elimination; a singular system falls back to equal shares.
    double y[3] = {double(mass), 0, 0};
    double m[3][4];
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < rowCount; ++c)
            m[r][c] = gram[r][c];
        m[r][3] = y[r];
    }
    bool singular = false;
    // Each column is cleared above and below its pivot, so the matrix ends up diagonal and needs
    // no back substitution. Taking the largest remaining entry as pivot limits rounding errors.
    for (int c = 0; c < rowCount && !singular; ++c) {
        int pivot = c;
        for (int r = c + 1; r < rowCount; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
                pivot = r;
        // Reached when the rows that were kept depend on each other, for example when all wheels
        // are at the same z other than 0: that row is then a multiple of the row of ones, and no
        // masses can balance.
        if (std::fabs(m[pivot][c]) < 1e-12) {
            singular = true;
            break;
        }
        for (int k = 0; k < 4; ++k)
            std::swap(m[c][k], m[pivot][k]);
        for (int r = 0; r < rowCount; ++r) {
            if (r == c)
                continue;
            const double f = m[r][c] / m[c][c];
            for (int k = 0; k < 4; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    for (uint32_t i = 0; i < wheelCount; ++i) {
        if (singular) {
            sprungMasses[i] = mass / float(wheelCount);
            continue;
        }
        double value = 0;
        // The multiplier of each equation is its right-hand side over the diagonal, and a wheel's
        // mass is the sum of its row entries times these. In the two-wheel example the multipliers
        // are 750 and 150: 750 + 150 = 900 and 750 - 3 * 150 = 300.
        for (int r = 0; r < rowCount; ++r)
            value += rows[r][i] * m[r][3] / m[r][r];
        sprungMasses[i] = float(value);
    }
}

}  // namespace physicskit
