/*
 * Converts between stored instance IDs and object pointers, and reads vectors and quaternions
 * component by component, for the header's transfer templates.
 */
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"

Object* ResolveObjectPointerForRead(SInt32 instanceID, bool threaded, int classID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = ResolveInstanceIDForRead(instanceID, threaded);
    if (object == nullptr)
        return nullptr;
    // The class operation, not the header: an object read on the loading thread has no header class yet.
    return IsDerivedFromClassID(object->ClassIDQuery(), classID) ? object : nullptr;
}

// Null becomes 0, which ResolveObjectPointerForRead turns back into null, so an empty reference
// stays empty through a write and a read.
SInt32 GetObjectPointerInstanceID(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

void TransferVector3f(Vector3f& value, CheckedReadTransfer& transfer)
{
    transfer.TransferBasic(value.x, "x");
    transfer.TransferBasic(value.y, "y");
    transfer.TransferBasic(value.z, "z");
}

void TransferQuaternionf(Quaternionf& value, CheckedReadTransfer& transfer)
{
    transfer.TransferBasic(value.x, "x");
    transfer.TransferBasic(value.y, "y");
    transfer.TransferBasic(value.z, "z");
    transfer.TransferBasic(value.w, "w");
}
