// Actors and shapes: the actor frame over Bullet's centre-of-mass frame, compound children and pinned shapes,
// mass properties, kinematic targets, forces.
#include "Platform/PhysicsKit/Internal/PkInternal.h"
#include "Platform/PhysicsKit/Internal/PkMeshInternal.h"
#include "Platform/PhysicsKit/Internal/PkJointInternal.h"
#include "Platform/PhysicsKit/Internal/PkSceneInternal.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace physicskit {

namespace {
// Every createShape call draws its serial here. Counting starts at 1, so 0 is not handed out, and
// the atomic increment keeps two threads from getting the same serial.
std::atomic<uint64_t> s_NextShapeSerial{1};

// Builds the wrapper, its PkActorData and the Bullet objects, then lets RefreshActorBody fill in
// everything that depends on flags, mass and shapes. The pose is taken as it comes: both public
// creators check that it is finite first.
PkRigidActor* CreateActor(bool dynamic, const PkTransform& pose)
{
    PkRigidActor* actor = dynamic ? static_cast<PkRigidActor*>(PkNew<PkRigidDynamic>())
                                  : static_cast<PkRigidActor*>(PkNew<PkRigidStatic>());
    if (actor == nullptr)
        return nullptr;
    PkActorData* data = PkNew<PkActorData>();
    actor->m_Data = data;
    data->owner = actor;
    data->dynamic = dynamic;
    data->pose = pose;
    data->compound = PkNew<btCompoundShape>(true, 0);
    // A Bullet object needs some collision shape even while the actor has none of its own. This
    // empty shape fills that place, and RefreshActorBody returns to it whenever the last solid
    // shape goes.
    data->empty = PkNew<btEmptyShape>();
    if (dynamic) {
        // The unit inertia is only a starting value; RefreshActorBody writes the real mass
        // properties below. No motion state is given, so the body's world transform is the one
        // place Bullet keeps its pose.
        btRigidBody::btRigidBodyConstructionInfo info(data->mass, nullptr, data->empty, btVector3(1, 1, 1));
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = 0.0f;
        info.m_friction = 0.5f;
        btRigidBody* body = PkNew<btRigidBody>(info);
        data->object = body;
    } else {
        data->object = PkNew<btCollisionObject>();
        data->object->setCollisionShape(data->empty);
    }
    // The user index says what the user pointer is: an actor object carries its PkActorData, a
    // pinned object carries a PkShape. Code that casts the pointer must look at the index first,
    // as ResolveShape does.
    data->object->setUserIndex(kObjectActor);
    data->object->setUserPointer(data);
    // Bullet calls the global contact-added callback only for pairs in which at least one object
    // carries this flag.
    data->object->setCollisionFlags(data->object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    RefreshActorBody(*data);
    TrackActor(actor, true);
    return actor;
}

// Does nothing for a shape without a pinned object, so callers need not check. The shape's actor
// must still be set, since the world is reached through it.
void DestroyPinned(PkShapeData& shape)
{
    if (shape.pinned == nullptr)
        return;
    // The world keeps a bare pointer to the object, so it has to leave the world before it is
    // deleted.
    if (shape.actor != nullptr && D(*shape.actor).scene != nullptr)
        D(*shape.actor).scene->world->removeCollisionObject(shape.pinned);
    PkDelete(shape.pinned);
    PkDelete(shape.pinnedCompound);
    shape.pinned = nullptr;
    shape.pinnedCompound = nullptr;
}

// Gives a shape that is no compound child a collision object of its own, one that detects overlaps
// but pushes nothing. The caller adds it to the world; from then on PlaceActorObjects keeps it in
// step with the actor.
void MakePinned(PkShapeData& shape)
{
    // No AABB tree and room for one child: the wrapper only ever holds this shape, at identity, so
    // the object's transform is the shape's world pose.
    shape.pinnedCompound = PkNew<btCompoundShape>(false, 1);
    shape.pinnedCompound->addChildShape(btTransform::getIdentity(), shape.bulletShape);
    shape.pinned = PkNew<btCollisionObject>();
    shape.pinned->setCollisionShape(shape.pinnedCompound);
    shape.pinned->setUserIndex(kObjectPinnedShape);
    shape.pinned->setUserPointer(shape.owner);
    shape.pinned->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Bullet skips a pair when both objects are inactive. Keeping this one active means that
    // overlaps with sleeping bodies are still tested.
    shape.pinned->forceActivationState(DISABLE_DEACTIVATION);
    shape.pinned->setWorldTransform(ToBt(ShapeWorldPose(shape)));
}

// Unit-mass inertia of a geometry about its centre, in its own frame, and its volume.
bool IsIdentity(const btTransform& transform)
{
    // The comparison is exact. A transform that is off by rounding counts as not identity, which
    // merely sends RefreshActorBody down the compound path with the same placement.
    return transform.getOrigin() == btVector3(0, 0, 0) && transform.getBasis() == btMatrix3x3::getIdentity();
}

// The result is the diagonal for a mass of 1, to be scaled by the part's share of the mass. A
// sphere of radius 0.5 gives 0.4 * 0.25 = 0.1 on each axis.
btVector3 UnitInertia(const PkGeometry& g, float& volume)
{
    switch (g.type) {
    case PkGeometryType::eSPHERE:
        volume = 4.0f / 3.0f * SIMD_PI * g.radius * g.radius * g.radius;
        return btVector3(1, 1, 1) * (0.4f * g.radius * g.radius);
    // The capsule lies along x, so x gets the axial moment. With r = 0.5 and h = 1 the cylinder
    // holds 0.75 of the volume and the two caps 0.25, which gives about 0.119 along the axis and
    // 0.666 across it.
    case PkGeometryType::eCAPSULE: {
        const float r = g.radius, h = g.halfHeight;
        const float cylinder = SIMD_PI * r * r * 2.0f * h, spheres = 4.0f / 3.0f * SIMD_PI * r * r * r;
        volume = cylinder + spheres;
        const float mc = cylinder / volume, ms = spheres / volume;
        const float axial = mc * 0.5f * r * r + ms * 0.4f * r * r;
        // Each cap is a hemisphere whose own centre of mass lies 3r/8 beyond the end of the
        // cylinder. Moving its inertia out to the capsule's centre yields the h * h + 0.75 * h * r
        // terms.
        const float across =
            mc * ((2.0f * h) * (2.0f * h) / 12.0f + 0.25f * r * r) + ms * (0.4f * r * r + h * h + 0.75f * h * r);
        return btVector3(axial, across, across);
    }
    case PkGeometryType::eBOX: {
        const btVector3 h = ToBt(g.halfExtents);
        volume = 8.0f * h.x() * h.y() * h.z();
        // With half extents the usual 1/12 factor of a box becomes 1/3. Half extents (1, 2, 3)
        // give a volume of 48 and moments (13/3, 10/3, 5/3).
        return btVector3(h.y() * h.y() + h.z() * h.z(), h.x() * h.x() + h.z() * h.z(), h.x() * h.x() + h.y() * h.y()) /
               3.0f;
    }
    case PkGeometryType::eCONVEXMESH: {
        // Approximate: the box of the scaled hull's bounds.
        const PkBounds3 bounds = g.convexMesh->getLocalBounds();
        // A mirroring scale has negative components; taking absolute values keeps the extents, and
        // so the volume and mass share, from turning negative.
        const btVector3 h = ((ToBt(bounds.maximum) - ToBt(bounds.minimum)) * 0.5f * ToBt(g.meshScale.scale)).absolute();
        volume = 8.0f * h.x() * h.y() * h.z();
        return btVector3(h.y() * h.y() + h.z() * h.z(), h.x() * h.x() + h.z() * h.z(), h.x() * h.x() + h.y() * h.y()) /
               3.0f;
    }
    // Geometry of any other type has no volume here, so it adds neither mass nor inertia in
    // setMassAndUpdateInertia.
    default:
        volume = 0.0f;
        return btVector3(0, 0, 0);
    }
}
}  // namespace

// Turns what Bullet reports about a hit or contact back into the kit's shape. The answer rests on
// the user pointers set by createShape, setGeometry and MakePinned; callers must expect null when
// nothing matches.
PkShape* ResolveShape(const btCollisionObject* object, int childIndex, int partId)
{
    if (object == nullptr)
        return nullptr;
    // A pinned object stands for exactly one shape, so the child index and part are not looked at.
    if (object->getUserIndex() == kObjectPinnedShape)
        return static_cast<PkShape*>(object->getUserPointer());
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape == nullptr)
        return nullptr;
    // An actor of one shape collides as that shape (its user pointer; null for the empty shape).
    if (!shape->isCompound())
        return object->getUserIndex() == kObjectActor ? static_cast<PkShape*>(shape->getUserPointer()) : nullptr;
    const btCompoundShape* compound = static_cast<const btCompoundShape*>(shape);
    // A part of 0 or more: the index is a triangle of a triangle-mesh child (Bullet's compound walk lets the
    // mesh's own identifiers through); the first such child stands for them all.
    if (partId >= 0) {
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (compound->getChildShape(i)->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)
                return static_cast<PkShape*>(compound->getChildShape(i)->getUserPointer());
        return nullptr;
    }
    // The index is a position in the compound as it is now. RefreshActorBody empties and refills
    // the compound, so an index must not be kept across a refresh.
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
        return nullptr;
    return static_cast<PkShape*>(compound->getChildShape(childIndex)->getUserPointer());
}

// Goes through the actor's pose, not the body's transform, which for a dynamic actor sits at the
// centre of mass. The shape must be attached to an actor.
PkTransform ShapeWorldPose(const PkShapeData& shape)
{
    return PkTransformMultiply(D(*shape.actor).pose, shape.localPose);
}

// A static actor sets neither motion bit, and a kinematic one counts as kinematic instead of
// dynamic. The trigger bit is added independently, so a trigger on a kinematic actor has both.
uint32_t ShapeFilterAttributes(const PkShapeData& shape)
{
    uint32_t attributes = 0;
    const PkActorData& actor = D(*shape.actor);
    if (actor.dynamic)
        attributes |= actor.IsKinematic() ? eFILTER_KINEMATIC : eFILTER_DYNAMIC;
    if ((shape.flags & eTRIGGER_SHAPE) != 0)
        attributes |= eFILTER_TRIGGER;
    return attributes;
}

// Puts the actor's main object and its pinned objects into the world. actor.scene must be set
// already.
void AddActorObjects(PkActorData& actor)
{
    btDiscreteDynamicsWorld* world = actor.scene->world;
    // As group and mask, -1 sets every bit, so Bullet's own group test turns no pair away.
    const int all = -1;
    if (actor.dynamic)
        world->addRigidBody(actor.Body(), all, all);
    else
        world->addCollisionObject(actor.object, all, all);
    for (int i = 0; i < actor.shapes.size(); ++i)
        if (D(*actor.shapes[i]).pinned != nullptr)
            world->addCollisionObject(D(*actor.shapes[i]).pinned, all, all);
}

// Counterpart of AddActorObjects. It reaches the world through actor.scene, so it has to run
// before that pointer is cleared.
void RemoveActorObjects(PkActorData& actor)
{
    btDiscreteDynamicsWorld* world = actor.scene->world;
    if (actor.dynamic)
        world->removeRigidBody(actor.Body());
    else
        world->removeCollisionObject(actor.object);
    for (int i = 0; i < actor.shapes.size(); ++i)
        if (D(*actor.shapes[i]).pinned != nullptr)
            world->removeCollisionObject(D(*actor.shapes[i]).pinned);
}

// Pushes the actor's pose out to Bullet. A dynamic body sits at pose x mass frame: with the actor
// at x = 10 and an unrotated mass frame at x = 1, the body goes to x = 11. Statics use the pose as
// it is.
void PlaceActorObjects(PkActorData& actor)
{
    const btTransform objectPose = ToBt(actor.dynamic ? PkTransformMultiply(actor.pose, actor.massFrame) : actor.pose);
    actor.object->setWorldTransform(objectPose);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms.
    // Setting both makes this a jump and not a fast movement.
    actor.object->setInterpolationWorldTransform(objectPose);
    btDiscreteDynamicsWorld* world = actor.scene != nullptr ? actor.scene->world : nullptr;
    // The broadphase handle is null while the object is out of the world, as it is when
    // RefreshActorBody calls this. Its bounds are then worked out when it is added again.
    if (world != nullptr && actor.object->getBroadphaseHandle() != nullptr)
        world->updateSingleAabb(actor.object);
    for (int i = 0; i < actor.shapes.size(); ++i) {
        PkShapeData& shape = D(*actor.shapes[i]);
        if (shape.pinned == nullptr)
            continue;
        shape.pinned->setWorldTransform(ToBt(ShapeWorldPose(shape)));
        if (world != nullptr && shape.pinned->getBroadphaseHandle() != nullptr)
            world->updateSingleAabb(shape.pinned);
    }
}

// Inverse of the placement in PlaceActorObjects: a body at x = 11 with an unrotated mass frame at
// x = 1 puts the actor back at x = 10. Pinned objects are not moved here.
void ReadActorPoseFromBody(PkActorData& actor)
{
    actor.pose = PkTransformMultiply(FromBt(actor.object->getWorldTransform()), PkTransformInverse(actor.massFrame));
}

// The one place where an actor's stored state is turned into Bullet state; setters change
// PkActorData or PkShapeData and then call it. The object leaves the world, its shape, mass and
// flags are rebuilt, and it is placed and added again. Bullet sorts bodies into lists when they
// are added, by whether they are static, so those flags must not change while the body is inside.
void RefreshActorBody(PkActorData& actor)
{
    const bool inWorld = actor.scene != nullptr;
    if (inWorld && actor.dynamic)
        actor.scene->world->removeRigidBody(actor.Body());
    else if (inWorld)
        actor.scene->world->removeCollisionObject(actor.object);
    // Compound children: every solid shape, at (mass frame)^-1 x local pose.
    while (actor.compound->getNumChildShapes() > 0)
        actor.compound->removeChildShapeByIndex(actor.compound->getNumChildShapes() - 1);
    // Children are stored relative to the body, which is the centre of mass. With an unrotated
    // mass frame at x = 1, a shape at the actor's origin becomes a child at x = -1.
    const PkTransform toBody = actor.dynamic ? PkTransformInverse(actor.massFrame) : PkTransform();
    for (int i = 0; i < actor.shapes.size(); ++i) {
        PkShapeData& shape = D(*actor.shapes[i]);
        // A shape that has just become solid may still have its pinned object; that goes first, so
        // the shape is not in the world twice.
        if (IsCompoundChild(shape)) {
            DestroyPinned(shape);
            actor.compound->addChildShape(ToBt(PkTransformMultiply(toBody, shape.localPose)), shape.bulletShape);
        } else if (shape.pinned == nullptr) {
            // An existing pinned object is kept, and PlaceActorObjects below moves it if the local
            // pose has changed.
            MakePinned(shape);
            if (inWorld)
                actor.scene->world->addCollisionObject(shape.pinned, -1, -1);
        }
    }
    // One child in the body's own frame collides as itself: Bullet's shape-against-shape algorithms are much
    // cheaper than its compound-against-compound walk.
    btCollisionShape* collisionShape = actor.empty;
    if (actor.compound->getNumChildShapes() == 1 && IsIdentity(actor.compound->getChildTransform(0)))
        collisionShape = actor.compound->getChildShape(0);
    else if (actor.compound->getNumChildShapes() > 0)
        collisionShape = actor.compound;
    actor.object->setCollisionShape(collisionShape);
    if (actor.dynamic) {
        btRigidBody* body = actor.Body();
        const bool kinematic = actor.IsKinematic();
        // Bullet's kinematic bodies carry no mass: the solver must not push them.
        if (kinematic) {
            body->setMassProps(0.0f, btVector3(0, 0, 0));
            // setMassProps marks a body of zero mass as static. The static flag is cleared here so
            // that Bullet handles the body as kinematic alone.
            body->setCollisionFlags((body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                    ~btCollisionObject::CF_STATIC_OBJECT);
            // A kinematic body must not fall asleep, since it moves by its targets and not by
            // forces.
            body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setMassProps(actor.mass, ToBt(actor.inertia));
            // A body that was kinematic would otherwise never sleep again, and setActivationState
            // refuses to leave this state, hence the forced call. Other states are left alone, so
            // a sleeping body stays asleep through a refresh.
            if (body->getActivationState() == DISABLE_DEACTIVATION)
                body->forceActivationState(ACTIVE_TAG);
        }
        body->updateInertiaTensor();
        // The threshold is kinetic energy per unit mass, while Bullet wants a speed: e = v * v /
        // 2, so 0.02 becomes 0.2. A negative value is taken as 0, as its square root would be NaN.
        const float threshold = std::sqrt(2.0f * std::max(actor.sleepThreshold, 0.0f));
        body->setSleepingThresholds(threshold, threshold);
        const bool gravity = (actor.actorFlags & eDISABLE_GRAVITY) == 0 && !kinematic;
        // The flag also keeps a later setGravity on the world from reaching this body.
        body->setFlags(gravity ? body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(gravity && inWorld ? actor.scene->world->getGravity() : btVector3(0, 0, 0));
        // Continuous collision takes over once a body moves more than half its bounding radius in
        // a step. A radius of 2 gives a threshold of 1 and a swept sphere of 0.4. An empty
        // compound has no useful sphere, so it is left out.
        if ((actor.rigidBodyFlags & eENABLE_CCD) != 0 && actor.compound->getNumChildShapes() > 0) {
            btVector3 centre;
            btScalar radius;
            actor.compound->getBoundingSphere(centre, radius);
            body->setCcdMotionThreshold(radius * 0.5f);
            body->setCcdSweptSphereRadius(radius * 0.2f);
        } else {
            // A motion threshold of 0 switches continuous collision off in Bullet.
            body->setCcdMotionThreshold(0.0f);
        }
    }
    // Must come before the object is added again, so that its broadphase bounds are made at the
    // right place.
    PlaceActorObjects(actor);
    if (inWorld && actor.dynamic) {
        actor.scene->world->addRigidBody(actor.Body(), -1, -1);
        // addRigidBody sets the world's gravity on every non-kinematic body.
        if ((actor.actorFlags & eDISABLE_GRAVITY) != 0)
            actor.Body()->setGravity(btVector3(0, 0, 0));
    } else if (inWorld) {
        actor.scene->world->addCollisionObject(actor.object, -1, -1);
    }
}

// Solving (1 - d')^dt = 1 / (1 + dt * d) for d' gives the conversion below. With dt = 0.5 and d =
// 2 the kit keeps 1/2 of the velocity per step; d' comes out as 1 - 0.5^2 = 0.75, and Bullet's
// 0.25^0.5 is again 1/2.
void ApplyDamping(PkActorData& actor, float dt)
{
    if (!actor.dynamic || dt <= 0.0f)
        return;
    // The kit damps by 1 / (1 + dt d) per step; Bullet by (1 - d')^dt.
    auto convert = [dt](float d) { return 1.0f - std::pow(1.0f / (1.0f + dt * std::max(d, 0.0f)), 1.0f / dt); };
    actor.Body()->setDamping(convert(actor.linearDamping), convert(actor.angularDamping));
    // The converted values hold for this step length only. The damping setters write -1 here,
    // which no accepted dt can equal, to mark them as out of date.
    actor.dampingDt = dt;
}

// ---- Physics: actors ----

PkRigidStatic* PkPhysics::createRigidStatic(const PkTransform& pose)
{
    if (!IsFinite(pose)) {
        PK_REPORT(eINVALID_PARAMETER, "PkPhysics::createRigidStatic: invalid pose");
        return nullptr;
    }
    return static_cast<PkRigidStatic*>(CreateActor(false, pose));
}

PkRigidDynamic* PkPhysics::createRigidDynamic(const PkTransform& pose)
{
    if (!IsFinite(pose)) {
        PK_REPORT(eINVALID_PARAMETER, "PkPhysics::createRigidDynamic: invalid pose");
        return nullptr;
    }
    return static_cast<PkRigidDynamic*>(CreateActor(true, pose));
}

// ---- Rigid actor ----

void PkRigidActor::release()
{
    // The order matters from here on: joints are told while the actor is still whole, the scene
    // lets go before the Bullet objects are deleted, and the shapes go before the compound because
    // each detachShape runs RefreshActorBody, which uses all three objects.
    PkActorData& actor = D(*this);
    TrackActor(this, false);
    NoteActorGoneForJoints(*this, true);
    if (actor.scene != nullptr)
        actor.scene->owner->removeActor(*this, false);
    while (actor.shapes.size() > 0)
        detachShape(*actor.shapes[actor.shapes.size() - 1], false);
    PkDelete(actor.object);
    PkDelete(actor.compound);
    PkDelete(actor.empty);
    // Copied out because the data is deleted on the next line, and the wrapper has to be deleted
    // as the type it was created with.
    const bool dynamic = actor.dynamic;
    PkDelete(&actor);
    if (dynamic)
        PkDelete(static_cast<PkRigidDynamic*>(this));
    else
        PkDelete(static_cast<PkRigidStatic*>(this));
}

PkActorType PkRigidActor::getType() const
{
    return D(*this).dynamic ? PkActorType::eRIGID_DYNAMIC : PkActorType::eRIGID_STATIC;
}
uint16_t PkRigidActor::getConcreteType() const { return D(*this).dynamic ? eRIGID_DYNAMIC_TYPE : eRIGID_STATIC_TYPE; }
PkScene* PkRigidActor::getScene() const { return D(*this).scene != nullptr ? D(*this).scene->owner : nullptr; }
PkTransform PkRigidActor::getGlobalPose() const { return D(*this).pose; }

// Moves the actor at once, in or out of a scene, and leaves its velocities alone. For a kinematic
// actor this is a jump; setKinematicTarget is the way to ask for motion.
void PkRigidActor::setGlobalPose(const PkTransform& pose, bool autowake)
{
    if (!IsFinite(pose)) {
        PK_REPORT(eINVALID_PARAMETER, "PkRigidActor::setGlobalPose: pose is not valid.");
        return;
    }
    PkActorData& actor = D(*this);
    actor.pose = pose;
    PlaceActorObjects(actor);
    if (actor.dynamic && autowake && actor.scene != nullptr && !actor.IsKinematic())
        actor.Body()->activate(true);
}

PkShape* PkRigidActor::createShape(const PkGeometry& geometry, PkMaterial& material, uint8_t flags)
{
    PkActorData& actor = D(*this);
    // Made before anything else, so a refused geometry leaves the actor untouched and nothing to
    // undo.
    btCollisionShape* bulletShape = CreateBulletShape(geometry);
    if (bulletShape == nullptr) {
        PK_REPORT(eINVALID_PARAMETER, "PkRigidActor::createShape: invalid geometry");
        return nullptr;
    }
    PkShape* shape = PkNew<PkShape>();
    PkShapeData* data = PkNew<PkShapeData>();
    shape->m_Data = data;
    data->owner = shape;
    data->serial = s_NextShapeSerial.fetch_add(1);
    data->geometry = geometry;
    data->flags = flags;
    // The shape holds a bare pointer and takes no reference here, so the material has to outlive
    // its use by the shape.
    data->material = &material;
    data->actor = this;
    data->bulletShape = bulletShape;
    // Paired with the ReleaseGeometryMesh in detachShape, or in setGeometry when the geometry is
    // replaced.
    AcquireGeometryMesh(geometry);
    // ResolveShape finds its way back to the kit's shape through this pointer.
    bulletShape->setUserPointer(shape);
    actor.shapes.push_back(shape);
    RefreshActorBody(actor);
    return shape;
}

// Detaching also destroys the shape, so the caller's reference is dead afterwards. A shape that
// belongs to another actor is left as it is.
void PkRigidActor::detachShape(PkShape& shape, bool wakeOnLostTouch)
{
    PkActorData& actor = D(*this);
    PkShapeData& data = D(shape);
    if (data.actor != this)
        return;
    // Off the list first, so the refresh below rebuilds the compound without this shape. The scene
    // is told while the shape's data is still complete.
    actor.shapes.remove(&shape);
    if (actor.scene != nullptr)
        NoteShapeRemoved(*actor.scene, data);
    DestroyPinned(data);
    RefreshActorBody(actor);
    if (wakeOnLostTouch && actor.dynamic && actor.scene != nullptr && !actor.IsKinematic())
        actor.Body()->activate(true);
    // Only now does nothing in the world or the compound point at the Bullet shape. The mesh
    // reference goes after it, since the Bullet shape may rest on the mesh.
    PkDelete(data.bulletShape);
    ReleaseGeometryMesh(data.geometry);
    PkDelete(&data);
    PkDelete(&shape);
}

uint32_t PkRigidActor::getNbShapes() const { return uint32_t(D(*this).shapes.size()); }

// Fills the buffer from startIndex and returns how many were written. With 5 shapes, a start of 4
// and room for 2, it writes 1; a start past the end gives 0.
uint32_t PkRigidActor::getShapes(PkShape** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    const PkActorData& actor = D(*this);
    uint32_t written = 0;
    for (uint32_t i = startIndex; i < uint32_t(actor.shapes.size()) && written < bufferSize; ++i)
        buffer[written++] = actor.shapes[int(i)];
    return written;
}

uint8_t PkRigidActor::getActorFlags() const { return D(*this).actorFlags; }

// Setting a flag to the value it already has costs nothing. On a static actor the flag is only
// stored, as the refresh reads these flags for dynamic actors alone.
void PkRigidActor::setActorFlag(PkActorFlag flag, bool value)
{
    PkActorData& actor = D(*this);
    const uint8_t flags = value ? uint8_t(actor.actorFlags | flag) : uint8_t(actor.actorFlags & ~flag);
    if (flags == actor.actorFlags)
        return;
    actor.actorFlags = flags;
    if (actor.dynamic)
        RefreshActorBody(actor);
}

// ---- Shapes ----

PkGeometryType PkShape::getGeometryType() const { return D(*this).geometry.type; }
PkGeometry PkShape::getGeometry() const { return D(*this).geometry; }

// Swaps the collision shape while the kit's shape, with its serial, filters and material, stays
// the same. Both checks come before any change, so a refused geometry leaves the old one working.
// Mass properties are not recomputed.
void PkShape::setGeometry(const PkGeometry& geometry)
{
    PkShapeData& data = D(*this);
    if (geometry.type != data.geometry.type) {
        PK_REPORT(eINVALID_PARAMETER, "PkShape::setGeometry: the geometry type cannot change");
        return;
    }
    btCollisionShape* bulletShape = CreateBulletShape(geometry);
    if (bulletShape == nullptr) {
        PK_REPORT(eINVALID_PARAMETER, "PkShape::setGeometry: invalid geometry");
        return;
    }
    PkActorData& actor = D(*data.actor);
    // The pinned object and the compound hold the old Bullet shape: rebuild both around the new one.
    DestroyPinned(data);
    // Kept alive until the refresh has taken it out of the compound and off the collision object.
    btCollisionShape* old = data.bulletShape;
    const PkGeometry oldGeometry = data.geometry;
    // The new mesh is acquired before the old one is released. If both geometries share a mesh and
    // differ only in scale, its count does not touch zero in between.
    AcquireGeometryMesh(geometry);
    data.geometry = geometry;
    data.bulletShape = bulletShape;
    bulletShape->setUserPointer(this);
    RefreshActorBody(actor);
    // Drops the collision algorithms cached for the actor's pairs, and with them any contacts
    // found against the old shape.
    if (actor.scene != nullptr)
        actor.scene->world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            actor.object->getBroadphaseHandle(), actor.scene->world->getDispatcher());
    PkDelete(old);
    ReleaseGeometryMesh(oldGeometry);
}

PkTransform PkShape::getLocalPose() const { return D(*this).localPose; }

// The refresh moves the shape's compound child or its pinned object, whichever it has. Mass,
// centre of mass and inertia stay as they were; call setMassAndUpdateInertia if they should
// follow.
void PkShape::setLocalPose(const PkTransform& pose)
{
    if (!IsFinite(pose)) {
        PK_REPORT(eINVALID_PARAMETER, "PkShape::setLocalPose: pose is not valid.");
        return;
    }
    PkShapeData& data = D(*this);
    data.localPose = pose;
    RefreshActorBody(D(*data.actor));
}

uint8_t PkShape::getFlags() const { return D(*this).flags; }

void PkShape::setFlags(uint8_t flags)
{
    PkShapeData& data = D(*this);
    if ((flags & eSIMULATION_SHAPE) != 0 && (flags & eTRIGGER_SHAPE) != 0) {
        PK_REPORT(eINVALID_PARAMETER, "PkShape::setFlags: a shape cannot be both simulation and trigger shape");
        return;
    }
    if (flags == data.flags)
        return;
    // Both old answers are taken before the flags are overwritten, as the comparisons below need
    // before and after.
    const bool wasChild = IsCompoundChild(data);
    const bool wasTrigger = (data.flags & eTRIGGER_SHAPE) != 0;
    data.flags = flags;
    // A shape turning trigger or solid starts new pairs: the old ones are reported lost.
    if (wasTrigger != ((flags & eTRIGGER_SHAPE) != 0) && D(*data.actor).scene != nullptr)
        NoteShapeChangedKind(*D(*data.actor).scene, data);
    // A rebuild is needed only when the shape moves between the compound and a pinned object of
    // its own.
    if (wasChild != IsCompoundChild(data))
        RefreshActorBody(D(*data.actor));
}

PkFilterData PkShape::getSimulationFilterData() const { return D(*this).simulationFilter; }
void PkShape::setSimulationFilterData(const PkFilterData& data) { D(*this).simulationFilter = data; }
PkFilterData PkShape::getQueryFilterData() const { return D(*this).queryFilter; }
void PkShape::setQueryFilterData(const PkFilterData& data) { D(*this).queryFilter = data; }

// Only the first material is used, whatever the count; the count is merely checked for zero.
void PkShape::setMaterials(PkMaterial* const* materials, uint16_t count)
{
    if (count == 0 || materials == nullptr || materials[0] == nullptr) {
        PK_REPORT(eINVALID_PARAMETER, "PkShape::setMaterials: no material given");
        return;
    }
    D(*this).material = materials[0];
}

PkMaterial* PkShape::getMaterial() const { return D(*this).material; }

void PkShape::setContactOffset(float offset)
{
    if (!std::isfinite(offset) || offset < 0.0f) {
        PK_REPORT(eINVALID_PARAMETER, "PkShape::setContactOffset: invalid offset");
        return;
    }
    D(*this).contactOffset = offset;
}

float PkShape::getContactOffset() const { return D(*this).contactOffset; }
void PkShape::setRestOffset(float offset) { D(*this).restOffset = offset; }
PkRigidActor* PkShape::getActor() const { return D(*this).actor; }
uint64_t PkShape::getSerial() const { return D(*this).serial; }

// ---- Dynamic actors ----

float PkRigidDynamic::getMass() const { return D(*this).mass; }

// Zero is accepted, and Bullet then treats a non-kinematic body as static. The inertia is not
// rescaled. On a kinematic actor the value is stored and takes effect once the actor stops being
// kinematic.
void PkRigidDynamic::setMass(float mass)
{
    if (!std::isfinite(mass) || mass < 0.0f) {
        PK_REPORT(eINVALID_PARAMETER, "PkRigidDynamic::setMass: invalid mass");
        return;
    }
    D(*this).mass = mass;
    RefreshActorBody(D(*this));
}

PkTransform PkRigidDynamic::getCMassLocalPose() const { return D(*this).massFrame; }

void PkRigidDynamic::setCMassLocalPose(const PkTransform& pose)
{
    if (!IsFinite(pose)) {
        PK_REPORT(eINVALID_PARAMETER, "PkRigidDynamic::setCMassLocalPose: pose is not valid.");
        return;
    }
    PkActorData& actor = D(*this);
    // The actor frame stays where it is; the body (centre of mass) moves under it.
    const btVector3 linear = actor.Body()->getLinearVelocity(), angular = actor.Body()->getAngularVelocity();
    // The refresh re-expresses every compound child against the new frame and moves the body, so
    // the shapes stay where they were in the world.
    actor.massFrame = pose;
    RefreshActorBody(actor);
    // The values read before the change are put back unaltered, so they now describe motion about
    // the new centre of mass.
    actor.Body()->setLinearVelocity(linear);
    actor.Body()->setAngularVelocity(angular);
}

PkVec3 PkRigidDynamic::getMassSpaceInertiaTensor() const { return D(*this).inertia; }

// The three values are the moments about the axes of the mass frame. Bullet takes a zero as
// infinite, so the body cannot be turned about that axis.
void PkRigidDynamic::setMassSpaceInertiaTensor(const PkVec3& inertia)
{
    if (!std::isfinite(inertia.x) || !std::isfinite(inertia.y) || !std::isfinite(inertia.z) || inertia.x < 0.0f ||
        inertia.y < 0.0f || inertia.z < 0.0f) {
        PK_REPORT(eINVALID_PARAMETER, "PkRigidDynamic::setMassSpaceInertiaTensor: invalid inertia");
        return;
    }
    D(*this).inertia = inertia;
    RefreshActorBody(D(*this));
}

PkVec3 PkRigidDynamic::getLinearVelocity() const { return FromBt(D(*this).Body()->getLinearVelocity()); }

// This is the velocity of the centre of mass, not of the actor's origin. Waking is skipped outside
// a scene and for kinematic actors.
void PkRigidDynamic::setLinearVelocity(const PkVec3& velocity, bool autowake)
{
    PkActorData& actor = D(*this);
    actor.Body()->setLinearVelocity(ToBt(velocity));
    if (autowake && actor.scene != nullptr && !actor.IsKinematic())
        actor.Body()->activate(true);
}

PkVec3 PkRigidDynamic::getAngularVelocity() const { return FromBt(D(*this).Body()->getAngularVelocity()); }

void PkRigidDynamic::setAngularVelocity(const PkVec3& velocity, bool autowake)
{
    PkActorData& actor = D(*this);
    actor.Body()->setAngularVelocity(ToBt(velocity));
    if (autowake && actor.scene != nullptr && !actor.IsKinematic())
        actor.Body()->activate(true);
}

float PkRigidDynamic::getLinearDamping() const { return D(*this).linearDamping; }
void PkRigidDynamic::setLinearDamping(float damping)
{
    D(*this).linearDamping = damping;
    // Bullet's own damping is unchanged until ApplyDamping converts the new value for a step
    // length.
    D(*this).dampingDt = -1.0f;
}
float PkRigidDynamic::getAngularDamping() const { return D(*this).angularDamping; }
void PkRigidDynamic::setAngularDamping(float damping)
{
    D(*this).angularDamping = damping;
    D(*this).dampingDt = -1.0f;
}

// Acts through the centre of mass, so it causes no spin. Forces gather in the body until the step
// uses them, while impulses and velocity changes alter the velocity at once.
void PkRigidDynamic::addForce(const PkVec3& force, PkForceMode mode, bool autowake)
{
    PkActorData& actor = D(*this);
    if (actor.scene == nullptr || actor.IsKinematic()) {
        PK_REPORT(eINVALID_OPERATION, "PkRigidDynamic::addForce: the actor is kinematic or in no scene");
        return;
    }
    btRigidBody* body = actor.Body();
    const btVector3 f = ToBt(force);
    switch (mode) {
    case PkForceMode::eFORCE:
        body->applyCentralForce(f);
        break;
    case PkForceMode::eIMPULSE:
        body->applyCentralImpulse(f);
        break;
    case PkForceMode::eVELOCITY_CHANGE:
        // Mass plays no part in this mode. The linear factor is applied by hand because
        // setLinearVelocity, unlike the apply calls, ignores it, and locked axes would start to
        // move.
        body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
        break;
    case PkForceMode::eACCELERATION:
        // Bullet divides by the mass again, so the mass cancels out: an acceleration of 3 on a
        // mass of 2 is passed as a force of 6.
        body->applyCentralForce(f * actor.mass);
        break;
    }
    if (autowake)
        body->activate(true);
}

void PkRigidDynamic::addTorque(const PkVec3& torque, PkForceMode mode, bool autowake)
{
    PkActorData& actor = D(*this);
    if (actor.scene == nullptr || actor.IsKinematic()) {
        PK_REPORT(eINVALID_OPERATION, "PkRigidDynamic::addTorque: the actor is kinematic or in no scene");
        return;
    }
    btRigidBody* body = actor.Body();
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case PkForceMode::eFORCE:
        body->applyTorque(t);
        break;
    case PkForceMode::eIMPULSE:
        body->applyTorqueImpulse(t);
        break;
    case PkForceMode::eVELOCITY_CHANGE:
        body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
        break;
    case PkForceMode::eACCELERATION: {
        // The torque that gives that angular acceleration: the world inertia tensor times it.
        const btMatrix3x3& basis = body->getWorldTransform().getBasis();
        const btVector3 local = t * basis;  // basis^T t
        // The inertia is diagonal only in the body's own axes, so the vector is turned into them,
        // scaled and turned back. With no rotation and inertia (1, 2, 3), an acceleration of (0,
        // 0, 2) takes a torque of (0, 0, 6).
        const btVector3 scaled(local.x() * actor.inertia.x, local.y() * actor.inertia.y, local.z() * actor.inertia.z);
        body->applyTorque(basis * scaled);
        break;
    }
    }
    if (autowake)
        body->activate(true);
}

uint8_t PkRigidDynamic::getRigidBodyFlags() const { return D(*this).rigidBodyFlags; }

void PkRigidDynamic::setRigidBodyFlag(PkRigidBodyFlag flag, bool value)
{
    PkActorData& actor = D(*this);
    const uint8_t flags = value ? uint8_t(actor.rigidBodyFlags | flag) : uint8_t(actor.rigidBodyFlags & ~flag);
    if (flags == actor.rigidBodyFlags)
        return;
    // The XOR leaves just the bits that differ, so this is true when the kinematic bit is switched
    // either way, and not for other flags.
    const bool kinematicChanged = ((flags ^ actor.rigidBodyFlags) & eKINEMATIC) != 0;
    actor.rigidBodyFlags = flags;
    if (kinematicChanged) {
        // A target or velocity from the old mode must not carry over, or the actor could jump to a
        // stale target or fly off when it becomes dynamic.
        actor.hasTarget = false;
        actor.Body()->setLinearVelocity(btVector3(0, 0, 0));
        actor.Body()->setAngularVelocity(btVector3(0, 0, 0));
    }
    RefreshActorBody(actor);
}

// When it returns false the caller's target is left unwritten.
bool PkRigidDynamic::getKinematicTarget(PkTransform& target) const
{
    const PkActorData& actor = D(*this);
    if (!actor.IsKinematic() || !actor.hasTarget)
        return false;
    target = actor.target;
    return true;
}

// Only records where to go; nothing moves in this call, and getGlobalPose still gives the old
// pose. A second call replaces the first target.
void PkRigidDynamic::setKinematicTarget(const PkTransform& target)
{
    PkActorData& actor = D(*this);
    if (!actor.IsKinematic() || actor.scene == nullptr) {
        PK_REPORT(eINVALID_OPERATION,
                  "PkRigidDynamic::setKinematicTarget: the actor is not kinematic or is in no scene");
        return;
    }
    if (!IsFinite(target)) {
        PK_REPORT(eINVALID_PARAMETER, "PkRigidDynamic::setKinematicTarget: target is not valid.");
        return;
    }
    actor.hasTarget = true;
    actor.target = target;
}

// Outside a scene the answer is false, whatever activation state the body holds.
bool PkRigidDynamic::isSleeping() const
{
    const PkActorData& actor = D(*this);
    return actor.scene != nullptr && actor.Body()->getActivationState() == ISLAND_SLEEPING;
}

void PkRigidDynamic::wakeUp()
{
    PkActorData& actor = D(*this);
    if (!actor.IsKinematic())
        actor.Body()->activate(true);
}

void PkRigidDynamic::putToSleep()
{
    PkActorData& actor = D(*this);
    if (actor.IsKinematic())
        return;
    // Cleared before sleeping, so the body does not pick up its old motion when it is woken later.
    actor.Body()->setLinearVelocity(btVector3(0, 0, 0));
    actor.Body()->setAngularVelocity(btVector3(0, 0, 0));
    actor.Body()->setActivationState(ISLAND_SLEEPING);
}

void PkRigidDynamic::setSleepThreshold(float threshold)
{
    D(*this).sleepThreshold = threshold;
    // Same conversion from energy to speed as in RefreshActorBody, written straight to the body so
    // that it need not leave the world. A threshold of 0.5 gives a speed of 1.
    const float t = std::sqrt(2.0f * std::max(threshold, 0.0f));
    D(*this).Body()->setSleepingThresholds(t, t);
}

float PkRigidDynamic::getSleepThreshold() const { return D(*this).sleepThreshold; }

void PkRigidDynamic::setSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations)
{
    // Out-of-range counts are brought in without a report: 0 becomes 1 and 300 becomes 255.
    D(*this).positionIterations = std::clamp<uint32_t>(positionIterations, 1, 255);
    D(*this).velocityIterations = std::clamp<uint32_t>(velocityIterations, 1, 255);
}

void PkRigidDynamic::getSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const
{
    positionIterations = D(*this).positionIterations;
    velocityIterations = D(*this).velocityIterations;
}

// ---- Extensions ----

namespace PkRigidBodyExt {

// Spreads the mass over the counted shapes by volume, as if they had one density, and derives the
// centre of mass, the principal axes and the moments from them. Overlapping shapes count twice.
// False is returned only for an invalid mass, and nothing has changed then.
bool setMassAndUpdateInertia(PkRigidDynamic& body, float mass, const PkVec3* massLocalPose, bool includeNonSimShapes)
{
    PkActorData& actor = D(body);
    if (!std::isfinite(mass) || mass <= 0.0f) {
        PK_REPORT(eINVALID_PARAMETER, "PkRigidBodyExt::setMassAndUpdateInertia: invalid mass");
        return false;
    }
    struct Part {
        float volume;
        btVector3 centre;
        btMatrix3x3 inertia;  // unit mass, actor frame axes, about the part's centre
    };
    btAlignedObjectArray<Part> parts;
    float totalVolume = 0.0f;
    for (int i = 0; i < actor.shapes.size(); ++i) {
        const PkShapeData& shape = D(*actor.shapes[i]);
        if ((shape.flags & eTRIGGER_SHAPE) != 0)
            continue;
        if (!includeNonSimShapes && (shape.flags & eSIMULATION_SHAPE) == 0)
            continue;
        Part part;
        const btVector3 diagonal = UnitInertia(shape.geometry, part.volume);
        const btMatrix3x3 rotation(ToBt(shape.localPose.q));
        // R x D x R^T turns the shape's diagonal inertia into the actor's axes, so that parts with
        // different rotations can be added up.
        part.inertia = rotation.scaled(diagonal) * rotation.transpose();
        part.centre = ToBt(shape.localPose.p);
        totalVolume += part.volume;
        parts.push_back(part);
    }
    actor.mass = mass;
    // With no shapes counted, or only ones without volume, there is nothing to derive from, and
    // dividing by the total would fail. The inertia is then the mass on each axis, so a mass of 5
    // gives (5, 5, 5), with an unrotated frame at the given centre or the origin.
    if (parts.size() == 0 || totalVolume <= 0.0f) {
        actor.massFrame = PkTransform();
        if (massLocalPose != nullptr)
            actor.massFrame.p = *massLocalPose;
        actor.inertia = PkVec3{mass, mass, mass};
        RefreshActorBody(actor);
        return true;
    }
    btVector3 centre(0, 0, 0);
    // Average of the part centres weighted by volume: volumes 1 and 3 at x = 0 and x = 4 put the
    // centre at x = 3.
    for (int i = 0; i < parts.size(); ++i)
        centre += parts[i].centre * (parts[i].volume / totalVolume);
    // A centre given by the caller, in the actor's frame, replaces the computed one. The tensor
    // below is then taken about that point.
    if (massLocalPose != nullptr)
        centre = ToBt(*massLocalPose);
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < parts.size(); ++i) {
        const float m = mass * parts[i].volume / totalVolume;
        const btVector3 d = parts[i].centre - centre;
        // Parallel axis theorem: a part at offset d adds its mass times (d.d I - d d^T). In the
        // example above, a total mass of 8 splits into 2 and 6 at offsets -3 and 1, which adds 2 *
        // 9 + 6 * 1 = 24 about y and z.
        const btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                                d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                                d.dot(d) - d.z() * d.z());
        const btMatrix3x3& unit = parts[i].inertia;
        for (int r = 0; r < 3; ++r)
            tensor[r] += (unit[r] + shift[r]) * m;
    }
    btMatrix3x3 rotation = btMatrix3x3::getIdentity();
    btMatrix3x3 diagonal = tensor;
    // Bullet takes inertia only as a diagonal. This finds the axes in which the tensor has no
    // cross terms and leaves them in rotation, which becomes the orientation of the mass frame.
    diagonal.diagonalize(rotation, 1e-7f, 32);
    btQuaternion q;
    rotation.getRotation(q);
    actor.massFrame.q = FromBt(q.normalized());
    actor.massFrame.p = FromBt(centre);
    // Rounding can leave a tiny negative moment, and the body must not get one.
    actor.inertia =
        PkVec3{std::max(diagonal[0][0], 0.0f), std::max(diagonal[1][1], 0.0f), std::max(diagonal[2][2], 0.0f)};
    RefreshActorBody(actor);
    return true;
}

// Force and position are in world space. The push becomes a central force plus the torque arm x
// force: an arm of (2, 0, 0) and a force of (0, 3, 0) give (0, 0, 6). The other modes are refused
// because that product is a torque, not an angular acceleration.
void addForceAtPos(PkRigidDynamic& body, const PkVec3& force, const PkVec3& position, PkForceMode mode, bool wakeup)
{
    PkActorData& actor = D(body);
    if (mode != PkForceMode::eFORCE && mode != PkForceMode::eIMPULSE) {
        PK_REPORT(eINVALID_PARAMETER, "PkRigidBodyExt::addForceAtPos: only force and impulse modes");
        return;
    }
    // The body's origin is the centre of mass, which is the point the arm is measured from; the
    // actor's own pose would give the wrong arm whenever the mass frame is offset.
    const btVector3 centre = actor.object->getWorldTransform().getOrigin();
    const btVector3 torque = (ToBt(position) - centre).cross(ToBt(force));
    body.addForce(force, mode, wakeup);
    body.addTorque(FromBt(torque), mode, wakeup);
}

void addLocalForceAtLocalPos(PkRigidDynamic& body, const PkVec3& force, const PkVec3& position, PkForceMode mode,
                             bool wakeup)
{
    // Local means the actor's frame, not the mass frame. The force is a direction and is only
    // rotated, while the position is also moved by the actor's translation.
    const PkTransform pose = body.getGlobalPose();
    addForceAtPos(body, PkRotate(pose.q, force), PkTransformMultiply(pose, PkTransform{PkQuat(), position}).p, mode,
                  wakeup);
}

}  // namespace PkRigidBodyExt

}  // namespace physicskit
