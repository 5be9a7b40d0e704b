#pragma once
// The seam through which the object model asks the script layer about script behaviours. The script layer
// fills the table once at start-up; until then every entry answers "none" (no script, order 0).
#include "Runtime/Objects/ObjectHooks.h"
#include "Runtime/Serialization/SerializationTypes.h"

class Object;

struct ScriptBehaviourHooks {
    // The m_ExecutionOrder of the script the behaviour's m_Script refers to; 0 when that script does not
    // exist. Called only for live objects deriving from the script behaviour class.
    SInt32 (*scriptExecutionOrder)(Object* behaviour);
    // A script behaviour produced from a file, before its fields are read: its m_Script takes the script's
    // instance ID, and it learns its script (null when that script is neither loaded nor pending).
    void (*setScriptFromLoad)(Object* behaviour, SInt32 scriptInstanceID, Object* script);

    // Before the unused-asset sweep deletes an unreferenced behaviour: its script's disable messages.
    // Answers whether the behaviour's script object still exists; the default does nothing (false).
    bool (*callDisableBeforeUnload)(Object* behaviour);
    // The instance ID its m_Script refers to; 0 by default.
    SInt32 (*scriptInstanceID)(Object* behaviour);
    // Hands the behaviour's own script object, then the script object of each of its running coroutines,
    // to the visitor; by default there are none.
    void (*visitScriptObjects)(Object* behaviour, void (*visit)(ScriptingObjectPtr object, void* userData),
                               void* userData);
};

const ScriptBehaviourHooks& GetScriptBehaviourHooks();
// Installs the table; null entries keep the safe defaults.
void SetScriptBehaviourHooks(const ScriptBehaviourHooks& hooks);
void ResetScriptBehaviourHooks();
