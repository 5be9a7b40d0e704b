/*
 * Keeps the two hook tables of the object model, each starting as a copy of a constant table whose
 * functions do nothing. The setters hand every entry and its default to PickHook, the getters
 * return a reference to the live table, and the reset functions copy the defaults back. A caller
 * that holds on to the reference therefore sees later changes. There is no lock around any of
 * this.
 */
#include "Runtime/Objects/ObjectHooks.h"

#include "Runtime/Foundation/HookTable.h"

namespace {
UInt32 NoGCHandleNew(ScriptingObjectPtr) { return 0; }
void NoGCHandleFree(UInt32) {}
void NoSetCachedPtr(ScriptingObjectPtr, Object*) {}
void NoSetInstanceID(ScriptingObjectPtr, SInt32) {}
// Sets both outputs as well as returning false, so a caller that reads them regardless finds null
// and 0, not uninitialised variables.
bool NoScriptInstanceData(Object*, const void*& data, SInt32& size)
{
    data = nullptr;
    size = 0;
    return false;
}

// Filled by position: the functions must stand in the order of the struct's members.
const ScriptingBridgeHooks kDefaultScriptingHooks = {NoGCHandleNew, NoGCHandleFree, NoSetCachedPtr, NoSetInstanceID,
                                                     NoScriptInstanceData};
ScriptingBridgeHooks s_ScriptingHooks = kDefaultScriptingHooks;

void NoDetachObject(SInt32, int) {}
Object* NoObject(SInt32) { return nullptr; }
bool CannotLoad(SInt32) { return false; }

// NoObject serves three neighbouring entries of one signature, so the compiler would not notice an
// exchange among them.
const PersistentManagerHooks kDefaultPersistentHooks = {NoDetachObject, NoObject, NoObject, NoObject, CannotLoad};
PersistentManagerHooks s_PersistentHooks = kDefaultPersistentHooks;

}  // namespace

const ScriptingBridgeHooks& GetScriptingBridgeHooks() { return s_ScriptingHooks; }

void SetScriptingBridgeHooks(const ScriptingBridgeHooks& hooks)
{
    // A hook added to the struct needs a line of its own here, or an installed function for it is
    // ignored.
    const ScriptingBridgeHooks& d = kDefaultScriptingHooks;
    PickHook(s_ScriptingHooks.gcHandleNew, hooks.gcHandleNew, d.gcHandleNew);
    PickHook(s_ScriptingHooks.gcHandleFree, hooks.gcHandleFree, d.gcHandleFree);
    PickHook(s_ScriptingHooks.objectSetCachedPtr, hooks.objectSetCachedPtr, d.objectSetCachedPtr);
    PickHook(s_ScriptingHooks.objectSetInstanceID, hooks.objectSetInstanceID, d.objectSetInstanceID);
    PickHook(s_ScriptingHooks.scriptInstanceData, hooks.scriptInstanceData, d.scriptInstanceData);
}

void ResetScriptingBridgeHooks() { s_ScriptingHooks = kDefaultScriptingHooks; }

const PersistentManagerHooks& GetPersistentManagerHooks() { return s_PersistentHooks; }

void SetPersistentManagerHooks(const PersistentManagerHooks& hooks)
{
    const PersistentManagerHooks& d = kDefaultPersistentHooks;
    PickHook(s_PersistentHooks.detachObject, hooks.detachObject, d.detachObject);
    PickHook(s_PersistentHooks.loadObjectByInstanceID, hooks.loadObjectByInstanceID, d.loadObjectByInstanceID);
    PickHook(s_PersistentHooks.loadObjectThreaded, hooks.loadObjectThreaded, d.loadObjectThreaded);
    PickHook(s_PersistentHooks.findPendingObject, hooks.findPendingObject, d.findPendingObject);
    PickHook(s_PersistentHooks.canLoadObject, hooks.canLoadObject, d.canLoadObject);
}

void ResetPersistentManagerHooks() { s_PersistentHooks = kDefaultPersistentHooks; }
