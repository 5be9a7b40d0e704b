/*
 * Turns a contact pair into the collision a script receives, as seen from one side. The bodies,
 * collider and velocity are filled in first, then the contacts are copied into a new script array.
 * Each early return therefore gives a collision that is complete except for its contacts, which
 * stay null.
 */
#include "Runtime/Player/ScriptCollision.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"

#include <cstring>

ScriptCollision MakeScriptCollision(const PhysicsContactPair& pair)
{
    const int side = pair.flipped ? 0 : 1;
    ScriptCollision collision;
    collision.relativeVelocity = pair.flipped ? pair.relativeVelocity : -pair.relativeVelocity;
    collision.rigidbody = GetOrCreateScriptingObject(pair.rigidbodies[side]);
    collision.collider = GetOrCreateScriptingObject(pair.colliders[side]);
    collision.contacts = nullptr;

    const TransilManager* scripts = GetTransilManager();
    ScriptingClassPtr contactClass = scripts != nullptr ? scripts->GetCommonClasses().m_ContactPoint : nullptr;
    if (contactClass == nullptr)
        return collision;
    // The values are copied in whole: a script class of another size would be overrun.
    VEXIL_FAIL_IF_V(
        ScriptingArrayGetElementSize(ScriptingArrayClassOf(contactClass, 1)) != SInt32(sizeof(ScriptContactPoint)),
        collision, "The script class ContactPoint is not the 32-byte contact value; collisions carry no contacts");
    const SInt32 count = SInt32(pair.contacts.size());
    // A pair without contacts still gets an array, of length 0, so null means that the array could
    // not be made and not that nothing touched.
    collision.contacts = ScriptingArrayNew(contactClass, count);
    if (collision.contacts == nullptr)
        return collision;
    for (SInt32 i = 0; i < count; ++i) {
        const PhysicsContact& contact = pair.contacts[size_t(i)];
        ScriptContactPoint value;
        value.point = contact.point;
        value.normal = pair.flipped ? -contact.normal : contact.normal;
        value.thisColliderID = pair.flipped ? contact.colliderIDs[1] : contact.colliderIDs[0];
        value.otherColliderID = pair.flipped ? contact.colliderIDs[0] : contact.colliderIDs[1];
        // The stride passed here matches the array's own element size only because of the check
        // above. The value holds just floats and integers, so a plain byte copy is enough.
        memcpy(ScriptingArrayElementAddress(collision.contacts, i, sizeof(ScriptContactPoint)), &value, sizeof(value));
    }
    return collision;
}
