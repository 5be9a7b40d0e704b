// The scene: the Bullet world, its step on the host's dispatcher, the filter shader's callbacks, the contact and
// trigger reports diffed per shape pair, and the scene queries.
#include "Platform/PhysicsKit/Internal/PkJointInternal.h"
#include "Platform/PhysicsKit/Internal/PkMeshInternal.h"
#include "Platform/PhysicsKit/Internal/PkClothInternal.h"
#include "Platform/PhysicsKit/Internal/PkSceneInternal.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace physicskit {

namespace {

PkActorData* ObjectActor(const btCollisionObject* object)
{
    // The user index tells what the user pointer holds: the actor's data itself, or, for a pinned
    // object, the shape, from which the actor is reached. An object with another index gives null,
    // which OverlapFilter takes as a refusal.
    if (object->getUserIndex() == kObjectActor)
        return static_cast<PkActorData*>(object->getUserPointer());
    if (object->getUserIndex() == kObjectPinnedShape)
        return &D(*D(*static_cast<PkShape*>(object->getUserPointer())).actor);
    return nullptr;
}

// Kinematic actors carry the dynamic flag too, so the flag alone does not tell whether a body is
// moved by the solver.
bool IsMoving(const PkActorData& actor) { return actor.dynamic && !actor.IsKinematic(); }

// Whether a Bullet object is the pinned object of a trigger shape.
bool IsTriggerObject(const btCollisionObject* object)
{
    if (object->getUserIndex() != kObjectPinnedShape)
        return false;
    // For this user index the pointer is a PkShape; read under another index it would be cast to
    // the wrong type, hence the test above.
    const PkShape* shape = static_cast<const PkShape*>(object->getUserPointer());
    return shape != nullptr && (D(*shape).flags & eTRIGGER_SHAPE) != 0;
}

// The broadphase: never two objects of one actor; a pair needs a dynamic (non-kinematic) actor, or a trigger
// and a rigid body (kinematic ones too), as the kit pairs a trigger with a kinematic body.
struct OverlapFilter : btOverlapFilterCallback {
    // Bullet asks this when a pair is about to enter its pair cache, not again for a pair already
    // there. What can change while two objects overlap, such as the filter shader's answer, is
    // therefore asked later, in the near callback and the child-pair callback.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const PkActorData* a = ObjectActor(object0);
        const PkActorData* b = ObjectActor(object1);
        // Objects without an actor are refused, as are two objects of one actor: a body and its
        // own pinned trigger overlap all the time and must not report each other.
        if (a == nullptr || b == nullptr || a == b)
            return false;
        if (IsMoving(*a) || IsMoving(*b))
            return true;
        // Neither actor is moved by the solver here. A kinematic body against a static wall gets
        // no pair; the same body against a static trigger box does; two static actors get none,
        // trigger or not.
        return (a->dynamic || b->dynamic) && (IsTriggerObject(object0) || IsTriggerObject(object1));
    }
};

// The filter shader's verdict on two shapes; pairFlags receives its pair flags.
bool ShapesPass(const PkShapeData& a, const PkShapeData& b, uint16_t& pairFlags)
{
    // This and the tests that follow hold whatever the shader would say; it is asked last.
    // pairFlags is left untouched on these early returns, so callers set it to 0 first.
    if (a.actor == b.actor)
        return false;
    const bool triggerA = (a.flags & eTRIGGER_SHAPE) != 0, triggerB = (b.flags & eTRIGGER_SHAPE) != 0;
    // Two triggers pair when one of them is on a rigid body, kinematic ones too (a kinematic trigger body
    // meeting static trigger boxes moved by their parents): the pair reports as a trigger pair.
    if (triggerA && triggerB && !D(*a.actor).dynamic && !D(*b.actor).dynamic)
        return false;
    // A shape that is not a trigger has to be one that takes part in its actor's collision; a
    // trigger is exempt, as it collides through its own pinned object.
    if ((!triggerA && !IsCompoundChild(a)) || (!triggerB && !IsCompoundChild(b)))
        return false;
    const PkSceneData* scene = D(*a.actor).scene;
    // Without a shader the pair collides, but its flags stay at the caller's 0. Report tests those
    // flags against the event, so such a pair sends no contact or trigger reports.
    if (scene == nullptr || scene->shader == nullptr)
        return true;
    pairFlags = 0;
    const uint16_t result = scene->shader(ShapeFilterAttributes(a), a.simulationFilter, ShapeFilterAttributes(b),
                                          b.simulationFilter, pairFlags, nullptr, 0);
    // Both results refuse the pair here. The difference between killing and suppressing is not
    // kept: the shader is asked again the next time the pair comes up.
    return (result & (eKILL | eSUPPRESS)) == 0;
}

// Bullet calls this for two child shapes inside its compound algorithms, and FilteredNearCallback
// calls it for two plain shapes. It wants just the verdict; the pair flags are dropped here and
// asked for again in fetchResults when a touch begins.
bool ChildPairCallback(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    const PkShape* a = static_cast<const PkShape*>(shape0->getUserPointer());
    const PkShape* b = static_cast<const PkShape*>(shape1->getUserPointer());
    // A Bullet shape that carries no PkShape has nothing to filter by, so it is let through.
    if (a == nullptr || b == nullptr)
        return true;
    uint16_t flags = 0;
    return ShapesPass(D(*a), D(*b), flags);
}

// Two actors of one shape each collide shape against shape, where Bullet calls no child-pair callback: the
// filter shader's verdict is asked here, every step, as the compound walk asks it of every child pair. A pair it
// suppresses keeps no contacts.
void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btCollisionShape* shape0 = object0->getCollisionShape();
    const btCollisionShape* shape1 = object1->getCollisionShape();
    // When either side is a compound, the pair goes on to Bullet's default callback, and its
    // compound walk puts each child pair to ChildPairCallback.
    if (!shape0->isCompound() && !shape1->isCompound() && !ChildPairCallback(shape0, shape1)) {
        // Returning early skips the narrow phase, which would otherwise refresh the manifolds.
        // Points left from a step when the pair was still allowed would go on to the solver and to
        // fetchResults, so they are cleared. The algorithm is null when the pair has not been
        // through the narrow phase yet.
        if (pair.m_algorithm != nullptr) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i)
                manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Replaces Bullet's combined friction and restitution with the two materials' own combine modes.
// Bullet calls it just for contacts where at least one object has the custom material callback
// flag set, so an object without that flag depends on the other one having it.
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                  const btCollisionObjectWrapper* wrapper1, int, int)
{
    const PkShape* a = static_cast<const PkShape*>(wrapper0->getCollisionShape()->getUserPointer());
    const PkShape* b = static_cast<const PkShape*>(wrapper1->getCollisionShape()->getUserPointer());
    // With a shape or a material absent, the values Bullet has already combined for the point stay
    // in place.
    if (a == nullptr || b == nullptr || D(*a).material == nullptr || D(*b).material == nullptr)
        return true;
    const PkMaterial& ma = *D(*a).material;
    const PkMaterial& mb = *D(*b).material;
    point.m_combinedFriction =
        PkCombine(ma.m_DynamicFriction, ma.m_FrictionCombine, mb.m_DynamicFriction, mb.m_FrictionCombine);
    point.m_combinedRestitution =
        PkCombine(ma.m_Restitution, ma.m_RestitutionCombine, mb.m_Restitution, mb.m_RestitutionCombine);
    return true;
}

// Moves the actor's pinned objects to where their shapes now are. The actor must be in a scene,
// and its pose must be current: fetchResults reads a dynamic actor's pose back from the body
// before it calls this.
void UpdatePinned(PkActorData& actor)
{
    for (int i = 0; i < actor.shapes.size(); ++i) {
        PkShapeData& shape = D(*actor.shapes[i]);
        if (shape.pinned == nullptr)
            continue;
        shape.pinned->setWorldTransform(ToBt(ShapeWorldPose(shape)));
        // Setting the transform does not touch the broadphase. Without this, queries and the next
        // step's pair search would still find the object at its old bounds.
        actor.scene->world->updateSingleAabb(shape.pinned);
    }
}

// Ends every recorded pair that involves the shape. The records move to pendingLost and go out as
// lost touches at the next fetchResults. Because they leave scene.pairs at once, the usual diff
// there cannot report them lost a second time.
void NotePairsOf(PkSceneData& scene, const PkShapeData& shape, bool removed)
{
    for (auto it = scene.pairs.begin(); it != scene.pairs.end();) {
        const PkPairRecord& record = it->second;
        // Side 0 or 1 is the shape's place in the record, -1 means it is not in this pair. Serials
        // are compared, so the record's shape pointers need not be followed.
        const int side = record.serials[0] == shape.serial ? 0 : record.serials[1] == shape.serial ? 1 : -1;
        if (side < 0) {
            ++it;
            continue;
        }
        scene.pendingLost.push_back(record);
        // pendingLostFlags runs parallel to pendingLost: the same index is the same pair. Removing
        // the shape at side 0 stores 1, at side 1 stores 2, so the receiver can tell which of the
        // two is gone; a mere change of kind stores 0.
        scene.pendingLostFlags.push_back(removed ? uint16_t(side == 0 ? 1 : 2) : uint16_t(0));
        // Erasing gives the next iterator, so the loop advances here and in the skip branch but
        // not in its header.
        it = scene.pairs.erase(it);
    }
}

}  // namespace

// Call it while the shape's serial and the scene's records are still valid, before the shape's
// objects leave the world; removeActor keeps that order.
void NoteShapeRemoved(PkSceneData& scene, PkShapeData& shape) { NotePairsOf(scene, shape, true); }
// The old touch ends without a removal flag. If the two shapes still touch at the next fetch, the
// pair is no longer on record, so the shader is asked anew and the touch is reported as found.
void NoteShapeChangedKind(PkSceneData& scene, PkShapeData& shape) { NotePairsOf(scene, shape, false); }

void PkStepTask::run()
{
    // With zero substeps Bullet advances by exactly dt in one step, with no fixed-step accumulator
    // and no interpolation, so the poses read back are those at the end of the step.
    scene->world->stepSimulation(scene->dt, 0);
    // Cloths step after the rigid bodies, with the gravity simulate saved before the task started.
    StepSceneCloths(*scene, scene->clothGravity, scene->dt);
    // This must stay the last write: the release store pairs with the acquire load in
    // checkResults, so a thread that sees true also sees everything the step wrote.
    scene->stepDone.store(true, std::memory_order_release);
}

// The defaults follow the scale: a speed of 10 gives a bounce threshold of 2, a length of 1 gives
// a correlation distance of 0.025.
PkSceneDesc::PkSceneDesc(const PkTolerancesScale& scale)
    : gravity{0, 0, 0}, bounceThresholdVelocity(0.2f * scale.speed), contactCorrelationDistance(0.025f * scale.length)
{
}

// Returns null, with a report, for an invalid descriptor and allocates nothing in that case. The
// caller ends the scene with release, which frees the objects built here.
PkScene* PkPhysics::createScene(const PkSceneDesc& desc)
{
    if (!desc.isValid()) {
        PK_REPORT(eINVALID_PARAMETER, "PkPhysics::createScene: the descriptor is not valid");
        return nullptr;
    }
    PkScene* scene = PkNew<PkScene>();
    PkSceneData* data = PkNew<PkSceneData>();
    scene->m_Data = data;
    data->owner = scene;
    data->configuration = PkNew<btDefaultCollisionConfiguration>();
    data->dispatcher = PkNew<btCollisionDispatcher>(data->configuration);
    // Set before any actor can be added, so that no pair goes through the default callback
    // unfiltered.
    data->dispatcher->setNearCallback(&FilteredNearCallback);
    data->broadphase = PkNew<btDbvtBroadphase>();
    data->solver = PkNew<btSequentialImpulseConstraintSolver>();
    data->world = PkNew<btDiscreteDynamicsWorld>(data->dispatcher, data->broadphase, data->solver, data->configuration);
    data->overlapFilter = PkNew<OverlapFilter>();
    // The world does not own the callback; release deletes it, after the world.
    data->world->getPairCache()->setOverlapFilterCallback(data->overlapFilter);
    data->world->setGravity(ToBt(desc.gravity));
    data->world->getSolverInfo().m_restitutionVelocityThreshold = desc.bounceThresholdVelocity;
    data->bounceThreshold = desc.bounceThresholdVelocity;
    data->shader = desc.filterShader;
    data->callback = desc.simulationEventCallback;
    data->flags = desc.flags;
    data->taskManager = PkNew<PkTaskManager>(desc.cpuDispatcher);
    // The task reaches the world, the step length and the cloth gravity through this pointer, so
    // it has to be set before the first simulate.
    data->stepTask.scene = data;
    // These three are process-wide Bullet globals, not settings of this world. Each scene installs
    // the same functions, which find their scene through the shapes, so several scenes can
    // coexist.
    gCompoundChildShapePairCallback = &ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
    gContactAddedCallback = &ContactAdded;
    return scene;
}

void PkScene::release()
{
    PkSceneData& data = *m_Data;
    // A step may still be running on another thread. Waiting for it first keeps the world from
    // being freed underneath it; the last reports are delivered to the callback on the way.
    if (data.running)
        fetchResults(true);
    // Controllers, joints and cloths are let go while the world and the actors are still in place,
    // since what follows takes both apart.
    ReleaseControllerManagersOfScene(*this);
    DetachSceneJoints(data);
    DetachSceneCloths(data);
    // Actors are taken out, not deleted: removeActor clears their scene pointer and they can be
    // added to another scene. Taking the last one each time is what makes the loop end.
    while (data.actors.size() > 0)
        removeActor(*data.actors[data.actors.size() - 1]->owner, false);
    // The world goes first because its destructor still uses the broadphase and the dispatcher;
    // the dispatcher goes before the configuration it was built with.
    PkDelete(data.world);
    PkDelete(data.overlapFilter);
    PkDelete(data.solver);
    PkDelete(data.broadphase);
    PkDelete(data.dispatcher);
    PkDelete(data.configuration);
    PkDelete(data.taskManager);
    PkDelete(&data);
    PkDelete(this);
}

void PkScene::setGravity(const PkVec3& gravity)
{
    // Bullet's world copies the new gravity to its bodies, including those that opted out, so the
    // loop below sets theirs back to zero.
    m_Data->world->setGravity(ToBt(gravity));
    for (int i = 0; i < m_Data->actors.size(); ++i) {
        PkActorData& actor = *m_Data->actors[i];
        if (actor.dynamic && (actor.actorFlags & eDISABLE_GRAVITY) != 0)
            actor.Body()->setGravity(btVector3(0, 0, 0));
    }
}

PkVec3 PkScene::getGravity() const { return FromBt(m_Data->world->getGravity()); }

void PkScene::setBounceThresholdVelocity(float velocity)
{
    // The value is kept twice: the scene's copy answers the getter, the solver's copy is the one
    // the step uses. Both have to change together.
    m_Data->bounceThreshold = velocity;
    m_Data->world->getSolverInfo().m_restitutionVelocityThreshold = velocity;
}

float PkScene::getBounceThresholdVelocity() const { return m_Data->bounceThreshold; }
void PkScene::setSimulationEventCallback(PkSimulationEventCallback* callback, uint32_t) { m_Data->callback = callback; }
PkSimulationEventCallback* PkScene::getSimulationEventCallback() const { return m_Data->callback; }
PkTaskManager* PkScene::getTaskManager() const { return m_Data->taskManager; }

void PkScene::addActor(PkRigidActor& actor)
{
    PkActorData& data = D(actor);
    if (data.scene != nullptr) {
        PK_REPORT(eINVALID_OPERATION, "PkScene::addActor: the actor is already in a scene");
        return;
    }
    // The scene pointer is set before the two helpers run, as they are given nothing but the
    // actor's data.
    data.scene = m_Data;
    m_Data->actors.push_back(&data);
    AddActorObjects(data);
    RefreshActorBody(data);
}

// An actor of another scene, or of none, is left alone without a report. Touches the actor had are
// reported lost at the next fetchResults, not from within this call.
void PkScene::removeActor(PkRigidActor& actor, bool wakeOnLostTouch)
{
    PkActorData& data = D(actor);
    if (data.scene != m_Data)
        return;
    // The pairs are noted first, while the shapes still belong to this scene and their objects are
    // still in the world.
    for (int i = 0; i < data.shapes.size(); ++i)
        NoteShapeRemoved(*m_Data, D(*data.shapes[i]));
    NoteActorGoneForJoints(actor, false);
    RemoveActorObjects(data);
    m_Data->actors.remove(&data);
    data.scene = nullptr;
    // A kinematic target that has not been used yet is dropped; otherwise the first step in a
    // later scene would move the body to it.
    data.hasTarget = false;
    (void)wakeOnLostTouch;  // Bullet wakes the bodies that touched it as the broadphase pairs go
}

// Cloths count here when asked for, while getActors walks just the rigid actors. A buffer sized
// from a count with cloths in it will therefore not be filled.
uint32_t PkScene::getNbActors(uint32_t types) const
{
    uint32_t count = 0;
    for (int i = 0; i < m_Data->actors.size(); ++i)
        count += (types & (m_Data->actors[i]->dynamic ? eSELECT_RIGID_DYNAMIC : eSELECT_RIGID_STATIC)) != 0;
    if ((types & eSELECT_CLOTH) != 0)
        count += uint32_t(m_Data->cloths.size());
    return count;
}

uint32_t PkScene::getActors(uint32_t types, PkRigidActor** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t written = 0, seen = 0;
    for (int i = 0; i < m_Data->actors.size() && written < bufferSize; ++i) {
        if ((types & (m_Data->actors[i]->dynamic ? eSELECT_RIGID_DYNAMIC : eSELECT_RIGID_STATIC)) == 0)
            continue;
        // startIndex counts matching actors, not places in the array. With static, dynamic,
        // dynamic, dynamic and a request for dynamic ones from index 1, the first dynamic actor is
        // passed over and the other two are written.
        if (seen++ >= startIndex)
            buffer[written++] = m_Data->actors[i]->owner;
    }
    return written;
}

// Prepares the step on the calling thread and hands it to the task. Each successful call has to be
// followed by a fetchResults that returns true before the next one is accepted; a refused call
// changes nothing.
bool PkScene::simulate(float dt, PkBaseTask* completionTask, void*, uint32_t, bool)
{
    PkSceneData& data = *m_Data;
    if (data.running) {
        PK_REPORT(eINVALID_OPERATION, "PkScene::simulate: the last step has not been fetched");
        return false;
    }
    // Written so that NaN and infinity fail as well as zero and negative lengths.
    if (!std::isfinite(dt) || dt <= 0.0f) {
        PK_REPORT(eINVALID_PARAMETER, "PkScene::simulate: the step length must be positive");
        return false;
    }
    data.dt = dt;
    // A copy for the cloths, which are stepped in the task after the world.
    data.clothGravity = FromBt(data.world->getGravity());
    bool anyTrigger = false;
    uint32_t iterations = 1;
    // Start poses are recorded only when the scene has a trigger at all, which spares the other
    // scenes the work. The scan stops after the first actor that has one.
    for (int i = 0; i < data.actors.size() && !anyTrigger; ++i)
        for (int s = 0; s < data.actors[i]->shapes.size(); ++s)
            anyTrigger |= (D(*data.actors[i]->shapes[s]).flags & eTRIGGER_SHAPE) != 0;
    data.swept.resize(0);
    for (int i = 0; i < data.actors.size(); ++i) {
        PkActorData& actor = *data.actors[i];
        if (!actor.dynamic)
            continue;
        // Bullet has one iteration count for the whole world, so the most demanding dynamic actor
        // sets it: actors asking for 4, 8 and 1 are all solved with 8.
        iterations = std::max(iterations, actor.positionIterations);
        // The damping set on a body depends on the step length, so it is worked out again when dt
        // differs from the one it was made for.
        if (actor.dampingDt != dt)
            ApplyDamping(actor, dt);
        if (actor.IsKinematic() && actor.hasTarget) {
            // Placed at the target; Bullet derives the velocity from the pose it had (its interpolation pose).
            actor.Body()->setWorldTransform(ToBt(PkTransformMultiply(actor.target, actor.massFrame)));
            // A target serves one step. Without a new one the body stays where it is in the next
            // step instead of being placed again.
            actor.hasTarget = false;
        }
        if (anyTrigger)
            for (int s = 0; s < actor.shapes.size(); ++s)
                if (IsCompoundChild(D(*actor.shapes[s])))
                    data.swept.push_back({actor.shapes[s], ShapeWorldPose(D(*actor.shapes[s]))});
    }
    data.world->getSolverInfo().m_numIterations = int(iterations);
    UpdateSceneJoints(data, dt);
    // The flags are set before the task is let go: once it runs, it may finish and set stepDone at
    // any moment, and resetting that afterwards would lose the result.
    data.running = true;
    data.stepDone.store(false, std::memory_order_relaxed);
    if (completionTask != nullptr)
        data.stepTask.setContinuation(*data.taskManager, completionTask);
    else
        data.stepTask.setContinuation(*data.taskManager, nullptr);
    // Dropping the reference lets the task run, possibly on another thread at once. Whatever the
    // step reads has to be written above this line.
    data.stepTask.removeReference();
    return true;
}

// False when no step was started, even with block set, so a caller cannot wait forever on a scene
// that was never stepped. Without block it just tells whether the step is done.
bool PkScene::checkResults(bool block)
{
    PkSceneData& data = *m_Data;
    if (!data.running)
        return false;
    while (block && !data.stepDone.load(std::memory_order_acquire))
        std::this_thread::yield();
    return data.stepDone.load(std::memory_order_acquire);
}

namespace {

// One touching pair of the current step. The record outlives the fetch in the scene's pairs; the
// points last only as long as the fetch that gathered them, and stay empty for a trigger pair.
struct StepPair {
    PkPairRecord record;
    btAlignedObjectArray<PkContactPairPoint> points;
};
using StepPairMap = std::unordered_map<PkPairKey, StepPair, PkPairKeyHash, std::equal_to<PkPairKey>,
                                       PkStdAllocator<std::pair<const PkPairKey, StepPair>>>;

PkPairRecord MakeRecord(PkShape* a, PkShape* b)
{
    PkPairRecord record;
    // A trigger always ends up as shape 0, which Report relies on when it fills a PkTriggerPair. A
    // box and a trigger given as (box, trigger) are recorded as (trigger, box); two plain shapes
    // keep their order.
    const bool swap = (D(*b).flags & eTRIGGER_SHAPE) != 0;
    if (swap)
        std::swap(a, b);
    record.shapes[0] = a;
    record.shapes[1] = b;
    record.actors[0] = D(*a).actor;
    record.actors[1] = D(*b).actor;
    // The serials are copied so that NotePairsOf and the reports can name the shapes without
    // reading them again.
    record.serials[0] = D(*a).serial;
    record.serials[1] = D(*b).serial;
    record.pairFlags = 0;
    record.trigger = (D(*a).flags & eTRIGGER_SHAPE) != 0;
    return record;
}

// Collects the triggers a shape's sweep passes through.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    btAlignedObjectArray<PkShape*> triggers;
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != kObjectPinnedShape)
            return false;
        return (D(*static_cast<PkShape*>(object->getUserPointer())).flags & eTRIGGER_SHAPE) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override
    {
        PkShape* shape = static_cast<PkShape*>(result.m_hitCollisionObject->getUserPointer());
        // Bullet can report one object more than once along a sweep; the linear search returns the
        // size when the shape is not in the list yet.
        if (triggers.findLinearSearch(shape) == triggers.size())
            triggers.push_back(shape);
        // The fraction is returned unchanged, so a hit does not shorten the sweep and triggers
        // farther along are found too.
        return m_closestHitFraction;
    }
};

// Sends one event for one pair, provided the shader asked for that event in the pair's flags.
// removedFlags is 0 except for pairs ended by NoteShapeRemoved.
void Report(PkSceneData& data, const PkPairRecord& record, uint16_t event, uint16_t removedFlags,
            const btAlignedObjectArray<PkContactPairPoint>* points)
{
    PkSimulationEventCallback* callback = data.callback;
    if (callback == nullptr)
        return;
    if (record.trigger) {
        if ((record.pairFlags & event) == 0)
            return;
        PkTriggerPair pair{record.shapes[0],      record.actors[0],  record.shapes[1], record.actors[1], event,
                           uint8_t(removedFlags), record.serials[0], record.serials[1]};
        callback->onTrigger(&pair, 1);
        return;
    }
    if ((record.pairFlags & event) == 0)
        return;
    PkContactPairHeader header{{record.actors[0], record.actors[1]}, removedFlags};
    PkContactPair pair;
    pair.shapes[0] = record.shapes[0];
    pair.shapes[1] = record.shapes[1];
    // Points are handed over when the shader asked for them. Lost touches pass null, so they come
    // with a count of 0.
    const bool withPoints = points != nullptr && (record.pairFlags & eNOTIFY_CONTACT_POINTS) != 0;
    // The count is 16 bits wide; clamping keeps 65536 points from wrapping round to 0.
    pair.contactCount = withPoints ? uint16_t(std::min(points->size(), 65535)) : 0;
    // This points into the array of the fetch in progress and is valid during the callback alone.
    // A receiver that needs the points later copies them, for instance with extractContacts.
    pair.points = withPoints && points->size() > 0 ? &(*points)[0] : nullptr;
    pair.flags = uint16_t(removedFlags | (pair.contactCount > 0 ? eINTERNAL_HAS_IMPULSES : 0));
    pair.events = event;
    callback->onContact(header, &pair, 1);
}

}  // namespace

// Copies as many points as fit and returns that number: 5 contacts into a buffer of 3 gives 3.
uint32_t PkContactPair::extractContacts(PkContactPairPoint* buffer, uint32_t bufferSize) const
{
    const uint32_t count = std::min<uint32_t>(contactCount, bufferSize);
    for (uint32_t i = 0; i < count; ++i)
        buffer[i] = points[i];
    return count;
}

// Ends the step: poses are read back, then this step's touching pairs are gathered and compared
// with those of the last fetch, and the callbacks run here on the calling thread. Returns false
// and does nothing while the step is still running or when none was started.
bool PkScene::fetchResults(bool block)
{
    PkSceneData& data = *m_Data;
    if (!checkResults(block))
        return false;
    data.running = false;
    for (int i = 0; i < data.actors.size(); ++i) {
        PkActorData& actor = *data.actors[i];
        // Static actors have no pose to read back, but their pinned objects are refreshed all the
        // same.
        if (actor.dynamic)
            ReadActorPoseFromBody(actor);
        UpdatePinned(actor);
    }

    // The touching pairs of this step.
    StepPairMap current;
    btDispatcher* dispatcher = data.world->getDispatcher();
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // The index and part that Bullet stored with the point select the shape within its
            // object, so two compounds in contact are split into the shape pairs that really
            // touch.
            PkShape* a = ResolveShape(manifold->getBody0(), point.m_index0, point.m_partId0);
            PkShape* b = ResolveShape(manifold->getBody1(), point.m_index1, point.m_partId1);
            if (a == nullptr || b == nullptr)
                continue;
            const bool trigger = ((D(*a).flags | D(*b).flags) & eTRIGGER_SHAPE) != 0;
            // Bullet keeps points whose surfaces are still apart. Offsets of 0.02 and 0.01 let a
            // point at distance 0.025 count as a touch and drop one at 0.04. A trigger needs real
            // contact, a distance of 0 or less.
            const float reach = trigger ? 0.0f : D(*a).contactOffset + D(*b).contactOffset;
            if (point.getDistance() > reach)
                continue;
            const PkPairKey key = MakePairKey(D(*a).serial, D(*b).serial);
            auto found = current.find(key);
            if (found == current.end()) {
                StepPair pair;
                pair.record = MakeRecord(a, b);
                // A pair already on record keeps the flags it got when the touch began. The shader
                // is asked for flags just for a new pair, and its refusal here leaves the pair
                // unreported.
                auto previous = data.pairs.find(key);
                if (previous != data.pairs.end()) {
                    pair.record.pairFlags = previous->second.pairFlags;
                } else {
                    uint16_t flags = 0;
                    if (!ShapesPass(D(*pair.record.shapes[0]), D(*pair.record.shapes[1]), flags))
                        continue;
                    pair.record.pairFlags = flags;
                }
                found = current.emplace(key, pair).first;
            }
            if (trigger)
                continue;
            // Bullet's normal points from body 1 to body 0; the kit's from shape 1 to shape 0.
            const bool flipped = found->second.record.shapes[0] != a;
            PkContactPairPoint contact;
            // The first point of a pair fixes the record's order; a later manifold may hold the
            // two bodies the other way round. For record (A, B) and a manifold (B, A), Bullet's
            // (0, 1, 0) becomes (0, -1, 0), so that normals and impulses of one pair agree.
            const btVector3 normal = flipped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            // Halfway between the two surface points, which differ by the separation.
            contact.position = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.separation = point.getDistance();
            contact.normal = FromBt(normal);
            contact.internalFaceIndex0 = contact.internalFaceIndex1 = 0xFFFFFFFF;
            // The applied impulse is the scalar along the normal; friction is not part of it.
            contact.impulse = FromBt(normal * point.getAppliedImpulse());
            found->second.points.push_back(contact);
        }
    }

    // Removed or changed shapes first, then the pairs that ended, then the new ones and those that persist.
    for (int i = 0; i < data.pendingLost.size(); ++i)
        Report(data, data.pendingLost[i], eNOTIFY_TOUCH_LOST, data.pendingLostFlags[i], nullptr);
    data.pendingLost.resize(0);
    data.pendingLostFlags.resize(0);
    // data.pairs still holds the pairs of the last fetch here. Both this loop and the persists
    // test below need that, so it is replaced only at the end.
    for (const auto& [key, record] : data.pairs)
        if (current.find(key) == current.end())
            Report(data, record, eNOTIFY_TOUCH_LOST, 0, nullptr);
    for (auto& [key, pair] : current) {
        const bool persists = data.pairs.find(key) != data.pairs.end();
        Report(data, pair.record, persists ? eNOTIFY_TOUCH_PERSISTS : eNOTIFY_TOUCH_FOUND, 0, &pair.points);
    }

    // Triggers crossed within the step: found and lost at once.
    for (int i = 0; i < data.swept.size(); ++i) {
        PkShapeData& shape = D(*data.swept[i].shape);
        const btTransform from = ToBt(data.swept[i].from), to = ToBt(ShapeWorldPose(shape));
        // Moves shorter than 1e-6 are passed over, as the length is compared squared. A shape that
        // only turned in place is not swept either.
        if ((to.getOrigin() - from.getOrigin()).length2() < 1e-12f)
            continue;
        // Bullet can sweep convex shapes only, and the cast below depends on this test.
        if (!shape.bulletShape->isConvex())
            continue;
        TriggerSweep sweep;
        data.world->convexSweepTest(static_cast<const btConvexShape*>(shape.bulletShape), from, to, sweep);
        for (int t = 0; t < sweep.triggers.size(); ++t) {
            const PkPairKey key = MakePairKey(shape.serial, D(*sweep.triggers[t]).serial);
            // A trigger touched at the end of this step or on record from the last one is dealt
            // with by the diff above. What is left was neither, so the shape entered and left it
            // within the step.
            if (current.find(key) != current.end() || data.pairs.find(key) != data.pairs.end())
                continue;
            // This record is not stored among the pairs: found and lost both go out now, and the
            // next fetch has nothing left to end.
            PkPairRecord record = MakeRecord(shape.owner, sweep.triggers[t]);
            uint16_t flags = 0;
            if (!ShapesPass(D(*record.shapes[0]), D(*record.shapes[1]), flags))
                continue;
            record.pairFlags = flags;
            Report(data, record, eNOTIFY_TOUCH_FOUND, 0, nullptr);
            Report(data, record, eNOTIFY_TOUCH_LOST, 0, nullptr);
        }
    }
    data.swept.resize(0);

    // The records of this step become the base of the next diff; the contact points are left
    // behind.
    data.pairs.clear();
    for (auto& [key, pair] : current)
        data.pairs.emplace(key, pair.record);

    // Broken joints are reported after the touches, in one call for all of them. The array is
    // local, so its address holds only during the callback.
    btAlignedObjectArray<PkConstraintInfo> broken;
    CollectBrokenJoints(data, broken);
    if (broken.size() > 0 && data.callback != nullptr)
        data.callback->onConstraintBreak(&broken[0], uint32_t(broken.size()));
    return true;
}

// ---- Queries ----

namespace {

// The length a query of `distance` from `origin` needs within the world's bounds.
float ClipToWorld(const PkSceneData& data, const btVector3& origin, float distance)
{
    // With bounds from -10 to 10 on each axis and an origin of (4, 0, 0), the farthest corner is
    // (14, 10, 10) away, about 19.9, so a distance of 1000 becomes 20.9 while 5 stays 5. Bullet
    // works in fractions of the length, so a shorter one keeps hits precise, and an infinite
    // distance becomes usable.
    btVector3 minimum, maximum;
    data.broadphase->getBroadphaseAabb(minimum, maximum);
    // The farthest corner takes, on each axis, the bound farther from the origin.
    const btVector3 reach((origin - minimum).absolute()), other((maximum - origin).absolute());
    const btVector3 corner(std::max(reach.x(), other.x()), std::max(reach.y(), other.y()),
                           std::max(reach.z(), other.z()));
    return std::min(distance, corner.length() + 1.0f);
}

// The cheap flag tests come before the caller's pre-filter, which is then not called for shapes
// the query excludes anyway. Without a pre-filter an accepted shape blocks.
PkQueryHitType AcceptShape(const PkShape* shape, const PkQueryFilterData& filterData, PkQueryFilterCallback* filterCall)
{
    const PkShapeData& data = D(*shape);
    if ((data.flags & eSCENE_QUERY_SHAPE) == 0)
        return PkQueryHitType::eNONE;
    const bool dynamic = D(*data.actor).dynamic;
    if ((filterData.flags & (dynamic ? eDYNAMIC : eSTATIC)) == 0)
        return PkQueryHitType::eNONE;
    if ((filterData.flags & ePREFILTER) != 0 && filterCall != nullptr) {
        // The callback gets a copy of the flags; what it writes there does not reach the query.
        uint16_t flags = filterData.flags;
        return filterCall->preFilter(filterData.data, shape, data.actor, flags);
    }
    return PkQueryHitType::eBLOCK;
}

// Gathers the hits of one query while Bullet walks the world, so that the caller's buffer is
// filled after the walk, when the nearest blocking hit is known. filterData and filterCall are
// borrowed and must outlive the query.
template <class HitType>
struct QueryResults {
    const PkQueryFilterData* filterData;
    PkQueryFilterCallback* filterCall;
    HitType block;
    bool hasBlock = false;
    btAlignedObjectArray<HitType> touches;

    // The hit after the post-filter; false when it is dropped. Updates the blocking hit. By reference: a copy
    // of the hit just written field by field reads it back whole before the stores land, which stalled
    // BM_RaycastMeshCollider's every hit (about 4% of its time).
    bool Offer(const HitType& hit, PkQueryHitType type)
    {
        // The post-filter has the last word: it can turn a block into a touch, or drop a hit the
        // pre-filter let through.
        if ((filterData->flags & ePOSTFILTER) != 0 && filterCall != nullptr)
            type = filterCall->postFilter(filterData->data, hit);
        if (type == PkQueryHitType::eNONE)
            return false;
        if (type == PkQueryHitType::eBLOCK) {
            // The first blocking hit is taken as it is, a later one only when nearer. A hit type
            // without a distance keeps the first.
            bool closer = !hasBlock;
            if constexpr (requires { block.distance; })
                closer = closer || hit.distance < block.distance;
            if (closer) {
                block = hit;
                hasBlock = true;
            }
            // True means a blocking hit, whether or not it was the nearest; callers then shorten
            // their cast with a minimum, so a farther one does no harm.
            return true;
        }
        touches.push_back(hit);
        return false;
    }

    // Touches beyond the blocking hit are dropped; the rest go out in batches of the caller's buffer.
    bool Deliver(PkHitCallback<HitType>& hits)
    {
        hits.hasBlock = hasBlock;
        if (hasBlock)
            hits.block = block;
        hits.nbTouches = 0;
        uint32_t inBuffer = 0;
        for (int i = 0; i < touches.size(); ++i) {
            // A touch may have been met before the nearer block was known. With a block at 5,
            // touches at 3 and 5 go out and one at 7 is dropped.
            if constexpr (requires { block.distance; })
                if (hasBlock && touches[i].distance > block.distance)
                    continue;
            // A caller without a touch buffer gets the blocking hit alone.
            if (hits.maxNbTouches == 0 || hits.touches == nullptr)
                break;
            hits.touches[inBuffer++] = touches[i];
            // Five touches and a buffer of 2 go out as 2, 2 and 1. The buffer is reused for each
            // batch, so processTouches has to take what it needs; returning false ends the
            // delivery early.
            if (inBuffer == hits.maxNbTouches) {
                hits.nbTouches = inBuffer;
                if (!hits.processTouches(hits.touches, inBuffer)) {
                    hits.finalizeQuery();
                    return hits.hasAnyHits();
                }
                inBuffer = 0;
            }
        }
        if (inBuffer > 0) {
            hits.nbTouches = inBuffer;
            hits.processTouches(hits.touches, inBuffer);
        }
        hits.finalizeQuery();
        return hits.hasAnyHits();
    }
};

// Turns each hit Bullet reports into the kit's form and passes it through both filters. The
// fraction it returns tells Bullet how far the rest of the ray still matters.
struct RayQuery : btCollisionWorld::RayResultCallback {
    QueryResults<PkRaycastHit> results;
    btVector3 from, direction;
    float length = 0;
    uint16_t hitFlags = 0;
    bool anyHit = false;

    // Bullet's group and mask test is replaced by accepting every object: the filters work per
    // shape, and the shape is known only once there is a hit.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // For a mesh Bullet gives a triangle index and a part of 0 or more; for a child of a
        // compound, the child's index with part -1. Without any info the object is one shape,
        // taken as child 0.
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        const int part = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_shapePart : -1;
        PkShape* shape = ResolveShape(result.m_collisionObject, child, part);
        if (shape == nullptr)
            return m_closestHitFraction;
        const PkQueryHitType type = AcceptShape(shape, *results.filterData, results.filterCall);
        if (type == PkQueryHitType::eNONE)
            return m_closestHitFraction;
        PkRaycastHit hit;
        hit.shape = shape;
        hit.actor = D(*shape).actor;
        hit.flags = hitFlags;
        // Bullet's fraction is of the clipped length, not of the distance the caller asked for:
        // 0.25 on a length of 20 is a hit at 5.
        hit.distance = result.m_hitFraction * length;
        hit.position = FromBt(from + direction * hit.distance);
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A zero normal cannot be normalized without dividing by zero, so it is passed on as it
        // is.
        hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
        // The triangle; its u, v are worked out for the hits the query gives out (Deliver), not for every one
        // the walk meets.
        if (part >= 0 && D(*shape).geometry.type == PkGeometryType::eTRIANGLEMESH)
            hit.faceIndex = uint32_t(child);
        if (results.Offer(hit, type)) {
            // After a block nothing farther can matter, so the ray is cut there. For an any-hit
            // query a fraction of 0 leaves nothing more to find. A touch does not cut the ray.
            m_closestHitFraction = anyHit ? 0.0f : std::min(m_closestHitFraction, result.m_hitFraction);
            m_collisionObject = result.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

// The counterpart of RayQuery for a moving convex shape. AcceptShape runs both before the cast and
// on each hit, so a pre-filter can be called more than once for one shape in a sweep and should
// give the same answer.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
    QueryResults<PkSweepHit> results;
    float length = 0;
    uint16_t hitFlags = 0;

    // An object none of whose shapes the filters accept is left out before Bullet casts against it (a
    // controller's sweep starts inside its own capsule: that cast would be the costly one).
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        // A pinned object stands for one shape whatever its Bullet shape is; otherwise each child
        // of a compound is a candidate, and one accepted child is enough to cast against the
        // object.
        const int children = object->getUserIndex() != kObjectPinnedShape && shape != nullptr && shape->isCompound()
                                 ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes()
                                 : 1;
        for (int child = 0; child < children; ++child) {
            const PkShape* candidate = ResolveShape(object, child);
            if (candidate != nullptr &&
                AcceptShape(candidate, *results.filterData, results.filterCall) != PkQueryHitType::eNONE)
                return true;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        const int part = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_shapePart : -1;
        PkShape* shape = ResolveShape(result.m_hitCollisionObject, child, part);
        if (shape == nullptr)
            return m_closestHitFraction;
        // The object passed because at least one child was accepted; the child actually hit may be
        // another one, so it is checked by itself.
        const PkQueryHitType type = AcceptShape(shape, *results.filterData, results.filterCall);
        if (type == PkQueryHitType::eNONE)
            return m_closestHitFraction;
        PkSweepHit hit;
        hit.shape = shape;
        hit.actor = D(*shape).actor;
        hit.flags = hitFlags;
        hit.distance = result.m_hitFraction * length;
        // Despite its name, Bullet gives this point in world space, so it needs no transform,
        // unlike the normal.
        hit.position = FromBt(result.m_hitPointLocal);
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
        if (results.Offer(hit, type))
            m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
        return m_closestHitFraction;
    }
};

}  // namespace

bool PkScene::raycast(const PkVec3& origin, const PkVec3& unitDirection, float distance,
                      PkHitCallback<PkRaycastHit>& hits, uint16_t hitFlags, const PkQueryFilterData& filterData,
                      PkQueryFilterCallback* filterCall) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    const btVector3 from = ToBt(origin), direction = ToBt(unitDirection);
    // Also true for NaN. The hits were reset above, so an early return leaves no result from an
    // earlier query in a reused callback object.
    if (!(distance > 0.0f))
        return false;
    if (!std::isfinite(from.length2()) || !std::isfinite(direction.length2())) {
        PK_REPORT(eINVALID_PARAMETER, "PkScene::raycast: the ray is not valid");
        return false;
    }
    RayQuery query;
    query.results.filterData = &filterData;
    query.results.filterCall = filterCall;
    query.from = from;
    query.direction = direction;
    query.length = ClipToWorld(*m_Data, from, distance);
    query.hitFlags = hitFlags;
    query.anyHit = (filterData.flags & eANY_HIT) != 0;
    m_Data->world->rayTest(from, from + direction * query.length, query);
    // The coordinates are worked out before Deliver, which copies the hits out. The post-filter
    // has already run by then, so it sees hits without them.
    if ((hitFlags & eUV) != 0) {
        auto fill = [](PkRaycastHit& hit) {
            // This face index marks a hit that is not on a triangle mesh, which has no coordinates
            // to work out.
            if (hit.faceIndex == 0xFFFFFFFF || hit.shape == nullptr)
                return;
            const PkShapeData& shape = D(*hit.shape);
            const PkActorData& actor = D(*shape.actor);
            // An actor that collides as this one shape holds the shape's frame, built: the ray met the triangle
            // there. Else a shape without a local pose (most are) is where its actor is: one rotation to build,
            // not two and their product.
            if (actor.object != nullptr && actor.object->getCollisionShape() == shape.bulletShape) {
                TriangleBarycentric(shape.geometry, actor.object->getWorldTransform(), hit.faceIndex, hit.position,
                                    hit.u, hit.v);
                return;
            }
            const PkTransform& local = shape.localPose;
            const bool atActor = local.q.x == 0.0f && local.q.y == 0.0f && local.q.z == 0.0f && local.q.w == 1.0f &&
                                 local.p.x == 0.0f && local.p.y == 0.0f && local.p.z == 0.0f;
            const btTransform pose = atActor ? ToBt(actor.pose) : ToBt(actor.pose) * ToBt(local);
            TriangleBarycentric(shape.geometry, pose, hit.faceIndex, hit.position, hit.u, hit.v);
        };
        if (query.results.hasBlock)
            fill(query.results.block);
        for (int i = 0; i < query.results.touches.size(); ++i)
            fill(query.results.touches[i]);
    }
    return query.results.Deliver(hits);
}

// Builds a temporary Bullet shape for the geometry and deletes it on each way out; the query is
// over by then and its hits refer to the scene's shapes, not to this one.
bool PkScene::sweep(const PkGeometry& geometry, const PkTransform& pose, const PkVec3& unitDirection, float distance,
                    PkHitCallback<PkSweepHit>& hits, uint16_t hitFlags, const PkQueryFilterData& filterData,
                    PkQueryFilterCallback* filterCall, float) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    if (!(distance > 0.0f))
        return false;
    btCollisionShape* shape = CreateBulletShape(geometry);
    // The cast to btConvexShape below needs this test; a geometry such as a triangle mesh can be
    // swept against but not swept.
    if (shape == nullptr || !shape->isConvex()) {
        PkDelete(shape);
        PK_REPORT(eINVALID_PARAMETER, "PkScene::sweep: the geometry is not valid");
        return false;
    }
    const bool any = SweepConvexShape(*this, *static_cast<btConvexShape*>(shape), pose, unitDirection, distance, hits,
                                      hitFlags, filterData, filterCall);
    PkDelete(shape);
    return any;
}

// The sweep itself, for callers that already have a convex shape; the shape is borrowed for the
// call. It checks its input again because it can be called without going through PkScene::sweep.
bool SweepConvexShape(const PkScene& scene, const btConvexShape& shape, const PkTransform& pose,
                      const PkVec3& unitDirection, float distance, PkHitCallback<PkSweepHit>& hits, uint16_t hitFlags,
                      const PkQueryFilterData& filterData, PkQueryFilterCallback* filterCall)
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    if (!(distance > 0.0f))
        return false;
    if (!IsFinite(pose) || !std::isfinite(ToBt(unitDirection).length2())) {
        PK_REPORT(eINVALID_PARAMETER, "PkScene::sweep: the sweep is not valid");
        return false;
    }
    SweepQuery query;
    query.results.filterData = &filterData;
    query.results.filterCall = filterCall;
    const btTransform start = ToBt(pose);
    query.length = ClipToWorld(*scene.m_Data, start.getOrigin(), distance);
    query.hitFlags = hitFlags;
    // The end keeps the start's rotation, so the shape slides along the direction without turning.
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBt(unitDirection) * query.length);
    scene.m_Data->world->convexSweepTest(&shape, start, end, query);
    return query.results.Deliver(hits);
}

// Compares world bounds with world bounds: a hit means that the two boxes meet, not that the
// surfaces do. Boxes that just touch count as overlapping, and hasBlock stays false.
bool PkScene::overlap(const PkGeometry& geometry, const PkTransform& pose, PkHitCallback<PkOverlapHit>& hits,
                      const PkQueryFilterData& filterData, PkQueryFilterCallback* filterCall) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    const PkBounds3 bounds = PkGeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    const btVector3 minimum = ToBt(bounds.minimum), maximum = ToBt(bounds.maximum);
    struct Collect : btBroadphaseAabbCallback {
        btAlignedObjectArray<const btCollisionObject*> objects;
        // Objects are only collected here and filtered afterwards, so the caller's callback does
        // not run inside the broadphase walk; returning true continues it.
        bool process(const btBroadphaseProxy* proxy) override
        {
            objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collect;
    m_Data->broadphase->aabbTest(minimum, maximum, collect);
    QueryResults<PkOverlapHit> results;
    results.filterData = &filterData;
    results.filterCall = filterCall;
    auto offer = [&](PkShape* shape) {
        // The broadphase box can be larger than the shape's, and a compound has one box round all
        // its children. Each shape is therefore measured again: a query between two distant
        // children meets the object's box but neither child.
        const PkBounds3 shapeBounds =
            PkGeometryQuery::getWorldBounds(D(*shape).geometry, ShapeWorldPose(D(*shape)), 1.0f);
        if (shapeBounds.maximum.x < bounds.minimum.x || shapeBounds.minimum.x > bounds.maximum.x ||
            shapeBounds.maximum.y < bounds.minimum.y || shapeBounds.minimum.y > bounds.maximum.y ||
            shapeBounds.maximum.z < bounds.minimum.z || shapeBounds.minimum.z > bounds.maximum.z)
            return;
        const PkQueryHitType type = AcceptShape(shape, filterData, filterCall);
        if (type == PkQueryHitType::eNONE)
            return;
        PkOverlapHit hit;
        hit.shape = shape;
        hit.actor = D(*shape).actor;
        // Overlaps have no distance: a blocking overlap ends nothing, so every hit is kept as a touch.
        results.touches.push_back(hit);
    };
    for (int i = 0; i < collect.objects.size(); ++i) {
        const btCollisionObject* object = collect.objects[i];
        if (object->getUserIndex() == kObjectPinnedShape) {
            offer(static_cast<PkShape*>(object->getUserPointer()));
        } else if (object->getCollisionShape()->isCompound()) {
            const btCompoundShape* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
            for (int c = 0; c < compound->getNumChildShapes(); ++c)
                offer(ResolveShape(object, c));
        } else if (PkShape* shape = ResolveShape(object, 0)) {
            offer(shape);
        }
    }
    return results.Deliver(hits);
}

}  // namespace physicskit
