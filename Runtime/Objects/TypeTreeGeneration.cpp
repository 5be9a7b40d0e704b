/*
 * Builds the tree by running the object's own transfer walk with a transfer that records the
 * fields, so the tree follows whatever that walk visits.
 */
#include "Runtime/Objects/TypeTreeGeneration.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

namespace {
constexpr int kTypeTreeTransilBehaviourClassID = 114;
}

void GenerateTypeTreeForObject(Object& object, TypeTree& tree, UInt32 flags)
{
    tree.Reset();
    const ClassRecord* record = GetClassRecord(object.GetClassID());
    // An unregistered class gets size 0.
    const SInt32 size = record != nullptr ? record->size : 0;
    TypeTreeTransfer transfer(tree, flags, &object, size);
    if (object.GetClassID() == kTypeTreeTransilBehaviourClassID) {
        const void* data = nullptr;
        SInt32 dataSize = 0;
        // Has to be set before the walk starts; without instance data the walk runs on the object
        // alone.
        if (ScriptingBridgeScriptInstanceData(&object, data, dataSize))
            transfer.SetSecondaryData(data, dataSize);
    }
    object.VirtualRedirectTransfer(transfer);
}
