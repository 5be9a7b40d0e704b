// The capsule controller: our own collide and slide over the scene's sweeps. A move runs three passes: up
// (the asked rise, plus the step offset when there is sideways motion to climb with), sideways (sliding along
// what it meets, a few times at most), and down (the step offset back, plus the asked fall). Every sweep uses
// the capsule grown by the contact offset and stops at the first blocking hit, so the controller keeps that gap.
#include "Platform/PhysicsKit/Internal/PkInternal.h"
#include "Platform/PhysicsKit/Internal/PkSceneInternal.h"

#include <algorithm>
#include <cmath>

namespace physicskit {

struct PkControllerData {
    PkControllerManager* manager = nullptr;
    PkController* owner = nullptr;
    PkRigidDynamic* actor = nullptr;
    PkShape* shape = nullptr;
    PkExtendedVec3 position;
    float radius = 0.0f;
    float height = 0.0f;
    float stepOffset = 0.0f;
    float slopeLimit = 0.0f;
    float contactOffset = 0.0f;
    PkCapsuleClimbingMode climbingMode = PkCapsuleClimbingMode::eEASY;
    PkUserControllerHitReport* report = nullptr;
    void* userData = nullptr;
    // The swept capsule (grown by the contact offset), made again when the size changes.
    btCapsuleShapeX* sweptShape = nullptr;
};

struct PkControllerManager::Data {
    PkScene* scene = nullptr;
    btAlignedObjectArray<PkController*> controllers;
};

namespace {

btAlignedObjectArray<PkControllerManager*>* s_Managers = nullptr;

constexpr int kSlidePasses = 5;
constexpr float kSmallestMove = 1e-5f;

// The capsule stands along y; the kit's capsule lies along x.
const PkQuat kStanding{0.0f, 0.0f, 0.70710677f, 0.70710677f};

btVector3 Vec(const PkExtendedVec3& v) { return btVector3(float(v.x), float(v.y), float(v.z)); }

PkController* ControllerOfActor(const PkControllerManager& manager, const PkRigidActor* actor)
{
    PkController* controller = actor != nullptr ? D(*actor).controller : nullptr;
    return controller != nullptr && controller->m_Data->manager == &manager ? controller : nullptr;
}

// The caller's filters around the sweep: never the controller itself, controllers through the controller
// filter.
class MoveFilter final : public PkQueryFilterCallback {
public:
    MoveFilter(PkController& self, const PkControllerFilters& filters) : m_Self(self), m_Filters(filters) {}

    PkQueryHitType preFilter(const PkFilterData& filterData, const PkShape* shape, const PkRigidActor* actor,
                             uint16_t& queryFlags) override
    {
        if (actor == m_Self.m_Data->actor)
            return PkQueryHitType::eNONE;
        if (PkController* other = ControllerOfActor(*m_Self.m_Data->manager, actor)) {
            if (m_Filters.mCCTFilterCallback != nullptr && !m_Filters.mCCTFilterCallback->filter(m_Self, *other))
                return PkQueryHitType::eNONE;
        }
        if (m_Filters.mFilterCallback != nullptr && (m_Filters.mFilterFlags & ePREFILTER) != 0)
            return m_Filters.mFilterCallback->preFilter(filterData, shape, actor, queryFlags);
        return PkQueryHitType::eBLOCK;
    }
    PkQueryHitType postFilter(const PkFilterData&, const PkQueryHit&) override { return PkQueryHitType::eBLOCK; }

private:
    PkController& m_Self;
    const PkControllerFilters& m_Filters;
};

struct Sweep {
    bool hit = false;
    float distance = 0.0f;
    PkSweepHit record;
};

class Mover {
public:
    Mover(PkController& controller, const PkControllerFilters& filters)
        : m_Controller(controller), m_Data(*controller.m_Data), m_Filter(controller, filters)
    {
        m_QueryData.flags = filters.mFilterFlags;
        if (filters.mFilterData != nullptr)
            m_QueryData.data = *filters.mFilterData;
        m_Centre = Vec(m_Data.position);
    }

    // Moves the centre along the vector as far as nothing blocks, keeping the contact offset; answers the hit.
    // probe: how much further the sweep looks for a hit without moving there (the down pass finds the ground
    // it rests on at its contact offset).
    Sweep Advance(const btVector3& motion, float probe = 0.0f)
    {
        Sweep result;
        const float length = motion.length();
        if (length < kSmallestMove)
            return result;
        const btVector3 direction = motion / length;
        const PkTransform pose{kStanding, FromBt(m_Centre)};
        PkHitBuffer<PkSweepHit> hits;
        SweepConvexShape(*m_Data.manager->m_Data->scene, SweptShape(), pose, FromBt(direction), length, hits,
                         eDEFAULT_HIT, m_QueryData, &m_Filter);
        // A touch the motion leaves (the normal does not face it) does not block.
        if (!hits.hasBlock || ToBt(hits.block.normal).dot(direction) >= 0.0f) {
            m_Centre += motion;
            return result;
        }
        result.hit = true;
        result.distance = std::min(hits.block.distance, length);
        result.record = hits.block;
        m_Centre += direction * std::max(result.distance, 0.0f);
        Report(result.record, direction, length);
        return result;
    }

    // A sweep that only looks: the hit within the distance, reported, without moving.
    Sweep Probe(const btVector3& direction, float distance)
    {
        const btVector3 centre = m_Centre;
        Sweep result = Advance(direction * kSmallestMove * 2.0f, distance);
        m_Centre = centre;
        return result;
    }

    bool Walkable(const PkVec3& normal) const { return normal.y >= m_Data.slopeLimit && normal.y > 0.0f; }

    uint8_t Run(const btVector3& displacement, bool climb = true)
    {
        const btVector3 up(0, 1, 0);
        const btVector3 start = m_Centre;
        const float vertical = displacement.dot(up);
        btVector3 side = displacement - up * vertical;
        const bool sideways = side.length() >= kSmallestMove;
        uint8_t flags = 0;

        // Up: the asked rise, and the step offset to climb with.
        const float stepUp = sideways && climb ? m_Data.stepOffset : 0.0f;
        const float rise = std::max(vertical, 0.0f) + stepUp;
        float risen = rise;
        if (rise > 0.0f) {
            const Sweep hit = Advance(up * rise);
            if (hit.hit) {
                risen = hit.distance;
                if (vertical > 0.0f)
                    flags |= eCOLLISION_UP;
            }
        }

        // Sideways: along a walkable surface in its plane, along anything else without climbing it.
        for (int pass = 0; pass < kSlidePasses && side.length() >= kSmallestMove; ++pass) {
            const float asked = side.length();
            const Sweep hit = Advance(side);
            if (!hit.hit)
                break;
            btVector3 left = side * ((asked - hit.distance) / asked);
            const btVector3 normal = ToBt(hit.record.normal);
            if (Walkable(hit.record.normal)) {
                left -= normal * left.dot(normal);
            } else {
                flags |= eCOLLISION_SIDES;
                btVector3 planar(normal.x(), 0.0f, normal.z());
                if (planar.length2() > 1e-12f) {
                    planar.normalize();
                    left -= planar * std::min(left.dot(planar), 0.0f);
                }
            }
            side = left;
        }

        // Down: the step offset back and the asked fall.
        const float stepRisen = std::clamp(risen - std::max(vertical, 0.0f), 0.0f, stepUp);
        const float fall = std::max(-vertical, 0.0f) + stepRisen;
        if (fall > 0.0f) {
            Sweep hit = Advance(-up * fall, 0.5f * m_Data.contactOffset);
            // A cast that ends almost exactly on the ground can miss it: look again from where it ended.
            if (!hit.hit)
                hit = Probe(-up, m_Data.contactOffset);
            if (hit.hit) {
                flags |= eCOLLISION_DOWN;
                // Landing on something too steep to stand on, higher than the move began: the climb is refused
                // and the move made again without the step.
                if (!Walkable(hit.record.normal) && stepUp > 0.0f &&
                    m_Data.climbingMode == PkCapsuleClimbingMode::eCONSTRAINED && m_Centre.y() > start.y() + 1e-4f) {
                    m_Centre = start;
                    return Run(displacement, false);
                }
            }
        }
        return flags;
    }

    const btVector3& Centre() const { return m_Centre; }

private:
    // The capsule grown by the contact offset, kept by the controller until its size changes.
    const btConvexShape& SweptShape()
    {
        if (m_Data.sweptShape == nullptr)
            m_Data.sweptShape = PkNew<btCapsuleShapeX>(m_Data.radius + m_Data.contactOffset, m_Data.height);
        return *m_Data.sweptShape;
    }

    void Report(const PkSweepHit& hit, const btVector3& direction, float length)
    {
        if (m_Data.report == nullptr)
            return;
        const PkExtendedVec3 point{hit.position.x, hit.position.y, hit.position.z};
        if (PkController* other = ControllerOfActor(*m_Data.manager, hit.actor)) {
            PkControllersHit record;
            record.controller = &m_Controller;
            record.other = other;
            record.worldPos = point;
            record.worldNormal = hit.normal;
            record.dir = FromBt(direction);
            record.length = length;
            m_Data.report->onControllerHit(record);
            return;
        }
        PkControllerShapeHit record;
        record.controller = &m_Controller;
        record.shape = hit.shape;
        record.actor = hit.actor;
        record.triangleIndex = hit.faceIndex;
        record.worldPos = point;
        record.worldNormal = hit.normal;
        record.dir = FromBt(direction);
        record.length = length;
        m_Data.report->onShapeHit(record);
    }

    PkController& m_Controller;
    PkControllerData& m_Data;
    MoveFilter m_Filter;
    PkQueryFilterData m_QueryData;
    btVector3 m_Centre;
};

void PlaceActor(PkControllerData& data)
{
    data.actor->setGlobalPose(PkTransform{
        PkQuat{0, 0, 0, 1}, PkVec3{float(data.position.x), float(data.position.y), float(data.position.z)}});
}

bool PositiveFinite(float value) { return std::isfinite(value) && value > 0.0f; }

}  // namespace

bool PkCapsuleControllerDesc::isValid() const
{
    return scaleCoeff >= 0.0f && volumeGrowth >= 1.0f && density >= 0.0f && slopeLimit >= 0.0f && stepOffset >= 0.0f &&
           contactOffset > 0.0f && material != nullptr && PositiveFinite(radius) && PositiveFinite(height) &&
           stepOffset <= 2.0f * radius + height && std::isfinite(float(position.x)) &&
           std::isfinite(float(position.y)) && std::isfinite(float(position.z));
}

// ---- Controller ----

uint8_t PkController::move(const PkVec3& displacement, float minDistance, float, const PkControllerFilters& filters,
                           const PkObstacleContext*)
{
    const btVector3 motion = ToBt(displacement);
    if (!std::isfinite(motion.length2())) {
        PK_REPORT(eINVALID_PARAMETER, "PkController::move: the displacement is not valid");
        return 0;
    }
    if (motion.length() < std::max(minDistance, 0.0f))
        return 0;
    Mover mover(*this, filters);
    const uint8_t flags = mover.Run(motion);
    const btVector3& centre = mover.Centre();
    m_Data->position = PkExtendedVec3{centre.x(), centre.y(), centre.z()};
    PlaceActor(*m_Data);
    return flags;
}

bool PkController::setPosition(const PkExtendedVec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    m_Data->position = position;
    PlaceActor(*m_Data);
    return true;
}

const PkExtendedVec3& PkController::getPosition() const { return m_Data->position; }
PkRigidDynamic* PkController::getActor() const { return m_Data->actor; }

bool PkController::setRadius(float radius)
{
    if (!PositiveFinite(radius))
        return false;
    m_Data->radius = radius;
    m_Data->shape->setGeometry(PkCapsuleGeometry(radius, 0.5f * m_Data->height));
    PkDelete(m_Data->sweptShape);
    m_Data->sweptShape = nullptr;
    return true;
}
float PkController::getRadius() const { return m_Data->radius; }

bool PkController::setHeight(float height)
{
    if (!PositiveFinite(height))
        return false;
    m_Data->height = height;
    m_Data->shape->setGeometry(PkCapsuleGeometry(m_Data->radius, 0.5f * height));
    PkDelete(m_Data->sweptShape);
    m_Data->sweptShape = nullptr;
    return true;
}
float PkController::getHeight() const { return m_Data->height; }
float PkController::getStepOffset() const { return m_Data->stepOffset; }
float PkController::getSlopeLimit() const { return m_Data->slopeLimit; }
float PkController::getContactOffset() const { return m_Data->contactOffset; }
void PkController::invalidateCache() {}
void* PkController::getUserData() const { return m_Data->userData; }

void PkController::release()
{
    PkControllerData* data = m_Data;
    data->manager->m_Data->controllers.remove(this);
    if (data->actor != nullptr)
        data->actor->release();
    PkDelete(data->sweptShape);
    PkDelete(data);
    PkDelete(this);
}

// ---- Manager ----

PkController* PkControllerManager::createController(const PkCapsuleControllerDesc& desc)
{
    if (!desc.isValid()) {
        PK_REPORT(eINVALID_PARAMETER, "PkControllerManager::createController: the description is not valid");
        return nullptr;
    }
    PkPhysics* physics = CurrentPhysics();
    if (physics == nullptr)
        return nullptr;
    auto* controller = PkNew<PkController>();
    auto* data = PkNew<PkControllerData>();
    controller->m_Data = data;
    data->manager = this;
    data->owner = controller;
    data->position = desc.position;
    data->radius = desc.radius;
    data->height = desc.height;
    data->stepOffset = desc.stepOffset;
    data->slopeLimit = desc.slopeLimit;
    data->contactOffset = desc.contactOffset;
    data->climbingMode = desc.climbingMode;
    data->report = desc.reportCallback;
    data->userData = desc.userData;
    data->actor = physics->createRigidDynamic(PkTransform{
        PkQuat{0, 0, 0, 1}, PkVec3{float(desc.position.x), float(desc.position.y), float(desc.position.z)}});
    data->actor->setRigidBodyFlag(eKINEMATIC, true);
    D(*data->actor).controller = controller;
    data->shape = data->actor->createShape(PkCapsuleGeometry(desc.radius, 0.5f * desc.height), *desc.material,
                                           eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE);
    if (data->shape != nullptr)
        data->shape->setLocalPose(PkTransform{kStanding, PkVec3{}});
    data->actor->userData = nullptr;
    m_Data->scene->addActor(*data->actor);
    m_Data->controllers.push_back(controller);
    return controller;
}

uint32_t PkControllerManager::getNbControllers() const { return uint32_t(m_Data->controllers.size()); }

PkController* PkControllerManager::getController(uint32_t index) const
{
    return index < uint32_t(m_Data->controllers.size()) ? m_Data->controllers[int(index)] : nullptr;
}

void PkControllerManager::release()
{
    while (m_Data->controllers.size() > 0)
        m_Data->controllers[m_Data->controllers.size() - 1]->release();
    if (s_Managers != nullptr)
        s_Managers->remove(this);
    PkDelete(m_Data);
    PkDelete(this);
}

PkControllerManager* PkCreateControllerManager(PkScene& scene)
{
    auto* manager = PkNew<PkControllerManager>();
    manager->m_Data = PkNew<PkControllerManager::Data>();
    manager->m_Data->scene = &scene;
    if (s_Managers == nullptr)
        s_Managers = PkNew<btAlignedObjectArray<PkControllerManager*>>();
    s_Managers->push_back(manager);
    return manager;
}

void ReleaseAllControllerManagers()
{
    if (s_Managers == nullptr)
        return;
    while (s_Managers->size() > 0)
        (*s_Managers)[s_Managers->size() - 1]->release();
    PkDelete(s_Managers);
    s_Managers = nullptr;
}

void ReleaseControllerManagersOfScene(PkScene& scene)
{
    if (s_Managers == nullptr)
        return;
    for (int i = s_Managers->size() - 1; i >= 0; --i)
        if ((*s_Managers)[i]->m_Data->scene == &scene)
            (*s_Managers)[i]->release();
}

}  // namespace physicskit
