#include "Runtime/Objects/ObjectHooks.h"

namespace {
UInt32 NoGCHandleNew(ScriptingObjectPtr) { return 0; }
void NoGCHandleFree(UInt32) {}
void NoSetCachedPtr(ScriptingObjectPtr, Object*) {}
void NoSetInstanceID(ScriptingObjectPtr, SInt32) {}
bool NoScriptInstanceData(Object*, const void*& data, SInt32& size)
{
    data = nullptr;
    size = 0;
    return false;
}

const ScriptingBridgeHooks kDefaultScriptingHooks = {NoGCHandleNew, NoGCHandleFree, NoSetCachedPtr, NoSetInstanceID,
                                                     NoScriptInstanceData};
ScriptingBridgeHooks s_ScriptingHooks = kDefaultScriptingHooks;

void NoDetachObject(SInt32, int) {}
Object* NoObject(SInt32) { return nullptr; }
bool CannotLoad(SInt32) { return false; }

const PersistentManagerHooks kDefaultPersistentHooks = {NoDetachObject, NoObject, NoObject, NoObject, CannotLoad};
PersistentManagerHooks s_PersistentHooks = kDefaultPersistentHooks;

template <class Function>
void Pick(Function& target, Function given, Function fallback)
{
    target = given != nullptr ? given : fallback;
}
}  // namespace

const ScriptingBridgeHooks& GetScriptingBridgeHooks() { return s_ScriptingHooks; }

void SetScriptingBridgeHooks(const ScriptingBridgeHooks& hooks)
{
    const ScriptingBridgeHooks& d = kDefaultScriptingHooks;
    Pick(s_ScriptingHooks.gcHandleNew, hooks.gcHandleNew, d.gcHandleNew);
    Pick(s_ScriptingHooks.gcHandleFree, hooks.gcHandleFree, d.gcHandleFree);
    Pick(s_ScriptingHooks.objectSetCachedPtr, hooks.objectSetCachedPtr, d.objectSetCachedPtr);
    Pick(s_ScriptingHooks.objectSetInstanceID, hooks.objectSetInstanceID, d.objectSetInstanceID);
    Pick(s_ScriptingHooks.scriptInstanceData, hooks.scriptInstanceData, d.scriptInstanceData);
}

void ResetScriptingBridgeHooks() { s_ScriptingHooks = kDefaultScriptingHooks; }

const PersistentManagerHooks& GetPersistentManagerHooks() { return s_PersistentHooks; }

void SetPersistentManagerHooks(const PersistentManagerHooks& hooks)
{
    const PersistentManagerHooks& d = kDefaultPersistentHooks;
    Pick(s_PersistentHooks.detachObject, hooks.detachObject, d.detachObject);
    Pick(s_PersistentHooks.loadObjectByInstanceID, hooks.loadObjectByInstanceID, d.loadObjectByInstanceID);
    Pick(s_PersistentHooks.loadObjectThreaded, hooks.loadObjectThreaded, d.loadObjectThreaded);
    Pick(s_PersistentHooks.findPendingObject, hooks.findPendingObject, d.findPendingObject);
    Pick(s_PersistentHooks.canLoadObject, hooks.canLoadObject, d.canLoadObject);
}

void ResetPersistentManagerHooks() { s_PersistentHooks = kDefaultPersistentHooks; }
