/*
 * Visits a pointer by way of its instance ID and looks the object up again when the ID has
 * changed.
 */
#include "Runtime/Objects/ObjectPointerRemap.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"

Object* RemapObjectPointer(PPtrRemapTransfer& transfer, Object* pointer, int classID, UInt32 metaFlags)
{
    const SInt32 oldInstanceID = pointer != nullptr ? pointer->GetInstanceID() : 0;
    SInt32 instanceID = oldInstanceID;
    if (metaFlags != 0)
        transfer.EnterMetaFlags(metaFlags);
    transfer.VisitPPtr(instanceID);  // changes the ID only when the transfer writes back
    if (metaFlags != 0)
        transfer.LeaveMetaFlags();
    // An unchanged ID gives back the same pointer with no lookup and no class check.
    if (instanceID == oldInstanceID)
        return pointer;
    return PPtrToObjectOfClass(instanceID, classID);
}
