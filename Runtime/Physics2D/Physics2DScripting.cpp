// The script form of a 2D collision message's value (Collision2D with its ContactPoint2D values), seen from
// the receiving side, and the table through which the script runtime asks for it.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Collision2D.h"
#include "Runtime/Physics2D/Internal/Physics2DScripting.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Transil/TransilBehaviourServices.h"

#include <cstring>

namespace {

// One element of the script contact array, in the script value's layout.
struct ScriptContactPoint2D {
    // Elements are copied into the script array as raw bytes, so the order and types of these
    // fields must follow the script value. The check in MakeScriptCollision2D compares the total
    // size only.
    Vector2f point;
    Vector2f normal;
    ScriptingObjectPtr collider;
    ScriptingObjectPtr otherCollider;
};

// Goes through the published 2D physics interface, so a message converted while none is published
// yields null.
ScriptingObjectPtr CollisionToScript(const MessageData& data)
{
    IPhysics2D* physics = GetPhysics2DInterface();
    return physics != nullptr ? physics->CreateScriptingCollision2D(data.GetPointer()) : nullptr;
}

// RemovePhysics2DScripting recognises its own installation by this object's address.
const PhysicsCollisionServices kCollision2DServices{.collisionToScript = &CollisionToScript};

}  // namespace

// Builds the script object for one receiver of the collision. Returns null without a script
// manager, a Collision2D class or a new object; if only the contact part fails, the object is
// returned without its contacts set.
ScriptingObjectPtr MakeScriptCollision2D(const Collision2DRecord& record)
{
    const TransilManager* scripts = GetTransilManager();
    ScriptingClassPtr klass = scripts != nullptr ? scripts->GetCommonClasses().m_Collision2D : nullptr;
    if (klass == nullptr)
        return nullptr;
    // Seen from A's side (swapped): the other is B, the normal and velocity turned round.
    const bool fromA = record.swapped != 0;
    Collider2D* collider = fromA ? record.colliderB : record.colliderA;
    Collider2D* other = fromA ? record.colliderA : record.colliderB;
    Rigidbody2D* body = fromA ? record.rigidbodyB : record.rigidbodyA;
    // The record holds one normal and one velocity for both receivers. For A a normal of (0, 1)
    // becomes (0, -1); for B it stays as recorded.
    const float sign = fromA ? -1.0f : 1.0f;
    const Vector2f normal(record.normal.x * sign, record.normal.y * sign);
    const Vector2f velocity(record.relativeVelocity.x * sign, record.relativeVelocity.y * sign);
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    if (object == nullptr)
        return nullptr;
    // Both collider objects are fetched once and shared by the collision and all of its contacts.
    ScriptingObjectPtr colliderObject = GetOrCreateScriptingObject(collider);
    ScriptingObjectPtr otherObject = GetOrCreateScriptingObject(other);
    ScriptingObjectSetFieldValue(object, klass, "m_Rigidbody", GetOrCreateScriptingObject(body));
    ScriptingObjectSetFieldValue(object, klass, "m_Collider", colliderObject);
    ScriptingObjectSetFieldValue(object, klass, "m_RelativeVelocity", velocity);
    ScriptingObjectSetFieldValue(object, klass, "m_Enabled", record.enabled != 0);
    ScriptingClassPtr contactClass = scripts->GetCommonClasses().m_ContactPoint2D;
    if (contactClass == nullptr)
        return object;
    VEXIL_FAIL_IF_V(
        ScriptingArrayGetElementSize(ScriptingArrayClassOf(contactClass, 1)) != SInt32(sizeof(ScriptContactPoint2D)),
        object, "The script class ContactPoint2D is not the 2D contact value; collisions carry no contacts");
    // A Box2D manifold has at most two points. The clamp keeps the loop within that: -1 becomes 0
    // and 5 becomes 2.
    const SInt32 count = record.pointCount < 0 ? 0 : (record.pointCount > 2 ? 2 : record.pointCount);
    ScriptingArrayPtr contacts = ScriptingArrayNew(contactClass, count);
    if (contacts == nullptr)
        return object;
    for (SInt32 i = 0; i < count; ++i) {
        // The contacts differ only in their point; the normal is common to the whole collision and
        // already turned to the receiver's side.
        const ScriptContactPoint2D value{record.points[i], normal, colliderObject, otherObject};
        std::memcpy(ScriptingArrayElementAddress(contacts, i, sizeof(value)), &value, sizeof(value));
    }
    ScriptingObjectSetFieldValue(object, klass, "m_Contacts", contacts);
    return object;
}

void InstallPhysics2DScripting() { SetPhysics2DCollisionServices(&kCollision2DServices); }

void RemovePhysics2DScripting()
{
    // Clears the table only while it is still this one, so services installed by someone else in
    // the meantime stay in place.
    if (GetPhysics2DCollisionServices() == &kCollision2DServices)
        SetPhysics2DCollisionServices(nullptr);
}
